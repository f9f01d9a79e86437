#pragma once
// The OpenGL side shared by the video views: one texture holding the
// latest picture and one quad stretched over the whole drawable, the first
// row of the picture at the top.
//
// Packed YUV 4:2:2 (Y0, Cb, Y1, Cr per pair of pixels) uploads as it is,
// a w x h luminance-alpha texture (a pixel's luma, then its pair's Cb or
// Cr); the fragment program takes the luma filtered bilinearly by the
// texture unit and the pair's chroma unfiltered, and converts BT.601 video
// range to RGB once per pixel drawn.
// BGRA pictures upload as a w x h texture with the row length taken from
// their bytes per row, filtered linearly.
//
// Every call needs the owning widget's context current (initializeGL,
// paintGL, or between makeCurrent and doneCurrent). A texture is made for
// each new picture size, deleting the old one; a picture of the same size
// reuses it. The renderers drawing into one context (the views of one
// QNVideoSurface) may share one set of compiled programs. Main thread.

#include <QOpenGLFunctions>
#include <QRectF>
#include <QSize>
#include <cstdint>
#include <memory>

class QOpenGLShaderProgram;

class QNVideoGLRenderer : protected QOpenGLFunctions {
public:
    enum class Kind { None, Yuyv, Bgra };

    QNVideoGLRenderer();
    ~QNVideoGLRenderer();
    QNVideoGLRenderer(const QNVideoGLRenderer&) = delete;
    QNVideoGLRenderer& operator=(const QNVideoGLRenderer&) = delete;

    // The compiled programs; shared, they go with their last renderer.
    struct Programs;
    // Compiles them in the current context; null (logged) when it cannot.
    static std::shared_ptr<Programs> buildPrograms();

    // Binds the functions to the current context and takes `programs`, or
    // compiles its own without; false when there are none.
    bool initialize(std::shared_ptr<Programs> programs = nullptr);
    bool isInitialized() const { return m_initialized; }
    // Deletes the texture and lets go of the programs (before the context
    // goes away).
    void release();

    // `bytes` hold width x height x 2 bytes; the caller checked them.
    void uploadYuyv(const uint8_t* bytes, int width, int height);
    // `bytes` hold height rows `bytesPerRow` apart of width x 4 bytes.
    void uploadBgra(const uint8_t* bytes, int width, int height, int bytesPerRow);
    // Draws the texture over `viewport` (pixels of the drawable, y up).
    void draw(const QRect& viewport);
    // Forgets the texture: the next upload makes a new one whatever its size.
    void dropTexture();
    // Clears the drawable to the colour.
    void clear(float red, float green, float blue, float alpha);

    Kind kind() const { return m_kind; }
    QSize textureSize() const { return m_size; }
    // How many textures were made: one per new size.
    int texturesCreated() const { return m_texturesCreated; }
    bool hasTexture() const { return m_texture != 0; }

private:
    bool prepareTexture(Kind kind, int width, int height);

    bool m_initialized = false;
    std::shared_ptr<Programs> m_programs;
    unsigned int m_texture = 0;
    Kind m_kind = Kind::None;
    QSize m_size;
    int m_texturesCreated = 0;
};
