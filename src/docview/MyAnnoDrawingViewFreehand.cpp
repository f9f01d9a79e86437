// The laser pointer, the pen and the highlighter. The pointer sends my
// position as pointer records, paced; the pen and the highlighter draw
// their stroke locally and send it while it is drawn, one point a step:
// "begin" at the press, "add" at each drag, "end" at the release, every
// step after the first with the id the begin step was given.

#include "docview/DocViewDefaultsKeys.h"
#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "platform/Log.h"
#include "records/MeetingCenterQueries.h"

namespace {

VLColor toVLColor(const QColor& colour) { return VLColor{colour.redF(), colour.greenF(), colour.blueF(), 1.0}; }

std::optional<quint8> stepTypeOf(const QString& status) {
    if (status == QLatin1String("full")) return VLAnnoFreePenEx::kStepFull;
    if (status == QLatin1String("begin")) return VLAnnoFreePenEx::kStepBegin;
    if (status == QLatin1String("add")) return VLAnnoFreePenEx::kStepAdd;
    if (status == QLatin1String("end")) return VLAnnoFreePenEx::kStepEnd;
    return std::nullopt;
}

}  // namespace

// ---- Laser pointer ------------------------------------------------------------------------

// Every pointer record the engine accepts stays with it until the document
// closes, so a move is sent only when it changes the page point, and at
// most once per interval: moves within it wait, the newest replacing the
// one before, and the last of them goes out when the interval is over.
void MyAnnoDrawingView::annoPointOnMouseMoved(QMouseEvent* event) {
    if (!m_editPage || m_editPage->docID() == 0) return;
    const QPointF point = pagePointOf(flooredPoint(event));
    if (m_pointerTimer.isActive()) {
        m_pointerPending = point;
        return;
    }
    const bool samePage = m_pointerSentDoc == m_editPage->docID() && m_pointerSentPage == m_editPage->pageID();
    if (m_pointerSent && samePage && *m_pointerSent == point) return;
    const qint64 elapsed = nk::Clock::current().nowMs() - m_pointerSentAt;
    if (!m_pointerSent || elapsed >= kPointerIntervalMs) {
        sendPointer(point);
        return;
    }
    m_pointerPending = point;
    m_pointerTimer.start(int(kPointerIntervalMs - elapsed), [this] { sendPendingPointer(); });
}

void MyAnnoDrawingView::sendPendingPointer() {
    if (!m_pointerPending) return;
    const QPointF point = *m_pointerPending;
    m_pointerPending.reset();
    if (!m_editPage || m_editPage->docID() == 0) return;
    const bool samePage = m_pointerSentDoc == m_editPage->docID() && m_pointerSentPage == m_editPage->pageID();
    if (m_pointerSent && samePage && *m_pointerSent == point) return;
    sendPointer(point);
}

void MyAnnoDrawingView::sendPointer(QPointF pagePoint) {
    const quint64 docID = m_editPage->docID(), pageID = m_editPage->pageID();
    m_pointerSent = pagePoint;
    m_pointerSentDoc = docID;
    m_pointerSentPage = pageID;
    m_pointerSentAt = nk::Clock::current().nowMs();
    auto pointer = std::make_shared<VLAnnoPointEx>();
    pointer->setDocID(docID);
    pointer->setPageID(pageID);
    if (pointer->ownerID() == 0) pointer->setOwnerID(MeetingCenterQueries::current().myUserID());
    pointer->setAnnoID(0);
    pointer->setAddBySelf(true);
    pointer->setType(VLAnnoBase::kTypePointEx);
    pointer->setPointType(0);
    pointer->setPoint(pagePoint);
    // My own pointer stays hidden: I see my cursor.
    drawWithAnno(pointer);
    const qint64 id = VLDocManager::shareDocumentManager()->addAnnotation(pointer, docID, pageID);
    if (id == -1) {
        nk::log::write(QStringLiteral("annoPointEx add failed %1")
                           .arg(quintptr(pointer->annoPtr()), 0, 16));
        return;
    }
    pointer->setAnnoID(id);
    pointer->setDeletePtr(false);
    m_editPage->insertOwnerReceiveAnnotation(pointer);
}

// ---- Pen and highlighter -----------------------------------------------------------------

void MyAnnoDrawingView::annoPenOnMouseDown(QMouseEvent* event) {
    freehandOnMouseDown(event, nk::docview::kAnnoPenLineSize, nk::docview::kAnnoPenLineColor);
}
void MyAnnoDrawingView::annoPenOnMouseDragged(QMouseEvent* event) { freehandOnMouseDragged(event); }
void MyAnnoDrawingView::annoPenOnMouseUp(QMouseEvent* event) { freehandOnMouseUp(event); }

void MyAnnoDrawingView::annoLightOnMouseDown(QMouseEvent* event) {
    freehandOnMouseDown(event, nk::docview::kAnnoBrushLineSize, nk::docview::kAnnoBrushLineColor);
}
void MyAnnoDrawingView::annoLightOnMouseDragged(QMouseEvent* event) { freehandOnMouseDragged(event); }
void MyAnnoDrawingView::annoLightOnMouseUp(QMouseEvent* event) { freehandOnMouseUp(event); }

void MyAnnoDrawingView::freehandOnMouseDown(QMouseEvent* event, const char* sizeKey, const char* colourKey) {
    m_annoNumber = 0;
    m_annoFreePenEx.reset();
    m_strokeRefused = false;
    m_previousPoint = freehandPoint(event);
    auto stroke = std::make_shared<VLAnnoFreePenEx>();
    stroke->setAnnoID(0);
    stroke->setAddBySelf(true);
    stroke->setType(VLAnnoBase::kTypeFreePenEx);
    const QColor colour = colorUserDefaults(QString::fromLatin1(colourKey));
    stroke->setLineColor(toVLColor(colour));
    stroke->setLineSize(savedLineSize(QString::fromLatin1(sizeKey), m_lineWidth));
    stroke->setIsHighlight(m_selectTag == kToolHighlighter);
    if (m_initiativeTool) {
        m_initiativeTool->setLineColor(colour);
        m_initiativeTool->setLineWidth(stroke->lineSize() * m_scale);
        m_initiativeTool->setInitialPoint(m_previousPoint);
    }
    if (m_editPage) {
        stroke->setDocID(m_editPage->docID());
        stroke->setPageID(m_editPage->pageID());
    }
    if (stroke->ownerID() == 0) stroke->setOwnerID(MeetingCenterQueries::current().myUserID());
    m_annoFreePenEx = stroke;
    annoPenStepTypeStatus(QStringLiteral("begin"), {pagePointOf(m_previousPoint)});
}

void MyAnnoDrawingView::freehandOnMouseDragged(QMouseEvent* event) {
    if (!m_annoFreePenEx) return;  // no press began a stroke
    m_currentPoint = freehandPoint(event);
    if (m_initiativeTool) m_initiativeTool->moveFromPoint(m_previousPoint, m_currentPoint);
    annoPenStepTypeStatus(QStringLiteral("add"), {pagePointOf(m_currentPoint)});
    m_previousPoint = m_currentPoint;
    update();
}

void MyAnnoDrawingView::freehandOnMouseUp(QMouseEvent* event) {
    if (!m_annoFreePenEx) return;
    m_currentPoint = freehandPoint(event);
    annoPenStepTypeStatus(QStringLiteral("end"), {pagePointOf(m_currentPoint)});
    m_previousPoint = m_currentPoint;
}

void MyAnnoDrawingView::annoPenStepTypeStatus(const QString& status, const QVector<QPointF>& points) {
    const std::shared_ptr<VLAnnoFreePenEx> stroke = m_annoFreePenEx;
    const std::optional<quint8> stepType = stepTypeOf(status);
    if (!stroke || !stepType) return;
    const bool first = *stepType == VLAnnoFreePenEx::kStepBegin || *stepType == VLAnnoFreePenEx::kStepFull;
    // Steps of a stroke whose begin was refused would start a stroke of
    // their own, of one point, that no peer can join to the rest.
    if (first || !m_strokeRefused) {
        auto step = std::make_shared<VLAnnoFreePenEx>();
        step->setAnnoID(0);
        step->setAddBySelf(true);
        step->setType(VLAnnoBase::kTypeFreePenEx);
        step->setLineSize(stroke->lineSize());
        step->setLineColor(stroke->lineColor());
        step->setDocID(stroke->docID());
        step->setPageID(stroke->pageID());
        if (step->ownerID() == 0) step->setOwnerID(MeetingCenterQueries::current().myUserID());
        step->setIsHighlight(m_selectTag == kToolHighlighter);
        step->setStepType(*stepType);
        step->setPoints(points);
        step->setAnnoID(m_annoNumber);
        stroke->setAnnoID(m_annoNumber);
        const qint64 id = VLDocManager::shareDocumentManager()->addAnnotation(step, stroke->docID(), stroke->pageID());
        if (id != -1) {
            m_annoNumber = id;
            step->setAnnoID(id);
            step->setDeletePtr(false);
            stroke->setAnnoID(id);
            insertMine(step, m_editPage);
            update();
        } else if (first) {
            m_strokeRefused = true;
        }
    }
    if (*stepType == VLAnnoFreePenEx::kStepEnd) {
        m_annoFreePenEx.reset();
        // The drawn path answers the hit test of my stroke.
        if (m_initiativeTool && m_annoNumber != 0 && !m_strokeRefused)
            m_toolsMap.insert(VLDocPage::annotationKey(m_annoNumber), m_initiativeTool);
        m_currentTool = m_initiativeTool;
        m_initiativeTool.reset();
        updateDrawCacheImage();
        update();
    }
}
