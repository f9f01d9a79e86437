#pragma once
// The OpenGL views' programs for textured quads: a vertex program that
// takes each corner in clip space (`vertex`, attribute 0) and passes its
// texture coordinate (`texel`, attribute 1) on as `pos`, linked with the
// caller's fragment program. The context must be current.

#include <QString>
#include <memory>

class QOpenGLShaderProgram;

namespace nk::ui {

constexpr int kQuadVertexAttribute = 0;
constexpr int kQuadTexelAttribute = 1;

// The linked program; null, logged under `owner`, when it does not compile
// or link.
std::unique_ptr<QOpenGLShaderProgram> buildQuadProgram(const char* fragmentSource, const QString& owner);

}  // namespace nk::ui
