#include "ui/GLQuadProgram.h"

#include "platform/Log.h"

#include <QOpenGLShaderProgram>

namespace nk::ui {

namespace {

const char* const kQuadVertexShader = R"(
attribute vec2 vertex;
attribute vec2 texel;
varying vec2 pos;
void main() {
    pos = texel;
    gl_Position = vec4(vertex, 0.0, 1.0);
}
)";

}  // namespace

std::unique_ptr<QOpenGLShaderProgram> buildQuadProgram(const char* fragmentSource, const QString& owner) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kQuadVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource)) {
        nk::log::write(QStringLiteral("%1: shader not compiled: %2").arg(owner, program->log()));
        return nullptr;
    }
    program->bindAttributeLocation("vertex", kQuadVertexAttribute);
    program->bindAttributeLocation("texel", kQuadTexelAttribute);
    if (!program->link()) {
        nk::log::write(QStringLiteral("%1: shader not linked: %2").arg(owner, program->log()));
        return nullptr;
    }
    return program;
}

}  // namespace nk::ui
