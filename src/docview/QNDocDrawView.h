#pragma once
// The container of the OpenGL page view: it hosts one VLOpenGLDocView at
// twice its own size (`scaleSubviews` 2.0: hosted frame, fFrame and the
// player's viewport), which draws at that size and is shown at the
// container's, and forwards the page requests to it. Hidden with the hosted
// view until a page is shown. Main thread.

#include "docview/VLOpenGLDocView.h"
#include "ui/QNFrameWidget.h"

#include <QPointer>

class QNDocDrawView : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNDocDrawView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNDocDrawView() override;

    void installDocumentOpenGLView();
    VLOpenGLDocView* docOpenGLView() const { return m_docOpenGLView; }
    double scaleSubviews() const { return m_scaleSubviews; }
    void setScaleSubviews(double factor);
    int32_t openCompleteId() const { return m_openCompleteId; }

    // The container and the hosted view share the hidden state.
    void setHidden(bool hidden);
    void setFrameSize(const QSizeF& size) override;
    // The hosted view's frame and fFrame become (0, 0, size x scaleSubviews),
    // and its player viewport the same.
    void changeDocScale(const QRectF& rect);
    void setShowsBlankPage(bool blank);

    bool reOpenFile();
    bool openSwfFile(const std::shared_ptr<VLDocPage>& page, int32_t step);
    void closeFile();
    int32_t getCurrentDocAnnoStepCount();
    void changeDocAnimation(int32_t step);
    VLOpenGLDocView::OpenFinish docOpenFinishCallBack() const;
    void setDocOpenFinishCallBack(VLOpenGLDocView::OpenFinish callback);
    // The hosted fFrame with its size divided by scaleSubviews.
    QRectF fFrame() const;
    void setFFrame(const QRectF& frame);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeHostedView();

    QPointer<VLOpenGLDocView> m_docOpenGLView;
    double m_scaleSubviews = 2.0;
    int32_t m_openCompleteId = 0;
};
