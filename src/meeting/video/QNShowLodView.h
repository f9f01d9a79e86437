#pragma once
// The view of the live-on-demand media playing in the meeting: a plain
// view hosting one VLShowVideoView laid out at twice its own size, so that
// the video is drawn into a drawable with more pixels than the space it
// takes on the screen. The hosted view's frame keeps the doubled values
// (0, 0, W x 2, H x 2); on screen it covers the host exactly. Frames pass
// through unchanged.
//
// The shared-media pane of the multi-view area creates one inside its
// media container for the first media frame, feeds it frames on the main
// thread, and when the media stops or another media's video begins calls
// cleanPixelBuffer, removes it and drops it. Main thread.

#include "ui/QNView.h"

#include <memory>

class VLShowVideoView;
class VLVideoFrame;

class QNShowLodView : public QNView {
    Q_OBJECT
public:
    explicit QNShowLodView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNShowLodView() override;

    void installVideoOpenGLView();
    double scaleSubviews() const { return m_scaleSubviews; }
    // Refused for a scale of 0 or less or not finite.
    void setScaleSubviews(double scale);
    // The hosted view's frame becomes (0, 0, rect size x scale).
    void changeDocScale(const QRectF& rect);
    void setFrameSize(const QSizeF& size) override;
    // Hides or shows the host and the hosted view.
    void setHidden(bool hidden);

    void setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame);
    void cleanPixelBuffer();

    VLShowVideoView* openGLView() const { return m_openGLView; }

private:
    VLShowVideoView* m_openGLView = nullptr;
    double m_scaleSubviews = 1.0;
};
