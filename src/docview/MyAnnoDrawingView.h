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
// The editing extension (the local annotation tools) builds on the state
// kept here: selectTag, the local pen settings, the gesture points, the
// initiative tool, the tools map and editPage.
//
// Main thread.

#include "document/VLColor.h"
#include "document/VLPagePoint.h"
#include "docview/VLAnnoPointView.h"
#include "ui/QNFrameWidget.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <memory>
#include <optional>

class DrawingLineTool;
class DrawingPenTools;
class VexDrawingTool;
class VLAnnoBase;
class VLAnnoFreePen;
class VLAnnoLine;
class VLAnnoPoint;
class VLDocPage;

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

    // Hooks of the editing extension; nothing here.
    virtual void installNotification() {}
    virtual void uninstallNotification() {}
    virtual void changeDocPage() {}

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
};
