#include "meeting/video/QNVideoGLRenderer.h"

#include "platform/Log.h"

#include <QOpenGLShaderProgram>

namespace {

// Corners as a triangle strip: top left, bottom left, top right, bottom
// right; `texel` in pixels of the picture, the first row at y 0.
const char* const kVertexShader = R"(
attribute vec2 vertex;
attribute vec2 texel;
varying vec2 pos;
void main() {
    pos = texel;
    gl_Position = vec4(vertex, 0.0, 1.0);
}
)";

// One RGBA texel holds Y0, Cb, Y1, Cr of two pixels. The picture is read
// at whole pixels (nearest texels) and filtered bilinearly here, so that
// the two pixels of a texel never blend their bytes.
const char* const kYuyvFragmentShader = R"(
uniform sampler2D picture;
uniform vec2 size;
varying vec2 pos;
vec3 pixelAt(float x, float y) {
    x = clamp(x, 0.0, size.x - 1.0);
    y = clamp(y, 0.0, size.y - 1.0);
    float pair = floor(x / 2.0);
    vec4 t = texture2D(picture, vec2((pair + 0.5) / (size.x / 2.0), (y + 0.5) / size.y));
    float luma = (x - pair * 2.0) < 0.5 ? t.r : t.b;
    float l = 1.164384 * (luma - 16.0 / 255.0);
    float u = t.g - 128.0 / 255.0;
    float v = t.a - 128.0 / 255.0;
    return clamp(vec3(l + 1.596027 * v, l - 0.391762 * u - 0.812968 * v, l + 2.017232 * u), 0.0, 1.0);
}
void main() {
    vec2 p = pos - 0.5;
    vec2 b = floor(p);
    vec2 f = p - b;
    vec3 top = mix(pixelAt(b.x, b.y), pixelAt(b.x + 1.0, b.y), f.x);
    vec3 bottom = mix(pixelAt(b.x, b.y + 1.0), pixelAt(b.x + 1.0, b.y + 1.0), f.x);
    gl_FragColor = vec4(mix(top, bottom, f.y), 1.0);
}
)";

const char* const kBgraFragmentShader = R"(
uniform sampler2D picture;
uniform vec2 size;
varying vec2 pos;
void main() {
    gl_FragColor = vec4(texture2D(picture, pos / size).rgb, 1.0);
}
)";

std::unique_ptr<QOpenGLShaderProgram> buildProgram(const char* fragment) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment)) {
        nk::log::write(QStringLiteral("video view: shader not compiled: %1").arg(program->log()));
        return nullptr;
    }
    program->bindAttributeLocation("vertex", 0);
    program->bindAttributeLocation("texel", 1);
    if (!program->link()) {
        nk::log::write(QStringLiteral("video view: shader not linked: %1").arg(program->log()));
        return nullptr;
    }
    return program;
}

}  // namespace

struct QNVideoGLRenderer::Programs {
    std::unique_ptr<QOpenGLShaderProgram> yuyv;
    std::unique_ptr<QOpenGLShaderProgram> bgra;
};

QNVideoGLRenderer::QNVideoGLRenderer() = default;

QNVideoGLRenderer::~QNVideoGLRenderer() = default;

std::shared_ptr<QNVideoGLRenderer::Programs> QNVideoGLRenderer::buildPrograms() {
    auto programs = std::make_shared<Programs>();
    programs->yuyv = buildProgram(kYuyvFragmentShader);
    programs->bgra = buildProgram(kBgraFragmentShader);
    if (!programs->yuyv || !programs->bgra) return nullptr;
    return programs;
}

bool QNVideoGLRenderer::initialize(std::shared_ptr<Programs> programs) {
    if (m_initialized) return true;
    initializeOpenGLFunctions();
    m_programs = programs ? std::move(programs) : buildPrograms();
    m_initialized = m_programs != nullptr;
    return m_initialized;
}

void QNVideoGLRenderer::release() {
    if (m_initialized) dropTexture();
    m_programs.reset();
    m_initialized = false;
}

bool QNVideoGLRenderer::prepareTexture(Kind kind, int width, int height) {
    if (!m_initialized || width <= 0 || height <= 0) return false;
    const QSize size(width, height);
    if (m_texture != 0 && m_kind == kind && m_size == size) {
        glBindTexture(GL_TEXTURE_2D, m_texture);
        return false;
    }
    // The texture of another size is never drawn again.
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
    glGenTextures(1, &m_texture);
    ++m_texturesCreated;
    m_kind = kind;
    m_size = size;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const GLint filter = kind == Kind::Yuyv ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void QNVideoGLRenderer::uploadYuyv(const uint8_t* bytes, int width, int height) {
    if (!bytes || width % 2 != 0) return;
    const bool fresh = prepareTexture(Kind::Yuyv, width, height);
    if (m_kind != Kind::Yuyv || m_size != QSize(width, height)) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width / 2, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width / 2, height, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    }
}

void QNVideoGLRenderer::uploadBgra(const uint8_t* bytes, int width, int height, int bytesPerRow) {
    if (!bytes || bytesPerRow < width * 4 || bytesPerRow % 4 != 0) return;
    const bool fresh = prepareTexture(Kind::Bgra, width, height);
    if (m_kind != Kind::Bgra || m_size != QSize(width, height)) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bytesPerRow / 4);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void QNVideoGLRenderer::dropTexture() {
    if (m_texture != 0) glDeleteTextures(1, &m_texture);
    m_texture = 0;
    m_kind = Kind::None;
    m_size = QSize();
}

void QNVideoGLRenderer::clear(float red, float green, float blue, float alpha) {
    glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
}

void QNVideoGLRenderer::draw(const QRect& viewport) {
    if (!m_initialized || m_texture == 0 || viewport.isEmpty()) return;
    QOpenGLShaderProgram* program = m_kind == Kind::Yuyv ? m_programs->yuyv.get() : m_programs->bgra.get();
    if (!program || !program->bind()) return;
    glViewport(viewport.x(), viewport.y(), viewport.width(), viewport.height());
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const float w = float(m_size.width());
    const float h = float(m_size.height());
    const GLfloat vertices[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    const GLfloat texels[] = {0, 0, 0, h, w, 0, w, h};
    program->setUniformValue("picture", 0);
    program->setUniformValue("size", w, h);
    program->enableAttributeArray(0);
    program->enableAttributeArray(1);
    program->setAttributeArray(0, GL_FLOAT, vertices, 2);
    program->setAttributeArray(1, GL_FLOAT, texels, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program->disableAttributeArray(0);
    program->disableAttributeArray(1);
    program->release();
}
