#pragma once
// The document view: the scrollable area that shows the current page of the
// shared document with its annotations, and the one object through which
// the document manager draws (it installs itself with
// VLDocManager::setDocumentView and uninstalls before it goes). Every page,
// annotation and step request goes on to its page view; the view sizes,
// centres and scrolls that page view for the zoom the user chose (the scale
// modes: eight fixed zooms, a ninth fixed one, fit page, fit width, fit
// height, from "save.doc.pageScale.value").
//
// The viewport is the whole view: the scroll bars lie over its edges and
// hide when not needed, so the layout divides the view's full size. The
// scrolled content (MyContentView) is unflipped: scroll points are measured
// from its bottom left. Main thread.

#include "docview/MyPageDrawingView.h"
#include "document/DocumentViewCalls.h"
#include "ui/QNFrameWidget.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <optional>

class QScrollBar;

class MyContentView;

// What the content view asks of its owner after each layout.
class MyContentDelegate {
public:
    virtual void contentViewLayoutAllSubviews(MyContentView* view, const QRectF& bounds) = 0;

protected:
    ~MyContentDelegate() = default;
};

// The scrolled content: the scaled page plus margins, at least the visible
// area. Frames or bounds with NaN or infinite values are dropped silently.
class MyContentView final : public QNFrameWidget {
    Q_OBJECT

public:
    explicit MyContentView(const QRectF& frame, QWidget* parent = nullptr);
    ~MyContentView() override;

    void setFrame(const QRectF& frame) override;
    // Calls layoutAllSubviews also when the size is dropped.
    void setFrameSize(const QSizeF& size) override;
    void setFrameOrigin(const QPointF& origin) override;
    void setBounds(const QRectF& bounds) override;
    void setBoundsSize(const QSizeF& size) override;
    void setBoundsOrigin(const QPointF& origin) override;
    void setBoundsRotation(double angle);
    void layoutAllSubviews() override;

    MyContentDelegate* sizeDelegate() const { return m_sizeDelegate; }
    void setSizeDelegate(MyContentDelegate* delegate) { m_sizeDelegate = delegate; }
    // Called after every placement from the frame; the owner puts the
    // content at its scroll position.
    std::function<void()> placed;

protected:
    void reapplyFrame() override;

private:
    MyContentDelegate* m_sizeDelegate = nullptr;
};

class MyDocumentView : public QAbstractScrollArea, public DocumentViewCalls, public MyContentDelegate {
    Q_OBJECT

public:
    // The layout margins around the scaled page, and what fitting adds.
    static constexpr double kMargin = 20.0;
    static constexpr double kFitExtra = 15.0;
    static constexpr int kLiveResizeLayoutDelayMs = 100;

    explicit MyDocumentView(const QRectF& frame, QWidget* parent = nullptr);
    ~MyDocumentView() override;

    // ---- What the document manager calls -----------------------------------------
    using DocumentViewCalls::drawPage;
    void drawPage(const std::shared_ptr<VLDocPage>& page, bool reset) override;
    void drawPageStep(const std::shared_ptr<VLDocPage>& page, int32_t step);
    void drawAnno(const std::shared_ptr<VLAnnoBase>& anno, const std::shared_ptr<VLDocPage>& page) override;
    void goToAnimationStep(int32_t step) override;
    void clearLastPageAndAnno() override;
    bool memoryWarning() const override { return m_memoryWarning; }
    void setMemoryWarning(bool warning) override;
    std::shared_ptr<VLDocPage> page() const;

    // ---- Page view -------------------------------------------------------------------------
    // A page object other than the one shown (identity) is laid out and scrolled to.
    void checkDrawingViewPage(const std::shared_ptr<VLDocPage>& page);
    // Lays the shown `page` out again when its size is not the one of its
    // last layout (a size that came with the page's data); true when it did.
    bool relayoutForPageSize(const std::shared_ptr<VLDocPage>& page);
    void setupDrawingView();
    void cleanDrawingView();
    void resetContentViewByScale();
    MyContentView* pageContentView() const { return m_pageContentView; }
    MyPageDrawingView* pageDrawingView() const { return m_pageDrawingView; }
    MyAnnoDrawingView* annoDrawingView() const;
    qint64 selectTag() const;

    // ---- Geometry ---------------------------------------------------------------------------
    // The frame in the parent's terms (y up inside a non-flipped parent),
    // fractions kept; the widget takes the whole pixels its edges round to.
    QRectF frameRect() const { return m_frameRect; }
    // Each lays the page out in the new frame.
    void setFrame(const QRectF& frame);
    void setFrameSize(const QSizeF& size);
    QRectF bounds() const { return QRectF(0, 0, width(), height()); }
    // The bounds the scale modes lay out in and the scrollers measure the
    // content against: (0, 0, the frame's size), fractions kept. A resize
    // from outside (a layout, the window manager) makes the widget's new
    // size the frame's.
    QRectF layoutBounds() const { return QRectF(QPointF(0, 0), m_frameRect.size()); }
    void viewWillStartLiveResize();
    // Lays out once more 0.1 s later.
    void viewDidEndLiveResize();
    // Scrolls the content so that the point (content coordinates, origin
    // bottom left) lies at the visible area's origin; held within range.
    void scrollPoint(QPointF point);
    bool scrollRectToVisible(const QRectF& rect);
    // The visible area's origin in content coordinates.
    QPointF visibleOrigin() const { return m_visibleOrigin; }
    // The scrollers over the bottom and right edges: shown only while the
    // content is wider, or taller, than the layout bounds.
    QScrollBar* horizontalScroller() const { return m_horizontalBar; }
    QScrollBar* verticalScroller() const { return m_verticalBar; }
    void contentViewLayoutAllSubviews(MyContentView*, const QRectF&) override {}

    // ---- Mouse tracking for the annotation tools -----------------------------
    void changeAnnotionStatusSelectTag();
    // The tracked rectangle (the bounds when it was made), none without one.
    std::optional<QRectF> trackingArea() const { return m_trackingArea; }
    bool hitMouseInView() const;

    // ---- Scale modes --------------------------------------------------------------------
    // The saved mode, 10 when absent, unreadable or outside 1 to 12.
    static qint64 savedScaleMode();
    void installNotification();
    void uninstallNotification();
    void resetContentViewBySavedScaleMode(bool isChangeNew, bool slidePage = false);
    void resetContentViewByScaleMode(qint64 mode, bool isChangeNew, bool slidePage);
    void resetContentViewByScaleValue(double scale, bool isChangeNew, bool slidePage);
    void docSelectorCellDidScaleToPageOfDocStep();
    qint64 scaleModeTag() const { return m_scaleModeTag; }

    // Property slots.
    double broderSpace() const { return m_broderSpace; }
    double lastScale() const { return m_lastScale; }
    double beforeScale() const { return m_beforeScale; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Sets the widget's geometry from the frame and remembers its size.
    void applyFrame();
    void placeContent();
    void updateScrollRanges();
    void placeScrollBars();

    bool m_memoryWarning = false;
    bool m_fullMode = false;
    bool m_zoomEnabled = false;
    quint64 m_limitTextureCount = 0;
    qint64 m_scaleModeTag = 0;
    QPointer<MyContentView> m_pageContentView;
    QPointer<MyPageDrawingView> m_pageDrawingView;
    double m_broderSpace = 10.0;
    double m_lastScale = 1.0;
    double m_beforeScale = 1.0;
    // The page size the last layout was made for.
    QSizeF m_laidOutPageSize;
    std::optional<QRectF> m_trackingArea;
    QRectF m_frameRect;
    // The widget size placed for m_frameRect; any other size came from outside.
    QSize m_placedSize;
    bool m_applyingFrame = false;
    QPointF m_visibleOrigin;  // content coordinates, from the bottom left
    bool m_placing = false;
    QScrollBar* m_horizontalBar = nullptr;  // over the bottom edge
    QScrollBar* m_verticalBar = nullptr;    // over the right edge
    QObject m_observers;                    // ties the notification observers to the view
};
