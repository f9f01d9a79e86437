#pragma once
// A plain view hosting one VLShowVideoView laid out at `scaleSubviews`
// (2.0) times its own size, so that the video is drawn into a drawable
// with more pixels than the space it takes on the screen. The hosted
// view's frame keeps the scaled values (0, 0, W x 2, H x 2); on screen it
// covers the host exactly. Every frame operation passes straight to the
// hosted view when there is one. The video tiles draw through one; the
// media view (QNShowLodView) is one. Main thread.

#include "ui/QNView.h"

#include <QImage>
#include <memory>

class VLShowVideoView;
class VLVideoFrame;
class VLVideoFrameRGB;

class QNShowVideoView : public QNView {
    Q_OBJECT
public:
    explicit QNShowVideoView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNShowVideoView() override;

    void installVideoOpenGLView();
    double scaleSubviews() const { return m_scaleSubviews; }
    // Refused for a scale of 0 or less or not finite.
    void setScaleSubviews(double scale);
    // The hosted view's frame becomes (0, 0, rect size x scale).
    void changeDocScale(const QRectF& rect);
    void setFrameSize(const QSizeF& size) override;
    // Hides or shows the host and the hosted view.
    void setHidden(bool hidden);
    QRectF fFrame() const { return QRectF(); }
    void setFFrame(const QRectF&) {}

    void setPixelBuffer(const std::shared_ptr<VLVideoFrame>& frame);
    void cleanPixelBuffer();
    void updateView(const QByteArray& data, int32_t length, const QRectF& rect);
    void freeBuffer();
    void setFrameBuffer(const std::shared_ptr<VLVideoFrameRGB>& frame);
    void cleanFrameBuffer();
    void setEmptyImage(const QImage& image);
    void cleanEmptyBuffer();

    VLShowVideoView* openGLView() const { return m_openGLView; }

private:
    VLShowVideoView* m_openGLView = nullptr;
    double m_scaleSubviews = 1.0;
};
