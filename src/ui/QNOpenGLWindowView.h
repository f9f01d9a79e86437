#pragma once
// The base of the OpenGL views that stand inside an ordinary widget window
// (the video region's surface, the page view, the desktop share): the view
// is a plain widget, and what it draws goes to a QWindow of its own with its
// own QOpenGLContext, held in a window container covering the widget. An
// OpenGL widget would turn the whole top-level to OpenGL composition (every
// paint of any widget composing the window again) and, made once the window
// shows, have Qt make the top-level anew as another X window; a window of
// its own leaves the top-level a raster window with its X window kept.
//
// Nothing OpenGL exists before the view first has something to draw
// (hasSomethingToDraw, asked on requestRender) while it is shown: no
// context, no window, no driver loaded. Then the context, an offscreen
// surface, the window and a persistent framebuffer are made, and the hooks
// run as a QOpenGLWidget's do: initializeGL once, resizeGL for a new size,
// paintGL for each requested picture, with the framebuffer bound. The
// framebuffer keeps its pixels between pictures, so paintGL may draw only
// what changed and say so (setDrawnRegion); grabFramebuffer reads it.
//
// The window and its container (a native child window of its own inside a
// scroll area) let the pointer through (transparent for input): a press
// reaches the top-level's window, and Qt gives it to the widget under the
// pointer, one stacked above the view included. The widgets stacked above
// the view in the widget tree, which the window hides on the screen, are
// drawn by the view over
// its picture: each paints once, as it would on the screen, into an image
// of its own (through a graphics effect standing in for its paint to the
// window's backing store), and the rectangles that changed are loaded into
// a texture blended over the picture where it has anything to show (its
// cells of kInkCell pixels that are not wholly transparent). A widget
// reaching out of the view paints to the window as well; one that has a
// graphics effect of its own is rendered again (QWidget::render) after it
// painted; each is rendered whole once when it joins the overlay. While a
// widget paints into the view's overlay, isRenderingOverlay() holds, and
// views that leave a hole for the picture leave it transparent there.
//
// A grab of the window (QWidget::grab, render) shows the framebuffer where
// the view is. Frames (picture, overlay, or both) go out on the window's
// update request, so that many changes within one turn make one frame.
// Main thread.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QSurfaceFormat>
#include <QWidget>
#include <memory>
#include <vector>

class QOffscreenSurface;
class QPainter;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLShaderProgram;
class QWindow;

class QNOpenGLWindowView : public QWidget {
    Q_OBJECT
public:
    explicit QNOpenGLWindowView(QWidget* parent = nullptr);
    ~QNOpenGLWindowView() override;

    // Before the view is made.
    void setFormat(const QSurfaceFormat& format) { m_format = format; }
    QSurfaceFormat format() const { return m_format; }

    // A new picture: paintGL runs for the next frame, the view made first
    // when it is shown and has something to draw.
    void requestRender();
    // Runs paintGL into the framebuffer at once, requested or not (the
    // frame that shows it follows); makes the context if need be.
    void paintNow();
    // The framebuffer's pixels, paintGL run first (as for a frame); null
    // when the view has no context.
    QImage grabFramebuffer();

    // The context exists and initializeGL ran.
    bool isValid() const { return m_initialized; }
    // The window holding the picture on the screen exists.
    bool hasWindow() const { return m_window != nullptr; }
    QOpenGLContext* context() const { return m_context.get(); }
    // Makes the view's context current (on its window, or on its offscreen
    // surface before that is made); false without a context.
    bool makeCurrent();
    void doneCurrent();
    // The persistent framebuffer paintGL draws into.
    QOpenGLFramebufferObject* framebuffer() const { return m_framebuffer.get(); }

    // Frames sent to the window so far, and those that drew only the
    // widgets above the view.
    quint64 frames() const { return m_frames; }
    quint64 overlayOnlyFrames() const { return m_overlayOnlyFrames; }
    // Whether the widget takes part in the view's overlay, and its image.
    bool isOverlaid(const QWidget* widget) const;
    // The side of the overlay's square cells, in pixels of the drawable.
    static constexpr int kInkCell = 16;
    // The cells of the overlay that are blended over the picture: those
    // with a pixel that is not wholly transparent (drawable pixels, the
    // first row at the top).
    QRegion overlayInk() const { return m_overlayInk; }

    // True while a widget paints into some view's overlay.
    static bool isRenderingOverlay();
    // True while `painter` paints `widget` to its window's backing store
    // (the screen), not into an image, a grab or an overlay.
    static bool paintsToBackingStore(QPainter* painter, const QWidget* widget);

protected:
    // Whether the view would draw anything at all; until it does, nothing
    // OpenGL is made.
    virtual bool hasSomethingToDraw() const { return true; }
    virtual void initializeGL() {}
    virtual void resizeGL(int /*width*/, int /*height*/) {}
    virtual void paintGL() {}
    // Inside paintGL: what it drew, in the view's coordinates; without a
    // call, the whole view.
    void setDrawnRegion(const QRegion& region);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Window;
    class Effect;
    friend class Window;
    friend class Effect;

    // A widget above the view, in stacking order: its image and where it is
    // visible, in the view's coordinates.
    struct Overlaid {
        QPointer<QWidget> widget;
        QPointer<Effect> effect;
        QImage image;
        QRect visible;
        bool renderAgain = false;
    };

    bool ensureContext();
    bool ensureWindow();
    // The window covers the part of the view its ancestors let show: a
    // window of its own is clipped by no widget.
    void placeContainer();
    void releaseAll();
    void scheduleFrame();
    void frame();
    bool prepareFramebuffer();
    void runPaintGL();
    QSize drawableSize() const;
    QRect toDrawable(const QRect& rect) const;

    // Lets go of the widgets above (their effects, the events watched).
    void dropOverlay();
    void watch(QWidget* widget);
    void markOverlayStale();
    void rebuildOverlay();
    // Where a widget of the view's own window lies, in the view's coordinates.
    QPoint originOf(const QWidget* widget) const;
    QRect visibleRectOf(const QWidget* widget, bool clippedToView = true) const;
    // Whether all that shows of the widget lies over the view.
    bool liesWithin(const QWidget* widget) const;
    Overlaid* overlaidFor(const QWidget* widget);
    // A widget's paint, standing in for its paint to the backing store.
    void paintOverlaid(QWidget* widget, const QRegion& region);
    void renderOverlaid(Overlaid& entry, const QRegion& region);
    // Composes the overlay's changed rectangles and loads them; whether any changed.
    bool composeOverlay();
    void uploadOverlay(const QRect& drawableRect);
    // Finds again which cells within the area (drawable pixels) show anything.
    void markInk(const QRect& drawableRect);
    // Blends the overlay's cells with ink over the window's picture, which
    // shows `shown` of the drawable.
    void blendOverlay(const QRect& shown);

    QSurfaceFormat m_format;
    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_offscreen;
    Window* m_window = nullptr;
    QWidget* m_container = nullptr;
    // The part of the view the window covers, in the view's coordinates.
    QRect m_shown;
    std::unique_ptr<QOpenGLFramebufferObject> m_framebuffer;
    std::unique_ptr<QOpenGLShaderProgram> m_overlayProgram;
    bool m_overlayProgramFailed = false;
    unsigned int m_overlayTexture = 0;
    QSize m_overlayTextureSize;
    bool m_initialized = false;
    bool m_contextFailed = false;
    bool m_picturePending = false;
    // The framebuffer changed since the last frame; the window must be
    // drawn whole (shown, exposed, resized).
    bool m_pictureChanged = false;
    bool m_exposePending = true;
    bool m_everPainted = false;
    bool m_frameRequested = false;
    bool m_inPaintGL = false;
    bool m_drawnReported = false;
    QRegion m_drawn;

    std::vector<Overlaid> m_overlaid;
    QList<QPointer<QWidget>> m_watched;
    bool m_overlayStale = true;
    // Rectangles of the overlay image to compose again, and of the texture
    // to load again (view coordinates).
    QRegion m_overlayDirty;
    QImage m_overlayImage;
    // The overlay's cells that show anything (see overlayInk).
    QRegion m_overlayInk;

    quint64 m_frames = 0;
    quint64 m_overlayOnlyFrames = 0;
};
