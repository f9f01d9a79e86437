#pragma once
// The view that puts one stream of received video on the screen: it keeps
// the latest packed YUV 4:2:2 frame (VLVideoFrame) and has it drawn with
// OpenGL stretched over the whole view, the first row at the top. It draws
// nothing else; keeping the picture's proportions is the job of whoever
// sizes the view (the video tiles, the media view).
//
// The view holds no OpenGL context of its own: a QNVideoSurface draws it.
// Inside a host with a shared surface (the video region) that surface draws
// every view's picture into its rectangle, and the view only clears its
// own rectangle of the window's backing store so that the surface below
// shows through (widgets above it, a tile's name bar, stay on top). A view
// with no shared surface above it makes a surface of its own covering it.
// The view follows its host: on a new parent, shown, or with a new frame it
// looks for the shared surface again.
//
// A frame must have an even width above 0, a height above 0 and at least
// width x height x 2 bytes (FrameGeometry::fits); any other frame is
// dropped and the last picture stays. The frame's bytes are kept by
// sharing its QByteArray, so that the renderer emptying the record after
// the hand-over loses nothing and no bytes are copied; a frame in a
// buffer of the engine's pool is kept by holding that buffer, whose
// generation the view checks unchanged around the upload (a buffer written
// again while held counts in pictureRewrites and fails an assertion). A view drawn by a
// shared surface lets go of the bytes once they are in its texture; should
// that surface's context go (a new window), its picture is black until the
// next frame. The refresh after a frame is always queued to a later pass of
// the main loop. Main thread.

#include "meeting/video/QNHostedFrame.h"
#include "meeting/video/QNVideoGLRenderer.h"
#include "meeting/video/QNVideoSurface.h"
#include "ui/QNResponder.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <LqRoutine/VideoPicture.h>
#include <QWidget>
#include <memory>

class VLVideoFrame;
class VLVideoFrameRGB;

class VLShowVideoView : public QWidget, public QNResponder {
    Q_OBJECT
public:
    explicit VLShowVideoView(const QRectF& frame, QWidget* parent = nullptr);
    ~VLShowVideoView() override;

    // The frame as our views keep it (QNHostedFrame); NaN or infinite
    // values and scales of 0 or less are refused.
    QRectF frame() const override { return m_geometry.frame(); }
    void setFrame(const QRectF& frame);
    void setFrameSize(const QSizeF& size);
    double hostScale() const { return m_geometry.hostScale(); }
    void setHostScale(double scale);
    void reapplyFrame() override;
    QWidget* responderWidget() override { return this; }

    // A null frame cleans the view (cleanPixelBuffer).
    void setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame);
    void setPixelBuffer(const VLVideoFrame* frame);
    // Takes `data` (width x height x 2 bytes, checked by the caller) as the
    // frame of `rect` and queues a refresh.
    void updateView(const QByteArray& data, int32_t length, const QRectF& rect);
    // The refresh: with a frame, un-hides the view and has it redrawn;
    // without one, nothing.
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

    // The view's pixels as drawn: its rectangle of the surface, drawing
    // what is pending first.
    QImage grabFramebuffer();
    // The surface drawing the view (shared or its own), once it has one.
    QNVideoSurface* surface() const { return m_surface.data(); }
    bool hasOwnSurface() const { return m_ownSurface != nullptr; }

    bool hasFrame() const { return m_hasFrame; }
    // The latest frame's bytes (with a shared surface, until drawn).
    const QByteArray& videoData() const { return m_videoData; }
    QRectF videoRect() const { return m_videoRect; }
    bool needReset() const { return m_needReset; }
    // Textures made so far (one per frame size drawn).
    int texturesCreated() const { return m_renderer.texturesCreated(); }
    // Frames taken in and frames drawn so far.
    quint64 framesReceived() const { return m_framesReceived; }
    quint64 framesDrawn() const { return m_framesDrawn; }
    // Uploads that found their pool buffer written again while held.
    quint64 pictureRewrites() const { return m_pictureRewrites; }
    bool holdsPicture() const { return m_picture != nullptr; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class QNVideoSurface;
    // Finds the shared surface above the view, or makes the view's own.
    void resolveSurface();
    void scheduleRedraw();
    // Surface calls, with its context current. Whether the view's
    // rectangle must be drawn again (a new frame, or none any more).
    bool needsRedraw() const { return m_needsRedraw; }
    // Loads a new frame into the texture and draws the picture over
    // `viewport` (drawable pixels, y up); without a frame, nothing.
    void drawInto(const std::shared_ptr<QNVideoGLRenderer::Programs>& programs, const QRect& viewport);
    // The redraw of the view's rectangle is done.
    void redrawn() { m_needsRedraw = false; }
    // The surface's context goes: the texture goes with it, and the frame
    // is loaded again into the next one.
    void releaseRenderer();
    void surfaceGone();
    void holdPicture(std::shared_ptr<const VideoPicture> picture);
    // Whether the held buffer (if any) is as it was taken; counts a rewrite.
    bool pictureUnchanged();
    void dropVideoData();

    QNHostedFrame m_geometry;
    QByteArray m_videoData;
    std::shared_ptr<const VideoPicture> m_picture;
    uint64_t m_pictureGeneration = 0;
    quint64 m_pictureRewrites = 0;
    QRectF m_videoRect;
    bool m_hasFrame = false;
    bool m_needReset = false;
    bool m_updateQueued = false;
    bool m_uploadPending = false;
    bool m_needsRedraw = false;
    quint64 m_framesReceived = 0;
    quint64 m_framesDrawn = 0;
    QNVideoGLRenderer m_renderer;
    QPointer<QNVideoSurface> m_surface;
    QNVideoSurface* m_ownSurface = nullptr;
};
