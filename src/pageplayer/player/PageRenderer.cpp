/*
 * Draws one frame with fixed-function OpenGL into the current context: a clear to the background,
 * the page as a textured quad over the viewport, then a background-coloured rectangle over each
 * step not yet fully shown. One texture is kept per context and filled again when the frame's
 * generation changes. The caller's GL state is pushed at the start and popped at the end, so code
 * between the two must not return early.
 */
#include "PageRenderer.h"

#include <QOpenGLContext>
#include <GL/gl.h>
#include <algorithm>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace nk::swfview {

PageRenderer::PageRenderer() = default;

PageRenderer::~PageRenderer() {
    // Textures of contexts that are not current are left to their context.
    QOpenGLContext* current = QOpenGLContext::currentContext();
    const auto it = m_textures.constFind(current);
    if (current && it != m_textures.constEnd() && it->id) glDeleteTextures(1, &it->id);
}

// Drops the entry without a GL call, since the context need not be current when it announces its
// end. If the entry stayed, a later context at the same address would find a texture id that is
// not its own.
void PageRenderer::forget(QOpenGLContext* context) { m_textures.remove(context); }

bool PageRenderer::draw(const Frame& frame) {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return false;
    auto it = m_textures.find(context);
    if (it == m_textures.end()) {
        it = m_textures.insert(context, Texture{});
        // Connected once, when the context's entry is made. The connection also ends with m_guard,
        // which keeps the lambda from running on a destroyed renderer.
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, &m_guard, [this, context] {
            forget(context);
        });
    }
    Texture& texture = *it;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    // The attribute stacks save the matrix mode but not the matrices, so each one is pushed here.
    // With identity in place, vertices from -1 to 1 span the viewport.
    for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE}) {
        glMatrixMode(mode);
        glPushMatrix();
        glLoadIdentity();
    }

    GLint view[4] = {0, 0, 0, 0};
    // Either branch fills view, because the scissor box below needs the rectangle even when the
    // frame brings no viewport.
    if (frame.viewport.width() > 0 && frame.viewport.height() > 0) {
        view[0] = GLint(frame.viewport.x());
        view[1] = GLint(frame.viewport.y());
        view[2] = GLint(frame.viewport.width());
        view[3] = GLint(frame.viewport.height());
        glViewport(view[0], view[1], view[2], view[3]);
    } else {
        glGetIntegerv(GL_VIEWPORT, view);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    // glClear ignores the viewport but obeys the scissor box; without it the whole surface would
    // be cleared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view[0], view[1], view[2], view[3]);
    glClearColor(GLfloat(frame.background.redF()), GLfloat(frame.background.greenF()),
                 GLfloat(frame.background.blueF()), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    if (frame.image && !frame.image->isNull()) {
        if (!texture.id || texture.generation != frame.generation) {
            if (!texture.id) glGenTextures(1, &texture.id);
            GLint maxSide = 0;
            glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
            // This format stores bytes in R, G, B, A order on each platform, as the upload call
            // expects, and its 4-byte pixels suit the unpack alignment set below.
            QImage upload = frame.image->convertToFormat(QImage::Format_RGBA8888);
            // With a limit of 4096, an 8192 x 4096 page is uploaded as 4096 x 2048. It still fills
            // the quad, whose texture coordinates run from 0 to 1, and the step rectangles go by
            // the original image size.
            if (maxSide > 0 && (upload.width() > maxSide || upload.height() > maxSide))
                upload = upload.scaled(std::min(upload.width(), int(maxSide)), std::min(upload.height(), int(maxSide)),
                                       Qt::KeepAspectRatio, Qt::SmoothTransformation);
            glBindTexture(GL_TEXTURE_2D, texture.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, upload.width(), upload.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         upload.constBits());
            texture.generation = frame.generation;
            texture.size = upload.size();
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture.id);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // White leaves the texture's colours unchanged under GL_MODULATE; a colour left by the
        // caller would tint the page.
        glColor4f(1, 1, 1, 1);
        // Image rows run top to bottom; texture row 0 goes to the top edge.
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);

        if (frame.steps) {
            const double w = frame.image->width(), h = frame.image->height();
            for (int k = 1; k <= frame.steps->size(); ++k) {
                // The cover's opacity: 1 until the position reaches k - 1, then falling to 0 at k.
                // At position 1.4 step 1 is skipped, step 2 is drawn at 0.6 and step 3 at 1.
                const double cover = std::clamp(k - frame.position, 0.0, 1.0);
                if (cover <= 0) continue;
                const QRect& r = frame.steps->at(k - 1);
                // Maps page pixels to -1 to 1 and turns y over, as rows count downwards. On an 800
                // x 600 page, x 200, y 150, w 400, h 300 gives x0 -0.5, x1 0.5, y0 0.5 and y1
                // -0.5. The far edge is x + width, because QRect::right() is one less.
                const GLfloat x0 = GLfloat(-1 + 2 * r.x() / w), x1 = GLfloat(-1 + 2 * (r.x() + r.width()) / w);
                const GLfloat y0 = GLfloat(1 - 2 * r.y() / h), y1 = GLfloat(1 - 2 * (r.y() + r.height()) / h);
                glColor4f(GLfloat(frame.background.redF()), GLfloat(frame.background.greenF()),
                          GLfloat(frame.background.blueF()), GLfloat(cover));
                glBegin(GL_QUADS);
                glVertex2f(x0, y1);
                glVertex2f(x1, y1);
                glVertex2f(x1, y0);
                glVertex2f(x0, y0);
                glEnd();
            }
        }
    }

    // Matrices are popped before the attributes, because glPopAttrib is what brings back the
    // caller's matrix mode, which this loop changes.
    for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();
    return true;
}

}  // namespace nk::swfview
