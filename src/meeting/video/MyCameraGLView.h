#pragma once
// The OpenGL preview of the camera settings dialog: it shows a live
// picture from one of three sources, aspect-fit and centred on black: an
// RGB frame (VLVideoFrameRGB, B, G, R, 0 per pixel) when one is set, else
// the camera's pixel buffer (QNPixelBuffer, BGRA, rows `bytesPerRow`
// apart, uploaded with that row length so padded rows draw without skew),
// else the placeholder image, else nothing (black).
//
// setPixelBuffer may be called on the camera's capture queue: the buffer
// (its bytes shared, not copied) is handed to the main thread, where it
// replaces the current one; the same buffer again changes nothing. The
// sources are guarded by a recursive mutex; loading and drawing happen on
// the main thread. Main thread otherwise.

#include "media/QNPixelBuffer.h"
#include "meeting/video/QNOpenGLFrameView.h"
#include "meeting/video/QNVideoGLRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QRecursiveMutex>
#include <QSizeF>
#include <memory>
#include <optional>

class QNCameraPreviewDelegate;
class VLVideoFrameRGB;

class MyCameraGLView : public QNOpenGLFrameView {
    Q_OBJECT
public:
    explicit MyCameraGLView(const QRectF& frame, QWidget* parent = nullptr);
    ~MyCameraGLView() override;

    void initVariable();
    // Any thread; none clears the pixel source.
    void setPixelBuffer(const std::optional<QNPixelBuffer>& buffer);
    // Main thread: the step that swaps the held buffer and redraws.
    void realSetFrameBuffer(const std::optional<QNPixelBuffer>& buffer);
    void setFrameBuffer(const std::shared_ptr<VLVideoFrameRGB>& frame);
    void setEmptyImage(const QImage& image);
    void cleanPixelBuffer();
    void cleanFrameBuffer();
    void cleanEmptyBuffer();
    void refreshPixelBuffer();
    // The camera engine's preview receiver feeding this view: each sample's
    // pixel buffer goes to setPixelBuffer from the capture queue. It holds
    // the view only while the view lives.
    std::shared_ptr<QNCameraPreviewDelegate> previewDelegate();

    // The picture rectangle (device pixels, y down) a drawable of `bounds`
    // gives a picture of `pixelSize`: aspect-fit, centred.
    static QRectF pictureRect(const QSizeF& pixelSize, const QSizeF& bounds);
    // The size of the picture the last draw loaded (0 x 0 for none).
    QSizeF pixelSize() const { return m_pixelSize; }
    bool isDrawTexture() const { return m_isDrawTexture; }
    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool on) { m_isFullScreen = on; }
    // Redraws asked for by source changes, for tests.
    int redrawsRequested() const { return m_redrawsRequested; }
    bool hasPixelBuffer() const;

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void loadEmptyBuffer();
    void loadFrameBuffer();
    void loadPixelBuffer();
    void redraw();

    class PreviewReceiver;
    std::shared_ptr<PreviewReceiver> m_preview;
    mutable QRecursiveMutex m_lock;
    QByteArray m_emptyBuffer;
    QByteArray m_lastBuffer;
    std::shared_ptr<VLVideoFrameRGB> m_lastRGBBuffer;
    std::optional<QNPixelBuffer> m_lastPixelBuffer;
    double m_emptyWidth = 0, m_emptyHeight = 0;
    double m_frameWidth = 0, m_frameHeight = 0;
    QSizeF m_pixelSize{0, 0};
    bool m_isDrawTexture = false;
    bool m_prepared = false;
    bool m_isFullScreen = false;
    int m_redrawsRequested = 0;
    QNVideoGLRenderer m_renderer;
};
