// The line and rectangle tools: a press makes the record with its tool's
// saved width and colour, drags move the preview's free end, and a release
// after a drag sends the figure from the press point to the last drag point
// (page coordinates). An accepted figure joins the page and the cache at once.

#include "docview/DocViewDefaultsKeys.h"
#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "records/MeetingCenterQueries.h"

#include <cmath>

namespace {

// Turns a press, drags and a release into one line or rectangle annotation. Both figures share a
// template for the press and one for the release; they differ in their saved settings, in how the
// preview follows the drag and in how the end points are stored. Between press and release the
// record waits in m_annoLine or m_annoRect while m_initiativeTool draws the preview in view
// coordinates. The mouse dispatch must have made that preview first, since a press without one is
// ignored.
VLColor toVLColor(const QColor& colour) { return VLColor{colour.redF(), colour.greenF(), colour.blueF(), 1.0}; }

void placeFigure(VLAnnoLine& line, QPointF start, QPointF end) {
    line.setStartPoint(start);
    line.setEndPoint(end);
}

void placeFigure(VLAnnoRect& rect, QPointF start, QPointF end) {
    rect.setRect(MyAnnoDrawingView::getRectangleRect(start, end));
}

}  // namespace

// The corners may come in any order: from (30, 10) to (5, 40) the result starts at (5, 10) and is
// 25 wide and 30 high. A drag to the left or against the y axis therefore never gives a negative
// size.
QRectF MyAnnoDrawingView::getRectangleRect(QPointF start, QPointF end) {
    return QRectF(std::min(start.x(), end.x()), std::min(start.y(), end.y()), std::abs(end.x() - start.x()),
                  std::abs(end.y() - start.y()));
}

template <class Record>
void MyAnnoDrawingView::shapeOnMouseDown(std::shared_ptr<Record>& slot, qint64 type, const char* sizeKey,
                                         const char* colourKey) {
    if (!m_initiativeTool) return;  // no page shown
    slot.reset();
    auto record = std::make_shared<Record>();
    record->setAnnoID(0);
    record->setAddBySelf(true);
    record->setType(type);
    const QColor colour = colorUserDefaults(QString::fromLatin1(colourKey));
    record->setLineColor(toVLColor(colour));
    record->setLineSize(savedLineSize(QString::fromLatin1(sizeKey), m_lineWidth));
    m_initiativeTool->setLineColor(colour);
    // The record keeps the unscaled width and the preview gets it multiplied by the view's scale:
    // a saved width of 4 at scale 1.5 is previewed 6 wide.
    m_initiativeTool->setLineWidth(record->lineSize() * m_scale);
    if (m_editPage) {
        record->setDocID(m_editPage->docID());
        record->setPageID(m_editPage->pageID());
    }
    if (record->ownerID() == 0) record->setOwnerID(MeetingCenterQueries::current().myUserID());
    slot = record;
}

template <class Record>
void MyAnnoDrawingView::shapeOnMouseUp(std::shared_ptr<Record>& slot) {
    if (!m_isDrag) return;  // a click without a drag sends nothing
    if (!m_editPage) {
        slot.reset();
        return;
    }
    if (!slot) return;
    const quint64 docID = slot->docID(), pageID = slot->pageID();
    if (docID == 0) return;
    const std::shared_ptr<Record> record = slot;
    record->setAnnoID(0);
    record->setAddBySelf(true);
    record->setDocID(docID);
    record->setPageID(pageID);
    // The figure ends where the last drag was, not at the release.
    placeFigure(*record, pagePointOf(m_previousPoint), pagePointOf(m_currentPoint));
    const qint64 id = VLDocManager::shareDocumentManager()->addAnnotation(record, docID, pageID);
    if (id != -1) {
        // The id must be set before insertMine, which looks the record up by the key made from it.
        // Until here it was 0, the mark of a record not yet accepted.
        record->setAnnoID(id);
        record->setDeletePtr(false);
        insertMine(record, m_editPage);
        drawWithAnno(record);
        updateDrawCacheImage();
        update();
    }
    slot.reset();
}

void MyAnnoDrawingView::annoLineOnMouseDown(QMouseEvent* event) {
    if (!m_initiativeTool) return;
    m_previousPoint = flooredPoint(event);
    shapeOnMouseDown(m_annoLine, VLAnnoBase::kTypeLine, nk::docview::kAnnoLineLineSize, nk::docview::kAnnoLineLineColor);
}

void MyAnnoDrawingView::annoRectOnMouseDown(QMouseEvent* event) {
    if (!m_initiativeTool) return;
    m_previousPoint = flooredPoint(event);
    shapeOnMouseDown(m_annoRect, VLAnnoBase::kTypeRect, nk::docview::kAnnoRectLineSize, nk::docview::kAnnoRectLineColor);
}

void MyAnnoDrawingView::annoLineOnMouseDragged(QMouseEvent* event) {
    if (!m_annoLine || !m_initiativeTool) return;
    m_isDrag = true;
    m_currentPoint = flooredPoint(event);
    // m_previousPoint stays at the press for the whole drag, so each move spans the full line
    // again and does not add a segment.
    m_initiativeTool->moveFromPoint(m_previousPoint, m_currentPoint);
    update();
}

void MyAnnoDrawingView::annoRectOnMouseDragged(QMouseEvent* event) {
    // The cast gives null when there is no preview or when it is of another kind, and the drag
    // then changes nothing.
    auto* preview = dynamic_cast<DrawingRectangleTool*>(m_initiativeTool.get());
    if (!m_annoRect || !preview) return;
    m_isDrag = true;
    m_currentPoint = flooredPoint(event);
    preview->setRectangle(getRectangleRect(m_previousPoint, m_currentPoint));
    update();
}

void MyAnnoDrawingView::annoLineOnMouseUp(QMouseEvent*) { shapeOnMouseUp(m_annoLine); }

void MyAnnoDrawingView::annoRectOnMouseUp(QMouseEvent*) { shapeOnMouseUp(m_annoRect); }
