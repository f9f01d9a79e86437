// The overlay's drawing of one annotation record: each type becomes a tool
// committed into the cache (and kept in the tools map), a move of the
// pointer view, or a pen tip following a stroke that arrives in steps.

#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "docview/VLAnnoPointView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "platform/Log.h"
#include "platform/QNCheckFloat.h"
#include "util/NSContorlUtility.h"

#include <cmath>
#include <limits>

namespace {

// Turns one record at a time into pixels or into a child view. drawWithAnno picks a handler by
// type; the handler casts the record to its class, maps its page coordinates to the view and, for
// most drawable types, leaves a configured tool in m_currentTool. Back in drawWithAnno,
// updateDrawCacheImage paints that tool into the cache and empties the slot, so a handler must set
// m_currentTool last and not commit it itself. Pointer records bypass the cache and move one
// shared child view. The steps of a stroke find their common pen tip by its object name, the
// annotation key.
constexpr double kTipSide = 32.0;

// Carries `tool` through `points` (page coordinates) as one stroke from
// `previous`: the first point starts it, each later one extends it; `each`
// sees every point in view coordinates before the tool does.
template <class Map, class Each>
void strokeThrough(DrawingPenTools& tool, const QVector<QPointF>& points, QPointF previous, Map map, Each each) {
    // Points a, b, c become setInitialPoint(a), moveFromPoint(a, b), moveFromPoint(b, c). The
    // first pass overwrites `previous`, so the value the caller passed never reaches the tool.
    // With no points neither the tool nor `each` is called.
    bool first = true;
    for (const QPointF& point : points) {
        const QPointF p = map(point);
        each(p);
        if (first) {
            tool.setInitialPoint(p);
            first = false;
        } else {
            tool.moveFromPoint(previous, p);
        }
        previous = p;
    }
}

// Page coordinates cut toward zero to whole 32-bit numbers; a coordinate that
// is not a number counts as 0 and one beyond the range is held at its end.
int32_t pageCoordinate(double value) {
    // Tested first because each comparison with NaN is false: it would pass both range checks
    // below and reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double cut = std::trunc(value);
    // The range is checked before the cast, since converting an out-of-range double to int32_t is
    // undefined. Infinities survive trunc and end here too. For example -3.7 gives -3 and 3e9
    // gives 2147483647.
    if (cut <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (cut >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return int32_t(cut);
}

QColor toQColor(const std::optional<VLColor>& colour) {
    // A record without a colour yields an invalid QColor, not black.
    if (!colour) return QColor();
    return QColor::fromRgbF(float(colour->red), float(colour->green), float(colour->blue), float(colour->alpha));
}

// A record's class must be the one its type names: another participant's
// record with a type of one kind and the fields of another draws nothing.
template <class Record>
std::shared_ptr<Record> as(const MyAnnoDrawingView::Anno& anno) {
    // Null on a mismatch, so callers must test the result. A subclass passes: as<VLAnnoPoint> also
    // accepts a VLAnnoPointEx, which lets one handler serve both pointer types.
    return std::dynamic_pointer_cast<Record>(anno);
}

}  // namespace

QPointF MyAnnoDrawingView::viewPointFromPagePoint(QPointF pagePoint) const {
    // The fraction is dropped before the scale is applied, so page x 10.2 and 10.9 land on the
    // same view point at every zoom.
    const tagPOINT page{pageCoordinate(pagePoint.x()), pageCoordinate(pagePoint.y())};
    return VLPagePoint::getCurrentPointFromPagePoint(page, this, float(m_scale));
}

void MyAnnoDrawingView::drawWithAnno(const Anno& anno) {
    if (!anno) return;
    const auto type = int32_t(anno->type());
    switch (type) {
    case VLAnnoBase::kTypeNone: drawWithAnnoNull(anno); break;
    case VLAnnoBase::kTypePoint: drawWithAnnoPoint(anno); break;
    case VLAnnoBase::kTypeFreePen: drawWithAnnoFreePen(anno); break;
    case VLAnnoBase::kTypeCleaner: drawWithAnnoCleaner(anno); break;
    case VLAnnoBase::kTypeText: drawWithAnnoText(anno); break;
    case VLAnnoBase::kTypeCircle: drawWithAnnoCircle(anno); break;
    case VLAnnoBase::kTypeRect: drawWithAnnoRect(anno); break;
    case VLAnnoBase::kTypeLine: drawWithAnnoLine(anno); break;
    case VLAnnoBase::kTypeLineEx: drawWithAnnoLineEx(anno); break;
    case VLAnnoBase::kTypePointEx: drawWithAnnoPointEx(anno); break;
    case VLAnnoBase::kTypeFreePenEx: drawWithAnnoFreePenEx(anno); break;
    default: break;
    }
    // A tool without a usable view size gets the overlay's bounds; this has to come before the
    // commit below, which empties m_currentTool.
    if (m_currentTool) {
        const QSizeF size = m_currentTool->viewSize();
        if (size.width() < 1.0 || size.height() < 1.0) m_currentTool->setViewSize(bounds().size());
    }
    // Pointer handlers build no tool, so there is nothing of theirs to commit, and a stream of
    // pointer moves costs no cache drawing.
    if (type != VLAnnoBase::kTypePoint && type != VLAnnoBase::kTypePointEx) updateDrawCacheImage();
}

void MyAnnoDrawingView::setUpTool(VexDrawingTool& tool, const std::optional<VLColor>& colour, quint8 lineSize) const {
    tool.setScale(m_scale);
    tool.setOffsetX(m_offsetX);
    tool.setOffsetY(m_offsetY);
    tool.setLineColor(toQColor(colour));
    // Record widths are in page units: a line size of 3 at scale 2 is drawn 6 view points wide.
    tool.setLineWidth(lineSize * m_scale);
}

// ---- Pointer ------------------------------------------------------------------------

void MyAnnoDrawingView::drawWithAnnoPoint(const Anno& anno) {
    const auto point = as<VLAnnoPoint>(anno);
    if (!point) return;
    const QPointF p = viewPointFromPagePoint(point->point());
    // One view serves the pointer records of all participants. It is created at the first record
    // as a child of the overlay, and again after a deletion, because the QPointer then reads null.
    if (!m_pointerView) {
        m_pointerView = new VLAnnoPointView(QRectF(0, 0, kTipSide, kTipSide), this);
        m_hasPointerImage = true;
    }
    // Follows the zoom in both directions, in whole points: 40 at scale 1.25, 16 at scale 0.5.
    const double side = std::floor(kTipSide * m_scale);
    m_pointerView->setFrameSize(QSizeF(side, side));
    // My own pointer shows as my cursor; another's shows on every record,
    // also after one of mine hid the view.
    m_pointerView->setVisible(!anno->isOwnerAnnotation());
    // Pen tips are sibling views that raise themselves as they move, so the pointer has to be
    // raised again at each record to stay on top.
    m_pointerView->raise();
    m_pointerView->movePoint(p);
}

// ---- Freehand --------------------------------------------------------------------------

void MyAnnoDrawingView::drawFreePenAnno(const std::shared_ptr<VLAnnoFreePen>& anno,
                                        const std::shared_ptr<DrawingPenTools>& tool, QPointF startPoint) {
    if (!anno || !tool) return;
    strokeThrough(
        *tool, anno->points(), startPoint, [this](QPointF point) { return viewPointFromPagePoint(point); },
        [](QPointF) {});
    // Replaces a tool already stored under this key, so drawing the record again leaves one entry.
    // A record without points is stored as well.
    m_toolsMap.insert(VLDocPage::annotationKey(anno->annoID()), tool);
}

void MyAnnoDrawingView::drawWithAnnoFreePen(const Anno& anno) {
    const auto pen = as<VLAnnoFreePen>(anno);
    if (!pen) return;
    auto tool = std::make_shared<DrawingPenTools>();
    setUpTool(*tool, pen->lineColor(), pen->lineSize());
    tool->setLineAlpha(pen->isHighlight() ? 0.5 : 1.0);
    drawFreePenAnno(pen, tool, QPointF(0, 0));
    // drawFreePenAnno only fills and stores the tool; this hands it to drawWithAnno for the
    // commit.
    m_currentTool = tool;
}

void MyAnnoDrawingView::placePenTip(QWidget* tipView, QPointF point, bool mine) const {
    // The caller looks the widget up by object name alone, so null or a child of another class is
    // turned away here.
    auto* tip = qobject_cast<VLFreePenView*>(tipView);
    if (!tip) return;
    // std::max(NaN, 1.0) would return NaN, hence the separate test. The tip grows with the zoom
    // but never shrinks below 32: scale 0.5 gives 32, scale 1.5 gives 48.
    const double scale = std::isnan(m_scale) ? 1.0 : std::max(m_scale, 1.0);
    const double side = std::floor(kTipSide * scale);
    // Runs for each point of a stroke, so the frame is set only when the zoom has changed the
    // size.
    if (tip->frame().size() != QSizeF(side, side)) tip->setFrameSize(QSizeF(side, side));
    tip->setVisible(!mine);
    tip->raise();
    tip->endPoint(point);
}

void MyAnnoDrawingView::drawWithAnnoFreePenEx(const Anno& anno) {
    const auto pen = as<VLAnnoFreePenEx>(anno);
    if (!pen) return;
    auto tool = std::make_shared<DrawingPenTools>();
    setUpTool(*tool, pen->lineColor(), pen->lineSize());
    tool->setLineAlpha(pen->isHighlight() ? 0.5 : 1.0);
    const QVector<QPointF> points = pen->points();
    // Steps of one stroke carry the same annoID, so this key leads each later step to the tip its
    // begin step created.
    const QString key = VLDocPage::annotationKey(pen->annoID());
    const bool mine = pen->isOwnerAnnotation();
    if (pen->stepType() == VLAnnoFreePenEx::kStepBegin) {
        QWidget* tip = viewWithIdentifier(key);
        // A repeated begin reuses the tip; a second child of the same name would outlive the end
        // step, which deletes just one.
        if (!tip) {
            auto* view = new VLFreePenView(QRectF(0, 0, kTipSide, kTipSide), this);
            view->setObjectName(key);
            view->setAnnoIsHighlight(pen->isHighlight());
            tip = view;
        }
        // A begin step without points parks the tip at the page origin until a later step moves
        // it.
        placePenTip(tip, viewPointFromPagePoint(points.isEmpty() ? QPointF(0, 0) : points.first()), mine);
    }
    strokeThrough(
        *tool, points, QPointF(0, 0), [this](QPointF point) { return viewPointFromPagePoint(point); },
        [&](QPointF p) {
            // No tip exists for a full step, or when the begin step was not drawn here; the stroke
            // is then drawn without one.
            if (QWidget* tip = viewWithIdentifier(key)) placePenTip(tip, p, mine);
        });
    // Only after the points are drawn, since they still move the tip. Deleting null does nothing,
    // so an end step without a tip is fine.
    if (pen->stepType() == VLAnnoFreePenEx::kStepEnd) delete viewWithIdentifier(key);
    m_currentTool = tool;
}

// ---- Removal ------------------------------------------------------------------------

void MyAnnoDrawingView::drawWithAnnoCleaner(const Anno& anno) {
    const auto cleaner = as<VLAnnoCleaner>(anno);
    if (!cleaner) return;
    // Only logs: the cache, the tools map and m_currentTool are left as they were.
    nk::log::write(QStringLiteral("VLAnnoCleaner removedAnnoID: %1").arg(cleaner->removedAnnoID()));
}

// ---- Shapes and text ----------------------------------------------------------------

// The page rectangle's top-left corner mapped, its size scaled: the same box
// from its lower-left corner in the unflipped view.
template <class Record, class Tool>
void MyAnnoDrawingView::drawWithAnnoShape(const Anno& anno) {
    const auto shape = as<Record>(anno);
    // Rejected before anything is stored, so a bad rectangle leaves neither a tool in the map nor
    // a new m_currentTool.
    if (!shape || QNCheckFloat::errorRect(shape->rect())) return;
    const QRectF r = shape->rect();
    const QPointF p = viewPointFromPagePoint(r.topLeft());
    auto tool = std::make_shared<Tool>();
    setUpTool(*tool, shape->lineColor(), shape->lineSize());
    // The mapped corner is the top edge, and y grows upward here, so the scaled height is
    // subtracted. With p.y 300, height 40 and scale 2 the box runs from y 220 up to 300.
    tool->setRectangle(QRectF(p.x(), p.y() - r.height() * m_scale, r.width() * m_scale, r.height() * m_scale));
    m_toolsMap.insert(VLDocPage::annotationKey(anno->annoID()), tool);
    m_currentTool = tool;
}

void MyAnnoDrawingView::drawWithAnnoRect(const Anno& anno) { drawWithAnnoShape<VLAnnoRect, DrawingRectangleTool>(anno); }

void MyAnnoDrawingView::drawWithAnnoCircle(const Anno& anno) { drawWithAnnoShape<VLAnnoCircle, DrawingCircleTool>(anno); }

void MyAnnoDrawingView::drawWithAnnoText(const Anno& anno) {
    const auto text = as<VLAnnoText>(anno);
    if (!text || QNCheckFloat::errorRect(text->rect())) return;
    const QRectF r = text->rect();
    const QPointF p = viewPointFromPagePoint(r.topLeft());
    auto tool = std::make_shared<DrawingWordTool>();
    tool->setScale(m_scale);
    tool->setOffsetX(m_offsetX);
    tool->setOffsetY(m_offsetY);
    // The font at page size: the tool scales the rendered text.
    tool->setFont(NSContorlUtility::systemFont(text->fontSize() * 1.1));
    tool->setDrawStr(text->text());
    // The width is stretched by the same 1.1 as the font, so the larger glyphs keep their room;
    // the height is not. A 100 x 20 box at scale 2 becomes 220 x 40.
    tool->setDrawRect(QRectF(p.x(), p.y() - r.height() * m_scale, r.width() * m_scale * 1.1, r.height() * m_scale));
    // The word tool takes its text colour through the line colour.
    tool->setLineColor(toQColor(text->textColor()));
    m_toolsMap.insert(VLDocPage::annotationKey(anno->annoID()), tool);
    m_currentTool = tool;
}

// ---- Lines --------------------------------------------------------------------------------

void MyAnnoDrawingView::drawWithAnnoLine(const Anno& anno) {
    // A VLAnnoLineEx record sent with the plain line type passes this cast too and is drawn
    // without its line type.
    if (const auto line = as<VLAnnoLine>(anno)) drawLine(*line, std::make_shared<DrawingLineTool>());
}

void MyAnnoDrawingView::drawWithAnnoLineEx(const Anno& anno) {
    const auto line = as<VLAnnoLineEx>(anno);
    if (!line) return;
    auto tool = std::make_shared<DrawingLineExTool>();
    tool->setLineType(line->lineType());
    drawLine(*line, tool);
}

// The second point is given as a move from (0, 0), which a line ignores.
void MyAnnoDrawingView::drawLine(const VLAnnoLine& line, const std::shared_ptr<DrawingLineTool>& tool) {
    setUpTool(*tool, line.lineColor(), line.lineSize());
    tool->setInitialPoint(viewPointFromPagePoint(line.startPoint()));
    tool->moveFromPoint(QPointF(0, 0), viewPointFromPagePoint(line.endPoint()));
    // Keeps the tool for redraws and hit tests after the commit has emptied m_currentTool.
    m_toolsMap.insert(VLDocPage::annotationKey(line.annoID()), tool);
    m_currentTool = tool;
}

// ---- Sample pointers ------------------------------------------------------------------

namespace {

std::shared_ptr<VLAnnoPoint> samplePointer(const MyAnnoDrawingView::Page& page, qint64 type, qint64 id, QPointF at,
                                           std::optional<quint8> pointType) {
    std::shared_ptr<VLAnnoPoint> point;
    // Whether a point type is given, not its value, selects the class: 0 still makes a
    // VLAnnoPointEx. The caller must pass a `type` that fits, or the record's type and class
    // disagree.
    if (pointType) {
        auto ex = std::make_shared<VLAnnoPointEx>();
        ex->setPointType(*pointType);
        point = ex;
    } else {
        point = std::make_shared<VLAnnoPoint>();
    }
    point->setType(type);
    point->setAnnoID(id);
    point->setPoint(at);
    point->setOwnerID(0);
    // Without a page the record keeps its default page and document ids.
    if (page) {
        point->setPageID(page->pageID());
        point->setDocID(page->docID());
    }
    return point;
}

}  // namespace

std::shared_ptr<VLAnnoPoint> MyAnnoDrawingView::testAnnoPoint() const {
    return samplePointer(m_docPage, VLAnnoBase::kTypePoint, 74565, QPointF(100, 100), std::nullopt);
}

std::shared_ptr<VLAnnoPoint> MyAnnoDrawingView::testAnnoPointEx() const {
    return samplePointer(m_docPage, VLAnnoBase::kTypePointEx, 74566, QPointF(100, 140), quint8(1));
}

std::shared_ptr<VLAnnoPoint> MyAnnoDrawingView::testAnnoPointEx2() const {
    // Differs from testAnnoPointEx in its point type, 0 instead of 1, and has its own id and
    // position, so the samples can be told apart.
    return samplePointer(m_docPage, VLAnnoBase::kTypePointEx, 74567, QPointF(100, 180), quint8(0));
}
