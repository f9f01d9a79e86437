#pragma once
// The annotation overlay: a transparent view over the page image that shows
// every annotation of the page on display. Each committed annotation is
// drawn once into the cache image (premultiplied, the overlay's bounds
// size); a repaint copies that image and draws at most two live tools on
// top: `currentTool` (being committed) and `initiativeTool` (my drawing in
// progress). The tools map keeps, per annotation key (the decimal annoID),
// the tool built for it, for redraws and hit tests. The remote pointer and
// the pen tips of remote strokes are child views.
//
// Unflipped: origin bottom left, y up. Records hold page coordinates and are
// mapped with VLPagePoint and `scale`. Records come from other participants
// and are drawn defensively: a record whose type and class disagree, or
// whose geometry is not finite, draws nothing.
//
// The editing extension (MyAnnoDrawingViewTools.cpp, ...Shapes.cpp,
// ...Freehand.cpp, ...Text.cpp, ...Removal.cpp) is the local user's
// annotation tools: the tool the annotation toolbar chose (selectTag), the
// pen settings the pen pop-over saved (read at each press), the mouse
// dispatch by tool, the cursor, and the requests to the document manager.
// Whatever the manager accepts goes into the page record at once; a refusal
// changes nothing. The overlay makes no role test of its own.
//
// Main thread.

#include "document/VLColor.h"
#include "document/VLPagePoint.h"
#include "docview/VLAnnoPointView.h"
#include "ui/MyTextView.h"
#include "ui/QNFrameWidget.h"

#include "platform/Clock.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QVector>
#include <memory>
#include <optional>

class DrawingLineTool;
class DrawingPenTools;
class VexDrawingTool;
class VLAnnoBase;
class VLAnnoFreePen;
class VLAnnoFreePenEx;
class VLAnnoLine;
class VLAnnoPoint;
class VLAnnoPointEx;
class VLAnnoRect;
class VLAnnoText;
class VLDocPage;
class VLHitAnnoDelegate;

class MyAnnoDrawingView : public QNFrameWidget, public VLPagePointView {
    Q_OBJECT

public:
    using Tool = std::shared_ptr<VexDrawingTool>;
    using ToolsMap = QHash<QString, Tool>;
    using Page = std::shared_ptr<VLDocPage>;
    using Anno = std::shared_ptr<VLAnnoBase>;

    // The rebuild after a live resize waits this long for the final size.
    static constexpr int kLiveResizeRebuildDelayMs = 10;
    // The cache image's largest size in pixels (256 MiB).
    static constexpr double kMaxCachePixels = 64.0 * 1024 * 1024;

    explicit MyAnnoDrawingView(const QRectF& frame, QWidget* parent = nullptr);
    ~MyAnnoDrawingView() override;

    bool isFlipped() const override { return false; }
    double frameHeight() const override { return frame().height(); }
    double boundsHeight() const override { return bounds().height(); }

    double scale() const { return m_scale; }
    void setScale(double value) { m_scale = value; }
    double offsetX() const { return m_offsetX; }
    void setOffsetX(double value) { m_offsetX = value; }
    double offsetY() const { return m_offsetY; }
    void setOffsetY(double value) { m_offsetY = value; }
    Page docPage() const { return m_docPage; }
    // Stores the page when it differs, then the changeDocPage hook.
    void setDocPage(const Page& page);
    const QImage& cacheImage() const { return m_cacheImage; }
    Tool currentTool() const { return m_currentTool; }
    void setCurrentTool(const Tool& tool) { m_currentTool = tool; }
    Tool initiativeTool() const { return m_initiativeTool; }
    void setInitiativeTool(const Tool& tool) { m_initiativeTool = tool; }
    ToolsMap& toolsMap() { return m_toolsMap; }
    const ToolsMap& toolsMap() const { return m_toolsMap; }
    VLAnnoPointView* pointerView() const { return m_pointerView; }
    bool hasPointerImage() const { return m_hasPointerImage; }
    void setHasPointerImage(bool value) { m_hasPointerImage = value; }

    // State of the local tools (the editing extension).
    qint64 selectTag() const { return m_selectTag; }
    void setSelectTag(qint64 tag) { m_selectTag = tag; }
    Page editPage() const { return m_editPage; }
    void setEditPage(const Page& page) { m_editPage = page; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double value) { m_fontSize = value; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& value) { m_fontColor = value; }
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double value) { m_lineWidth = value; }
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor& value) { m_lineColor = value; }
    QPointF currentPoint() const { return m_currentPoint; }
    void setCurrentPoint(QPointF value) { m_currentPoint = value; }
    QPointF previousPoint() const { return m_previousPoint; }
    void setPreviousPoint(QPointF value) { m_previousPoint = value; }
    QPointF lastPoint() const { return m_lastPoint; }
    void setLastPoint(QPointF value) { m_lastPoint = value; }
    bool isDrag() const { return m_isDrag; }
    void setIsDrag(bool value) { m_isDrag = value; }
    bool isClean() const { return m_isClean; }
    void setIsClean(bool value) { m_isClean = value; }
    bool enableDraw() const { return m_enableDraw; }
    void setEnableDraw(bool value) { m_enableDraw = value; }
    qint64 annoNumber() const { return m_annoNumber; }
    void setAnnoNumber(qint64 value) { m_annoNumber = value; }

    // ---- Editing: tools and their settings (MyAnnoDrawingViewTools.cpp) ----

    // The tool tags, the same as the annotation toolbar's button tags.
    enum : qint64 {
        kToolNone = -1,
        kToolPointer = 1,
        kToolPen = 2,
        kToolHighlighter = 3,
        kToolLine = 4,
        kToolRect = 5,
        kToolUndo = 6,
        kToolEraser = 7,
        kToolClear = 8,
        kToolText = 9,
    };
    // My laser pointer is sent at most this often (the last position of a
    // burst follows when the interval is over), and only when it moved.
    static constexpr int kPointerIntervalMs = 50;
    // The pen, highlighter and eraser work this far left of and below the
    // mouse, where the pen cursor's tip is.
    static constexpr double kFreehandShift = 12.0;
    // Widths and text sizes sent lie in 1 to 255; a saved 0 (or nothing)
    // takes the overlay's own value.
    static constexpr qint64 kMaxLineSize = 255;

    // The eight subscriptions: the leave and the join (both reset the tool),
    // the toolbar's tool choice and the pen pop-over's four.
    void installNotification();
    void uninstallNotification();
    // The tool and its state survive a page change; editPage follows at the
    // next press. The page shown takes the overlay as its hit delegate.
    void changeDocPage();

    // The toolbar's notification object: {"itemView": the button (a
    // QNBaseButton, whose tag and state are read), "itemID", "toolbarView"}.
    void toolBarAnnoViewItemSelectState(const QVariantMap& object);
    void leaveBroadcastClearMySelf() { resetDrawingEditView(); }
    void receiveBroadcastJoinSuccess() { resetDrawingEditView(); }
    void penSelectViewDidMouseExited() { fixMousePointEnter(); }
    // A new width is read at the next press.
    void penSelectViewlineItemPressed() {}
    // Text colour and size reach an open text box at once ("selectForTag" 9).
    void penSelectViewColorItemPressed(const QVariantMap& object);
    void penSelectViewMenuItemSelector(const QVariantMap& object);

    // Drawing on (tag other than -1) or off, then changeAnnotionStatus.
    void testDrawingEditView(qint64 tag);
    void resetDrawingEditView() { testDrawingEditView(kToolNone); }
    // Switches the tool: withdraws the pointers, closes an open text box
    // without sending it, sets the cursor and the tracking, and (for a tool)
    // posts "MyAnnoDrawingView:changeAnnotionStatus:" through the event
    // dispatch's delegate queue, after this call has returned.
    void changeAnnotionStatus(qint64 tag);
    // A new preview tool for tags 2 to 5, none otherwise.
    Tool drawingToolWithCurrentSettings() const;
    // "scale", "change" or "remove": the overlay after such a change.
    void resetAnnotionsStatus(const QString& reason);
    // The tracked rectangle (the bounds when the tool was chosen) of tags 1
    // to 5 and 7; none for the others.
    std::optional<QRectF> trackingArea() const { return m_trackingArea; }

    // The saved settings, read at each use. Null for an empty key or none saved.
    static QVariant userDefaults(const QString& key);
    static qint64 integerUserDefaults(const QString& key);
    static double doubleUserDefaults(const QString& key);
    static qint64 longLongUserDefaults(const QString& key);
    // R + G x 256 + B x 65536, opaque.
    static QColor getRGBColor(qint32 colour);
    // Never invalid: nothing saved gives black.
    static QColor colorUserDefaults(const QString& key);
    // The width or size a record carries: the saved value held within 1 to
    // 255, or, for a saved value of 0 or below, the fallback cut to a whole
    // number (held likewise).
    static quint8 savedLineSize(const QString& key, double fallback);

    // The tool's cursor over the overlay: the arrow without a tool, the
    // I-beam for text, a 32 x 32 image with its hot spot at (16, 16) for the
    // others.
    void resetCursorRects();
    // Puts the tool's cursor back when the mouse is over the overlay.
    void fixMousePointEnter();
    bool hitMouseInView() const;
    // The event's position in the overlay's coordinates (y up).
    QPointF convertViewPoint(const QMouseEvent* event) const;
    // True once the laser pointer switched on mouse-moved events; they stay on.
    bool acceptsMouseMovedEvents() const { return m_acceptsMouseMoved; }

    // The mouse dispatch by tool.
    void mouseDown(QMouseEvent* event) override;
    void mouseDragged(QMouseEvent* event) override;
    void mouseUp(QMouseEvent* event) override;
    void mouseMoved(QMouseEvent* event) override;
    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    // The preview tool of a press with tags 2 to 5, at the floored point.
    void annoToolOnMouseDown(QMouseEvent* event);

    // The document manager's requests for one record: false (or -1) when
    // the record, its document or its id is missing or the manager refused.
    bool removeAnnotation(const Anno& anno, quint64 docID, quint64 pageID);
    qint64 addAnnotation(const Anno& anno, quint64 docID, quint64 pageID);

    // ---- Editing: lines and rectangles (MyAnnoDrawingViewShapes.cpp) -------

    void annoLineOnMouseDown(QMouseEvent* event);
    void annoLineOnMouseDragged(QMouseEvent* event);
    void annoLineOnMouseUp(QMouseEvent* event);
    void annoRectOnMouseDown(QMouseEvent* event);
    void annoRectOnMouseDragged(QMouseEvent* event);
    void annoRectOnMouseUp(QMouseEvent* event);
    // The rectangle with the two points as opposite corners.
    static QRectF getRectangleRect(QPointF start, QPointF end);
    std::shared_ptr<VLAnnoLine> annoLine() const { return m_annoLine; }
    std::shared_ptr<VLAnnoRect> annoRect() const { return m_annoRect; }

    // ---- Editing: laser pointer, pen and highlighter (...Freehand.cpp) -----

    void annoPointOnMouseMoved(QMouseEvent* event);
    void annoPenOnMouseDown(QMouseEvent* event);
    void annoPenOnMouseDragged(QMouseEvent* event);
    void annoPenOnMouseUp(QMouseEvent* event);
    void annoLightOnMouseDown(QMouseEvent* event);
    void annoLightOnMouseDragged(QMouseEvent* event);
    void annoLightOnMouseUp(QMouseEvent* event);
    // One step of the stroke ("begin", "add", "end" or "full") with its
    // points (page coordinates), from the stroke template. A stroke whose
    // begin was refused sends nothing more.
    void annoPenStepTypeStatus(const QString& status, const QVector<QPointF>& points);
    std::shared_ptr<VLAnnoFreePenEx> annoFreePenEx() const { return m_annoFreePenEx; }

    // ---- Editing: text (MyAnnoDrawingViewText.cpp) --------------------------

    // Opens a text box at the click, or commits the open box's text.
    void annoTextOnMouseDown(QMouseEvent* event);
    // The text's width in the system font of fontSize, plus 10.
    double currentTextWidth(const QString& text) const;
    // The height of the open box's laid-out text (the argument is unused).
    double currentTextHeight(const QString& text) const;
    // The overlay's font size and colour over the open box's text.
    void selectTextColor();
    void selectTextFont() { selectTextColor(); }
    MyTextView* inputView() const { return m_inputView; }
    std::shared_ptr<VLAnnoText> annoText() const { return m_annoText; }

    // ---- Editing: eraser, undo, clear (MyAnnoDrawingViewRemoval.cpp) --------

    void annoEraserOnMouseDown(QMouseEvent* event);
    // The topmost annotation of editPage under the point, or null.
    Anno hitAnnoByViewPoint(QPointF viewPoint, QPointF pagePoint);
    // The hit test a page may ask before its own (as its VLHitAnnoDelegate):
    // decided for my drawn freehand strokes, from their drawn path.
    bool hitTestAnno(const Anno& anno, QPointF viewPoint, QPointF pagePoint, bool* hit);
    // What a page holds as its hit delegate (weakly): forwards to this
    // overlay while it lives.
    std::shared_ptr<VLHitAnnoDelegate> hitDelegate() const { return m_hitDelegate; }
    // Undo: the page's last annotation, whoever drew it.
    void removeCurrentLastAnnotation();
    // Clear: one request for the host, else one per annotation, newest first.
    void removeCurrentAllAnnotation();
    // The pointer records (types 1 and 9): mine, and all of the page.
    void removeCurrentPointerAnnotation();
    void removeReceivePointerAnnotation();
    void removeAllPointerAnnotations();

    void viewWillStartLiveResize() {}
    // The rebuild runs once, 0.01 s later (default mode), at the final size.
    void viewDidEndLiveResize();

    // The repaint: nothing for a hidden overlay or empty bounds; otherwise
    // the cache image over the bounds, the live tools and the grey 208
    // border, on no background of its own.
    void drawRect(QPainter& painter, const QRectF& dirty) override;

    void resetDrawCacheImage();
    // Draws currentTool into the cache image (when it is above 1 x 1) and
    // empties currentTool.
    void updateDrawCacheImage();
    // Rebuilds the cache and the tools from the page's records.
    void resetDrawDocPageAnnotions();
    // Redraws the cache from the stored tools.
    void resetDrawToolsAllAnnotation();
    // Empties the overlay; the page records stay.
    void resetDrawRemoveAllAnnotation();

    // The first direct child with that identifier (objectName), or null.
    QWidget* viewWithIdentifier(const QString& identifier) const;
    void removePointerView();
    // Removes the pen tips of the shown page's freehand records.
    void removeFreePenView();

    // Draws every record of the page (the step concerns the image only).
    void drawPage(const Page& page, int32_t step = 0);
    void drawAnno(const Anno& anno, const Page& page);
    void drawSomeSpecialAnnos(const Anno& anno);
    // One record, by type (received, rebuilt or my own).
    void drawWithAnno(const Anno& anno);
    // The path of a freehand record into a configured tool, stored under the
    // record's key; not committed.
    void drawFreePenAnno(const std::shared_ptr<VLAnnoFreePen>& anno, const std::shared_ptr<DrawingPenTools>& tool,
                         QPointF startPoint = QPointF());

    // Sample pointer records on docPage.
    std::shared_ptr<VLAnnoPoint> testAnnoPoint() const;
    std::shared_ptr<VLAnnoPoint> testAnnoPointEx() const;
    std::shared_ptr<VLAnnoPoint> testAnnoPointEx2() const;

    // A page point in view points of this overlay.
    QPointF viewPointFromPagePoint(QPointF pagePoint) const;

private:
    void drawWithAnnoNull(const Anno&) {}
    void drawWithAnnoPoint(const Anno& anno);
    void drawWithAnnoPointEx(const Anno& anno) { drawWithAnnoPoint(anno); }
    void drawWithAnnoFreePen(const Anno& anno);
    void drawWithAnnoCleaner(const Anno& anno);
    void drawWithAnnoText(const Anno& anno);
    void drawWithAnnoCircle(const Anno& anno);
    void drawWithAnnoRect(const Anno& anno);
    void drawWithAnnoLine(const Anno& anno);
    void drawWithAnnoLineEx(const Anno& anno);
    void drawWithAnnoFreePenEx(const Anno& anno);
    template <class Record, class Tool>
    void drawWithAnnoShape(const Anno& anno);
    void drawLine(const VLAnnoLine& line, const std::shared_ptr<DrawingLineTool>& tool);
    void setUpTool(VexDrawingTool& tool, const std::optional<VLColor>& colour, quint8 lineSize) const;
    void placePenTip(QWidget* tip, QPointF point, bool mine) const;
    void newBlankCacheImage();

    // Editing helpers.
    static std::shared_ptr<VLHitAnnoDelegate> makeHitDelegate(MyAnnoDrawingView* overlay);
    void postToolChange(qint64 tag);
    void closeInputView();
    QPointF flooredPoint(const QMouseEvent* event) const;
    QPointF freehandPoint(const QMouseEvent* event) const;
    QPointF pagePointOf(QPointF viewPoint) const;
    template <class Record>
    void shapeOnMouseDown(std::shared_ptr<Record>& slot, qint64 type, const char* sizeKey, const char* colourKey);
    template <class Record>
    void shapeOnMouseUp(std::shared_ptr<Record>& slot);
    void freehandOnMouseDown(QMouseEvent* event, const char* sizeKey, const char* colourKey);
    void freehandOnMouseDragged(QMouseEvent* event);
    void freehandOnMouseUp(QMouseEvent* event);
    void sendPointer(QPointF pagePoint);
    void sendPendingPointer();
    void removePointerRecords(bool mineOnly);
    void insertMine(const Anno& anno, const Page& page);
    void openTextBox(QPointF click);
    void commitTextBox();

    QPointF m_currentPoint;
    QPointF m_previousPoint;
    bool m_hasPointerImage = false;
    bool m_isDrag = false;
    bool m_isClean = false;
    bool m_enableDraw = false;
    double m_scale = 1.0;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    QImage m_cacheImage;
    double m_cacheScale = 1.0;  // cache pixels per view point
    Page m_docPage;
    double m_fontSize = 13.0;
    QColor m_fontColor = Qt::blue;
    double m_lineWidth = 3.0;
    QColor m_lineColor = Qt::black;
    QPointer<VLAnnoPointView> m_pointerView;
    Tool m_currentTool;
    Tool m_initiativeTool;
    ToolsMap m_toolsMap;
    qint64 m_selectTag = -1;
    Page m_editPage;
    qint64 m_annoNumber = 0;
    QPointF m_lastPoint;

    std::optional<QRectF> m_trackingArea;
    bool m_acceptsMouseMoved = false;
    QObject m_observers;  // ties the notification observers to the overlay
    std::shared_ptr<VLAnnoLine> m_annoLine;
    std::shared_ptr<VLAnnoRect> m_annoRect;
    std::shared_ptr<VLAnnoFreePenEx> m_annoFreePenEx;
    bool m_strokeRefused = false;  // the stroke's begin was refused
    QPointer<MyTextView> m_inputView;
    // The open box's frame as placed (overlay terms, y up, not rounded) and
    // the widget's size then: the widget itself sits on whole pixels.
    QRectF m_inputFrame;
    QSize m_inputPlacedSize;
    std::shared_ptr<VLAnnoText> m_annoText;
    Page m_textPage;  // the page the open box writes on
    std::shared_ptr<VLHitAnnoDelegate> m_hitDelegate;
    // The laser pointer's pacing: the last page point sent and when, and
    // the newest point waiting for the interval to end.
    std::optional<QPointF> m_pointerSent;
    quint64 m_pointerSentDoc = 0;
    quint64 m_pointerSentPage = 0;
    qint64 m_pointerSentAt = 0;
    std::optional<QPointF> m_pointerPending;
    nk::ClockTimer m_pointerTimer;
};
