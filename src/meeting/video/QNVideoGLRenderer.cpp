/*
 * Turns a picture in memory into a texture and draws it as one quad. The order is initialize, an
 * upload, then draw; m_kind and m_size record what the texture holds, and draw picks the program
 * and texel range from them. Until initialize succeeds, and again after release, uploads and draw
 * do nothing. clear has no such check and relies on the functions that initialize binds.
 */
#include "meeting/video/QNVideoGLRenderer.h"

#include "ui/GLQuadProgram.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

namespace {

// The packed 4:2:2 bytes as a luminance-alpha texture, one texel a pixel:
// its luma (L) and, alternately, its pair's Cb (the pair's first pixel) or
// Cr (the second) (A). The texture unit filters the luma bilinearly; the
// pair's chroma is the two texels themselves. One conversion per pixel
// drawn. Where the context has GLSL 1.30 the chroma texels are fetched as
// they are (texelFetch); before it they are sampled at their centres, where
// filtering returns the texel itself, at the cost of a filtered fetch each.
QByteArray yuyvFragmentShader(bool fetch) {
    // GLSL wants the version directive ahead of all other code, so it is put in front of the
    // shared body.
    QByteArray source = fetch ? "#version 130\n" : "";
    // The clamp keeps the right and bottom edges inside the picture: at width 640, a pos.x of 640
    // becomes 639.5, pixel 639, and first is 638, so the pair is texels 638 and 639.
    source += R"(
uniform sampler2D picture;
uniform vec2 size;
varying vec2 pos;
void main() {
    float luma = texture2D(picture, pos / size).r;
    vec2 pixel = floor(clamp(pos, vec2(0.0), size - 0.5));
    float first = pixel.x - mod(pixel.x, 2.0);
)";
    // Chroma is stored around 128, so subtracting 128 / 255 makes a neutral pair give u = v = 0.
    source += fetch ? R"(
    float u = texelFetch(picture, ivec2(int(first), int(pixel.y)), 0).a - 128.0 / 255.0;
    float v = texelFetch(picture, ivec2(int(first) + 1, int(pixel.y)), 0).a - 128.0 / 255.0;
)"
                    : R"(
    float row = (pixel.y + 0.5) / size.y;
    float u = texture2D(picture, vec2((first + 0.5) / size.x, row)).a - 128.0 / 255.0;
    float v = texture2D(picture, vec2((first + 1.5) / size.x, row)).a - 128.0 / 255.0;
)";
    // Luma 16 becomes 0 and luma 235 becomes 1.164384 * 219 / 255 = 1. Bytes outside that range,
    // or strong chroma, overshoot, hence the clamp.
    source += R"(
    float l = 1.164384 * (luma - 16.0 / 255.0);
    gl_FragColor = vec4(clamp(vec3(l + 1.596027 * v, l - 0.391762 * u - 0.812968 * v, l + 2.017232 * u), 0.0, 1.0), 1.0);
}
)";
    return source;
}

// Whether the current context compiles GLSL 1.30: desktop OpenGL 3.0 on.
bool hasGlsl130() {
    // OpenGL ES numbers its versions separately, so a 3 there would not mean GLSL 1.30; it gets
    // the sampled variant, as does a call with no current context.
    const QOpenGLContext* gl = QOpenGLContext::currentContext();
    if (!gl || gl->isOpenGLES()) return false;
    const QSurfaceFormat format = gl->format();
    return format.majorVersion() >= 3;
}

const char* const kBgraFragmentShader = R"(
uniform sampler2D picture;
uniform vec2 size;
varying vec2 pos;
void main() {
    gl_FragColor = vec4(texture2D(picture, pos / size).rgb, 1.0);
}
)";

std::unique_ptr<QOpenGLShaderProgram> buildProgram(const char* fragment) {
    return nk::ui::buildQuadProgram(fragment, QStringLiteral("video view"));
}

}  // namespace

struct QNVideoGLRenderer::Programs {
    std::unique_ptr<QOpenGLShaderProgram> yuyv;
    std::unique_ptr<QOpenGLShaderProgram> bgra;
};

QNVideoGLRenderer::QNVideoGLRenderer() = default;

// Does not delete the texture: the owner calls release first, with the context current.
QNVideoGLRenderer::~QNVideoGLRenderer() = default;

std::shared_ptr<QNVideoGLRenderer::Programs> QNVideoGLRenderer::buildPrograms() {
    auto programs = std::make_shared<Programs>();
    programs->yuyv = buildProgram(yuyvFragmentShader(hasGlsl130()).constData());
    programs->bgra = buildProgram(kBgraFragmentShader);
    // Both programs or none: if either fails, the other is dropped too, so an initialized renderer
    // can draw both kinds.
    if (!programs->yuyv || !programs->bgra) return nullptr;
    return programs;
}

bool QNVideoGLRenderer::initialize(std::shared_ptr<Programs> programs) {
    // A repeated call keeps the programs already in use and ignores the argument.
    if (m_initialized) return true;
    initializeOpenGLFunctions();
    m_programs = programs ? std::move(programs) : buildPrograms();
    m_initialized = m_programs != nullptr;
    return m_initialized;
}

void QNVideoGLRenderer::release() {
    // Deleting a texture goes through the functions bound by initialize, so it is skipped when
    // that never succeeded.
    if (m_initialized) dropTexture();
    m_programs.reset();
    m_initialized = false;
}

// True means a new texture is bound and still needs its storage. False means either reuse or
// refusal, so the uploaders compare m_kind and m_size afterwards to tell them apart.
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
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at an edge would blend in pixels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void QNVideoGLRenderer::uploadYuyv(const uint8_t* bytes, int width, int height) {
    // In an odd width the last pixel would have no partner to supply its Cr.
    if (!bytes || width % 2 != 0) return;
    const bool fresh = prepareTexture(Kind::Yuyv, width, height);
    if (m_kind != Kind::Yuyv || m_size != QSize(width, height)) return;
    // Rows are packed at 2 bytes a pixel, and an even width makes them a multiple of 4: width 6
    // gives 12 bytes, so no padding is assumed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // The first upload allocates storage; later ones of the same size only replace its contents.
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, bytes);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, bytes);
    }
}

void QNVideoGLRenderer::uploadBgra(const uint8_t* bytes, int width, int height, int bytesPerRow) {
    if (!bytes || bytesPerRow < width * 4 || bytesPerRow % 4 != 0) return;
    const bool fresh = prepareTexture(Kind::Bgra, width, height);
    if (m_kind != Kind::Bgra || m_size != QSize(width, height)) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, not bytes: a picture 638 wide with rows of 2560 bytes gives 640,
    // and the 2 padding pixels are skipped. This is why the stride must be a multiple of 4.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, bytesPerRow / 4);
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
    }
    // This setting belongs to the context and would skew later uploads by other code.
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
    // Blending or depth testing left on by other drawing in this context could mix or reject the
    // quad.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const float w = float(m_size.width());
    const float h = float(m_size.height());
    // Corners as a triangle strip: top left, bottom left, top right, bottom
    // right; texels in pixels of the picture, the first row at y 0.
    const GLfloat vertices[] = {-1, 1, -1, -1, 1, 1, 1, -1};
    // Kept in pixels because the YUYV program needs them to find a pair; the shaders divide by
    // size, so (640, 360) in a 640 x 360 picture samples at (1, 1).
    const GLfloat texels[] = {0, 0, 0, h, w, 0, w, h};
    program->setUniformValue("picture", 0);
    program->setUniformValue("size", w, h);
    program->enableAttributeArray(nk::ui::kQuadVertexAttribute);
    program->enableAttributeArray(nk::ui::kQuadTexelAttribute);
    // Only pointers are passed here, so both arrays must stay alive until glDrawArrays has read
    // them.
    program->setAttributeArray(nk::ui::kQuadVertexAttribute, GL_FLOAT, vertices, 2);
    program->setAttributeArray(nk::ui::kQuadTexelAttribute, GL_FLOAT, texels, 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program->disableAttributeArray(nk::ui::kQuadVertexAttribute);
    program->disableAttributeArray(nk::ui::kQuadTexelAttribute);
    program->release();
}
