#pragma once
// The one OpenGL drawable of a set of received-video views. Every
// VLShowVideoView inside the surface's host (the video region with its up
// to 16 tiles) has its latest frame drawn into its own rectangle of this
// one QNOpenGLWindowView, so that the host holds one context and one
// framebuffer, not one per view. Nothing OpenGL is made before a view has
// a frame.
//
// The surface is its host's lowest child and covers it. Its window hides
// the widgets above the views (a tile's name bar, meter and buttons); they
// stay ordinary widgets and the surface draws them over the pictures (its
// overlay), while each view leaves its own rectangle of them transparent so
// that its picture shows. Where no view is, the surface shows its backdrop,
// the colour of what lies behind the host, so the gaps between tiles look
// as without it. Views are drawn in their stacking order, each clipped as
// its ancestors clip it; a hidden view is not drawn.
//
// Redraws are partial: the framebuffer keeps its pixels, a new frame
// redraws its view's rectangle (with whatever overlaps it), and a change
// of any view's place, clip or visibility, a resize or invalidate() redraws
// everything. A view with no shared surface above it gets one of its own,
// covering just that view.
//
// New pictures are drawn at most once per kPaceMs: the pictures of many
// views that come within it are drawn by one paint. A stream's pictures
// come far less often (15 a second), so none is replaced before it is
// drawn. The pace is the renderer's, like Qt's own update throttling, and
// runs on real time; a change of place, clip or visibility paints at once.
// paints() counts the pictures drawn, not the frames that only brought the
// widgets above up to date. Main thread.

#include "meeting/video/QNVideoGLRenderer.h"
#include "ui/QNOpenGLWindowView.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QOpenGLFunctions>
#include <QRect>
#include <memory>

class QTimer;
class VLShowVideoView;

class QNVideoSurface : public QNOpenGLWindowView, protected QOpenGLFunctions {
    Q_OBJECT
public:
    // Makes a surface shared by the video views inside `host`: its lowest
    // child, following its size. Returns the one there is if any.
    static QNVideoSurface* installShared(QWidget* host);
    // The shared surface of the nearest ancestor of `view` that has one.
    static QNVideoSurface* sharedSurfaceFor(const QWidget* view);
    // The surface of `view` alone: its child, covering it.
    static QNVideoSurface* makeOwn(VLShowVideoView* view);

    ~QNVideoSurface() override;

    bool isShared() const { return m_shared; }
    QColor backdrop() const { return m_backdrop; }
    void setBackdrop(const QColor& colour);
    // Keeps the surface under every other child of its host.
    void stayLowest() { lower(); }

    void attach(VLShowVideoView* view);
    // Lets go of the view's texture (in this surface's context) and of it.
    void detach(VLShowVideoView* view);
    // The view has a new frame (or none any more): its rectangle is drawn
    // again on the next paint.
    void scheduleView(VLShowVideoView* view);
    // Everything is drawn again on the next paint.
    void invalidate();
    // The view's rectangle of the drawable, drawing what is pending first.
    QImage grabView(const VLShowVideoView* view);
    // Draws what is pending at once and waits for the GL (benchmarks).
    void drawNow();

    // The shortest time between two paints for new pictures.
    static constexpr int kPaceMs = 25;

    int viewCount() const { return int(m_views.size()); }
    // Paints so far, and those that drew everything.
    quint64 paints() const { return m_paints; }
    quint64 fullRedraws() const { return m_fullRedraws; }

protected:
    bool hasSomethingToDraw() const override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QNVideoSurface(QWidget* host, bool shared);

    // A view as it is to be drawn: its rectangle and visible part in the
    // surface's coordinates (y down), in stacking order.
    struct Placed {
        VLShowVideoView* view;
        QRect rect;
        QRect clip;
        bool operator==(const Placed& o) const { return view == o.view && rect == o.rect && clip == o.clip; }
    };
    QList<Placed> placedViews() const;
    QRect drawableRect(const QRect& rect) const;
    void releaseViews();

    bool m_shared;
    QColor m_backdrop{0, 0, 0};
    QList<VLShowVideoView*> m_views;
    QList<Placed> m_lastPlaced;
    bool m_fullRedraw = true;
    // When the last paint began, and the paint waiting for the pace.
    QElapsedTimer m_lastPaint;
    QTimer* m_paced = nullptr;
    quint64 m_paints = 0;
    quint64 m_fullRedraws = 0;
    std::shared_ptr<QNVideoGLRenderer::Programs> m_programs;
};
