#pragma once
// The OpenGL view of a shared desktop shown as video: the desktop-share
// pane of the multi-view area creates one when it first has a frame to
// show as video, feeds it frames on the main thread, and when a share
// begins or ends releases its frame (cleanPixelBuffer), removes it and
// drops it; the next frame shown as video gets a new view.
//
// Drawing is that of VLShowVideoView (one texture, one quad stretched over
// the whole view, the first row at the top). The view keeps its own copy
// of the latest frame in a buffer that grows to the largest frame seen and
// never shrinks while frames arrive. A frame must have an even width above
// 0, a height above 0 and at least width x height x 2 bytes; any other
// frame, and a null one, is dropped and the last picture stays.
//
// Once released (freeBuffer, also run on destruction) the view ignores
// frames and every draw clears it to transparent black: there is no way
// back. Its creator gives the pixel format (QNOpenGLFrameView::pixelFormat
// serves). The view is a QNOpenGLWindowView, made with its first frame;
// its frame is kept the way our views keep theirs (QNHostedFrame), and
// mouse events pass through to the pane below. Main thread; a frame from
// another thread refreshes through the main loop.

#include "meeting/video/QNHostedFrame.h"
#include "meeting/video/QNVideoGLRenderer.h"
#include "ui/QNOpenGLWindowView.h"
#include "ui/QNResponder.h"

#include <QByteArray>
#include <QRectF>
#include <QSurfaceFormat>
#include <memory>

class VLVideoFrame;

class VLASDrawView : public QNOpenGLWindowView, public QNResponder {
    Q_OBJECT
public:
    VLASDrawView(const QRectF& frame, const QSurfaceFormat& pixelFormat, QWidget* parent = nullptr);
    ~VLASDrawView() override;

    QRectF frame() const override { return m_geometry.frame(); }
    // Refused (unchanged) for NaN or infinite values.
    void setFrame(const QRectF& frame);
    void setFrameSize(const QSizeF& size);
    double hostScale() const { return m_geometry.hostScale(); }
    // A scale of 0 or less, or not finite, is refused.
    void setHostScale(double scale);
    void reapplyFrame() override;
    QWidget* responderWidget() override { return this; }

    void setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame);
    void setPixelBuffer(const VLVideoFrame* frame);
    // `bytes` (the view's own buffer) hold `length` >= width x height x 2
    // bytes of the frame of `rect`.
    void updateView(const uint8_t* bytes, const QRectF& rect, int32_t length);
    // With a frame, un-hides the view and redraws it; without one, nothing.
    void update();
    // Releases the frame at once, on the caller's thread.
    void cleanPixelBuffer();
    void freeBuffer();

    bool hasFrame() const { return m_asData != nullptr; }
    QRectF asRect() const { return m_asRect; }
    bool needReset() const { return m_needReset; }
    bool freeBufferBit() const { return m_freeBufferBit; }
    // The size of the view's own buffer: the largest frame since the last
    // release.
    qsizetype bufferCapacity() const { return m_theBuffer.size(); }
    int texturesCreated() const { return m_renderer.texturesCreated(); }
    quint64 framesDrawn() const { return m_framesDrawn; }

protected:
    bool event(QEvent* event) override;
    bool hasSomethingToDraw() const override { return m_asData != nullptr; }
    void initializeGL() override;
    void paintGL() override;

private:
    QNHostedFrame m_geometry;
    QByteArray m_theBuffer;
    const uint8_t* m_asData = nullptr;
    QRectF m_asRect;
    bool m_needReset = false;
    bool m_freeBufferBit = false;
    quint64 m_framesDrawn = 0;
    QNVideoGLRenderer m_renderer;
};
