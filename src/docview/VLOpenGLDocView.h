#pragma once
// The OpenGL view the page player draws the page image into, and the
// player's delegate: it owns the player's animation timer and turns the
// requests to open, close, reopen and step a page into player calls.
//
// Its frame and fFrame are the hosted values its container gives it (twice
// the container's size): the player draws into a framebuffer of fFrame's
// size with that viewport, and the picture is shown scaled down to the
// widget's own size. The view redraws its picture whole, so the frame line
// of a partial redraw never shows. Compatibility profile (the player uses
// OpenGL 1.1 calls), depth and stencil 8. A QNOpenGLWindowView, hidden
// until a page is shown and made with the first page that is not the blank
// one (a white page, which the view paints itself until then, so that a
// meeting without documents holds no OpenGL); the annotation views above it
// are drawn over the page by it and take the mouse themselves. Main thread.

#include "pageplayer/SwfPlayerDelegate.h"
#include "ui/QNOpenGLWindowView.h"

#include <QRectF>
#include <functional>
#include <memory>

class QOpenGLFramebufferObject;
class QTimer;
class VLDocPage;

class VLOpenGLDocView final : public QNOpenGLWindowView, public SwfPlayerDelegate {
    Q_OBJECT

public:
    using OpenFinish = std::function<void(int32_t)>;

    // The animation timer's interval.
    static constexpr int kTimerIntervalMs = 100;

    // Registers with the shared player as its delegate.
    explicit VLOpenGLDocView(const QRectF& frame, QWidget* parent = nullptr);
    ~VLOpenGLDocView() override;

    static QSurfaceFormat pixelFormat();

    // The hosted frame; setting it sets fFrame to (0, 0, its size).
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF& frame);
    void setFrameSize(const QSizeF& size);
    QRectF fFrame() const { return m_fFrame; }
    void setFFrame(const QRectF& frame) { m_fFrame = frame; }
    OpenFinish docOpenFinishCallBack() const { return m_openFinish; }
    void setDocOpenFinishCallBack(OpenFinish callback) { m_openFinish = std::move(callback); }
    QTimer* timer() const { return m_timer; }

    void callTimer();
    // The player's ReOpenFile while it has a page open, else false.
    bool reOpenFile();
    // Opens the record's page data at the step; false, closing the player's
    // page, when the record has no page data.
    bool openSwfFile(const std::shared_ptr<VLDocPage>& page, int32_t step);
    void closeFile();
    int32_t getCurrentDocAnnoStepCount();
    void changeDocAnimation(int32_t step);
    // The player's viewport becomes (0, 0, the rectangle's size); a redraw follows.
    void changeDocScale(const QRectF& rect);
    // True when a redraw of `dirty` draws the frame line: fFrame wider and
    // taller than it, and the view shown.
    bool drawsFrameLine(const QRectF& dirty) const;
    // The page shown is the blank one (white, as the view paints it before
    // it has OpenGL).
    void setShowsBlankPage(bool blank);
    bool showsBlankPage() const { return m_blankPage; }

    void OnBeginDraw() override;
    void OnEndDraw() override;
    void NeedDraw() override;
    void OnSetTimer() override;
    void OnKillTimer() override;
    void OnOpenComplete(int32_t pageId) override;

protected:
    bool hasSomethingToDraw() const override { return !m_blankPage; }
    void paintEvent(QPaintEvent* event) override;
    void paintGL() override;

private:
    bool m_blankPage = false;
    QRectF m_frame;
    QRectF m_fFrame;
    OpenFinish m_openFinish;
    QTimer* m_timer = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
};
