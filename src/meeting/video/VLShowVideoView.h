#pragma once
// The view that puts one stream of received video on the screen: it keeps
// the latest packed YUV 4:2:2 frame (VLVideoFrame) and draws it with
// OpenGL stretched over the whole view, the first row at the top. It draws
// nothing else; keeping the picture's proportions is the job of whoever
// sizes the view (the video tiles, the media view).
//
// A frame must have an even width above 0, a height above 0 and at least
// width x height x 2 bytes (FrameGeometry::fits); any other frame is
// dropped and the last picture stays. The frame's bytes are kept by
// sharing its QByteArray, so that the renderer emptying the record after
// the hand-over loses nothing and no bytes are copied. The refresh after a
// frame is always queued to a later pass of the main loop. Main thread.

#include "meeting/video/QNOpenGLFrameView.h"
#include "meeting/video/QNVideoGLRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <memory>

class VLVideoFrame;
class VLVideoFrameRGB;

class VLShowVideoView : public QNOpenGLFrameView {
    Q_OBJECT
public:
    explicit VLShowVideoView(const QRectF& frame, QWidget* parent = nullptr);
    ~VLShowVideoView() override;

    // A null frame cleans the view (cleanPixelBuffer).
    void setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame);
    void setPixelBuffer(const VLVideoFrame* frame);
    // Takes `data` (width x height x 2 bytes, checked by the caller) as the
    // frame of `rect` and queues a refresh.
    void updateView(const QByteArray& data, int32_t length, const QRectF& rect);
    // The refresh: with a frame, un-hides the view and redraws it; without
    // one, nothing.
    void update();
    void cleanPixelBuffer();
    // Drops the frame; the next one starts over as a new size.
    void freeBuffer();

    // Placeholder images and RGB frames are forwarded by the hosts under
    // these names; this view shows YUV frames only.
    void setEmptyImage(const QImage&) {}
    void cleanEmptyBuffer() {}
    void setFrameBuffer(const std::shared_ptr<VLVideoFrameRGB>&) {}
    void cleanFrameBuffer() {}

    bool hasFrame() const { return !m_videoData.isEmpty(); }
    const QByteArray& videoData() const { return m_videoData; }
    QRectF videoRect() const { return m_videoRect; }
    bool needReset() const { return m_needReset; }
    // Textures made so far (one per frame size drawn).
    int texturesCreated() const { return m_renderer.texturesCreated(); }
    // Frames taken in and frames drawn so far.
    quint64 framesReceived() const { return m_framesReceived; }
    quint64 framesDrawn() const { return m_framesDrawn; }

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void releaseGL();

    QByteArray m_videoData;
    QRectF m_videoRect;
    bool m_needReset = false;
    bool m_updateQueued = false;
    quint64 m_framesReceived = 0;
    quint64 m_framesDrawn = 0;
    QNVideoGLRenderer m_renderer;
};
