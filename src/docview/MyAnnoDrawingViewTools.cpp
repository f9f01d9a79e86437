// The overlay's annotation tools: the tool the toolbar chose, the pen
// settings, the cursor and tracking, the mouse dispatch by tool, and the
// document manager's requests for one record.

#include "center/CenterNotificationNames.h"
#include "center/MeetingDispatchCalls.h"
#include "docview/DocViewImages.h"
#include "docview/DocViewNotificationNames.h"
#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "document/VLPagePoint.h"
#include "media/MediaNotificationNames.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/MeetingCenterQueries.h"
#include "ui/QNBaseButton.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

// Keeps the chosen tool in m_selectTag and routes toolbar choices, mouse events and saved pen
// settings by it. A toolbar notification either performs undo or clear at once or goes through
// changeAnnotionStatus, which tidies up after the old tool before the new one starts. A press then
// makes a preview in m_initiativeTool, drags feed it, and the release lets the tool finish before
// the preview is dropped. m_editPage is the page the tools work on; it is taken again from
// m_docPage at each press. Requests to add or remove a record pass through here to the document
// manager.
QCursor imageCursor(const char* name) {
    const QImage image = nk::docview::applicationImage(QString::fromLatin1(name));
    // Without its image the tool still gets a usable cursor, the arrow. The hot spot of a loaded
    // image lies 16 pixels in from its left and top edges.
    if (image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(image), 16, 16);
}

// Serves two purposes: it decides which tools get a tracking area, and it filters the toolbar's
// tags, so that an unknown tag leaves the current tool alone. The text tool is not in the list and
// has its own case there.
bool isTrackedTool(qint64 tag) {
    switch (tag) {
    case MyAnnoDrawingView::kToolPointer:
    case MyAnnoDrawingView::kToolPen:
    case MyAnnoDrawingView::kToolHighlighter:
    case MyAnnoDrawingView::kToolLine:
    case MyAnnoDrawingView::kToolRect:
    case MyAnnoDrawingView::kToolEraser: return true;
    default: return false;
    }
}

}  // namespace

// ---- Subscriptions --------------------------------------------------------------------

void MyAnnoDrawingView::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // A notification without an object reaches its handler as an empty map, so handlers need no
    // test for one. Every subscription is registered under the address of m_observers, which lets
    // uninstallNotification drop them all with one call.
    const auto observe = [&](const char* name, auto handler) {
        center.addObserver(QString::fromLatin1(name), &m_observers,
                           [this, handler](const nk::Notification& n) { handler(this, n.object.value_or(QVariantMap())); });
    };
    observe(CenterNotificationName::clearMyselfBroadcastLeave,
            [](MyAnnoDrawingView* v, const QVariantMap&) { v->leaveBroadcastClearMySelf(); });
    observe(MediaNotificationName::joinSuccessBroadcastReceive,
            [](MyAnnoDrawingView* v, const QVariantMap&) { v->receiveBroadcastJoinSuccess(); });
    observe(DocViewNotificationName::toolbarItemAnnoTouchUpInside2,
            [](MyAnnoDrawingView* v, const QVariantMap& o) { v->toolBarAnnoViewItemSelectState(o); });
    observe(DocViewNotificationName::penSelectViewDidMouseExited,
            [](MyAnnoDrawingView* v, const QVariantMap&) { v->penSelectViewDidMouseExited(); });
    observe(DocViewNotificationName::penSelectViewLineItemButtonPressed,
            [](MyAnnoDrawingView* v, const QVariantMap&) { v->penSelectViewlineItemPressed(); });
    observe(DocViewNotificationName::penSelectViewColorItemButtonPressed,
            [](MyAnnoDrawingView* v, const QVariantMap& o) { v->penSelectViewColorItemPressed(o); });
    observe(DocViewNotificationName::penSelectViewMenuItemCommonSelector,
            [](MyAnnoDrawingView* v, const QVariantMap& o) { v->penSelectViewMenuItemSelector(o); });
}

void MyAnnoDrawingView::uninstallNotification() {
    nk::NotificationCenter::defaultCenter().removeObserver(&m_observers);
}

// ---- Tool selection ----------------------------------------------------------------------

void MyAnnoDrawingView::toolBarAnnoViewItemSelectState(const QVariantMap& object) {
    // The pressed button travels inside the map as a QObject pointer. A missing entry or an object
    // of another class casts to null, and the notification is ignored.
    auto* button = qobject_cast<QNBaseButton*>(object.value(QStringLiteral("itemView")).value<QObject*>());
    if (!button) return;
    // Undo and clear work on m_editPage, so it must name the shown page before the switch below
    // runs.
    m_editPage = m_docPage;
    // A button that is not in state 1 has been switched off, which means no tool at all.
    if (button->state() != 1) {
        testDrawingEditView(kToolNone);
        return;
    }
    const qint64 tag = button->tag();
    switch (tag) {
    case kToolUndo:
        // Undo and clear are single actions: the button springs back and m_selectTag is not
        // touched, so the tool in use stays chosen.
        button->setState(0);
        removeCurrentLastAnnotation();
        break;
    case kToolClear:
        button->setState(0);
        removeCurrentAllAnnotation();
        break;
    case kToolText: testDrawingEditView(tag); break;
    default:
        if (isTrackedTool(tag)) testDrawingEditView(tag);
        break;
    }
}

void MyAnnoDrawingView::testDrawingEditView(qint64 tag) {
    // mouseDown refuses every press while this is false.
    m_enableDraw = tag != kToolNone;
    changeAnnotionStatus(tag);
}

void MyAnnoDrawingView::changeAnnotionStatus(qint64 tag) {
    removePointerView();
    // My pointer and the received ones leave the page of the tool left.
    m_pointerTimer.stop();
    m_pointerPending.reset();
    m_pointerSent.reset();
    // The pointer records must go before m_editPage is reset or replaced below, because
    // removePointerRecords looks at that page and does nothing without one.
    removeCurrentPointerAnnotation();
    removeReceivePointerAnnotation();
    m_selectTag = tag;
    closeInputView();  // its text is not sent
    m_trackingArea.reset();
    if (tag == kToolPointer) m_acceptsMouseMoved = true;
    resetCursorRects();
    // With no tool the function ends here, so postToolChange is not reached and observers get no
    // notification for this case.
    if (tag == kToolNone) {
        m_editPage.reset();
        setMouseTracking(m_acceptsMouseMoved);
        return;
    }
    m_editPage = m_docPage;
    if (isTrackedTool(tag)) m_trackingArea = bounds();
    // Qt reports moves without a pressed button only while mouse tracking is on. The pointer tool
    // needs them to follow the mouse, and mouseMoved ignores them for other tools.
    setMouseTracking(m_acceptsMouseMoved || m_trackingArea.has_value());
    postToolChange(tag);
}

void MyAnnoDrawingView::postToolChange(qint64 tag) {
    const QVariantMap object{{QStringLiteral("selectTag"), longLongString(tag)}};
    // The map is captured by value because the lambda runs after this function's own copy is gone.
    auto post = [object] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(DocViewNotificationName::changeAnnotionStatus), object, std::nullopt, false);
    };
    // Observers hear of the change after this call has returned: the
    // delegate queue, or without a dispatch the main queue, never runs it inline.
    if (QNDispatchQueue* queue = MeetingDispatchCalls::current().delegateQueue()) queue->callInDispatchQueue(post);
    else QNDispatchThreadHelp::callInMainThread(post);
}

// Pen and highlighter share one preview class; mouseDown sets the opacity that sets them apart.
// Tools that draw no preview, such as text and eraser, get null, and annoToolOnMouseDown then
// stops.
MyAnnoDrawingView::Tool MyAnnoDrawingView::drawingToolWithCurrentSettings() const {
    switch (m_selectTag) {
    case kToolPen:
    case kToolHighlighter: return std::make_shared<DrawingPenTools>();
    case kToolLine: return std::make_shared<DrawingLineTool>();
    case kToolRect: return std::make_shared<DrawingRectangleTool>();
    default: return nullptr;
    }
}

void MyAnnoDrawingView::resetAnnotionsStatus(const QString& reason) {
    removePointerView();
    removeFreePenView();
    resetDrawCacheImage();
    // The reason counts only for an edit page that holds no annotations. Without an edit page, or
    // with annotations on it, the work ends with a repaint once the pointer view, the pen view and
    // the cached image have been reset.
    if (!m_editPage || !m_editPage->annos().isEmpty()) {
        update();
        return;
    }
    if (reason == QLatin1String("scale")) {
        m_toolsMap.clear();
        // Choosing the same tool again runs the whole change of tool, so an open text box closes
        // and the pointer records are withdrawn.
        changeAnnotionStatus(m_selectTag);
    } else if (reason == QLatin1String("change")) {
        resetDrawDocPageAnnotions();
    } else if (reason == QLatin1String("remove")) {
        update();
    }
}

// ---- Pen settings ------------------------------------------------------------------------

QVariant MyAnnoDrawingView::userDefaults(const QString& key) {
    if (key.isEmpty()) return QVariant();
    return nk::UserDefaults::standard().valueForKey(key);
}

qint64 MyAnnoDrawingView::integerUserDefaults(const QString& key) { return integerValue(userDefaults(key)); }
double MyAnnoDrawingView::doubleUserDefaults(const QString& key) { return doubleValue(userDefaults(key)); }
qint64 MyAnnoDrawingView::longLongUserDefaults(const QString& key) { return longLongValue(userDefaults(key)); }

QColor MyAnnoDrawingView::getRGBColor(qint32 colour) {
    // Red is in the lowest byte, then green, then blue; the top byte is ignored and the colour is
    // always opaque. For example 0x0080FF gives red 255, green 128 and blue 0, an orange. The
    // unsigned copy keeps the shifts free of sign bits.
    const auto c = quint32(colour);
    return QColor::fromRgbF(float((c & 0xFF) / 255.0), float(((c >> 8) & 0xFF) / 255.0),
                            float(((c >> 16) & 0xFF) / 255.0), 1.0f);
}

QColor MyAnnoDrawingView::colorUserDefaults(const QString& key) {
    // The casts through unsigned types keep the low 32 bits of the stored number, whatever its
    // sign.
    return getRGBColor(qint32(quint32(quint64(integerUserDefaults(key)))));
}

quint8 MyAnnoDrawingView::savedLineSize(const QString& key, double fallback) {
    qint64 size = integerUserDefaults(key);
    // A saved size of 0 or less gives way to the fallback, which is clamped before the cast
    // because converting a double outside the integer's range is undefined. A fallback of 2.7
    // becomes 2; one of 0.4, or one that is not finite, becomes 0 and is raised to 1 below.
    if (size <= 0) size = std::isfinite(fallback) ? qint64(std::clamp(fallback, -1.0, double(kMaxLineSize))) : 0;
    return quint8(std::clamp<qint64>(size, 1, kMaxLineSize));
}

// ---- Cursor and tracking -----------------------------------------------------------------

void MyAnnoDrawingView::resetCursorRects() {
    switch (m_selectTag) {
    case kToolNone: setCursor(Qt::ArrowCursor); break;
    case kToolText: setCursor(Qt::IBeamCursor); break;
    case kToolPointer: setCursor(imageCursor("userCursor")); break;
    case kToolPen: setCursor(imageCursor("anno_pen_solid")); break;
    case kToolHighlighter: setCursor(imageCursor("lightCurSor")); break;
    case kToolLine:
    case kToolRect: setCursor(imageCursor("lineCursor")); break;
    case kToolEraser: setCursor(imageCursor("anno_eraser")); break;
    // For any other tag the overlay gives up its own cursor and shows its parent's.
    default: unsetCursor(); break;
    }
}

void MyAnnoDrawingView::fixMousePointEnter() {
    // Covers a mouse that already rests over the overlay, where no enter event need follow to set
    // the cursor.
    if (window() && hitMouseInView()) resetCursorRects();
}

bool MyAnnoDrawingView::hitMouseInView() const { return !isHidden() && hitPointerInView(nullptr); }

QPointF MyAnnoDrawingView::convertViewPoint(const QMouseEvent* event) const {
    // A null event gives the point (0, 0).
    return event ? fromQt(event->position()) : QPointF();
}

QPointF MyAnnoDrawingView::flooredPoint(const QMouseEvent* event) const {
    const QPointF p = convertViewPoint(event);
    // Rounds down and not toward zero, so the step is even across the origin: 10.7 becomes 10 and
    // -0.5 becomes -1.
    return QPointF(std::floor(p.x()), std::floor(p.y()));
}

QPointF MyAnnoDrawingView::freehandPoint(const QMouseEvent* event) const {
    // The eraser takes its point from here too, so it tests the page with the same shift on both
    // axes.
    return flooredPoint(event) - QPointF(kFreehandShift, kFreehandShift);
}

QPointF MyAnnoDrawingView::pagePointOf(QPointF viewPoint) const {
    // The view point is first turned into a page point at the current scale, then into the plain
    // point that records store.
    return VLAnnoConverter::convertFromPoint(VLPagePoint::getPagePointFromCurrent(viewPoint, this, float(m_scale)));
}

// ---- Mouse dispatch ------------------------------------------------------------------------

void MyAnnoDrawingView::mouseDown(QMouseEvent* event) {
    // Cleared at each press, even one refused below, so that shapeOnMouseUp can tell a click from
    // a drag.
    m_isDrag = false;
    if (!m_enableDraw || m_selectTag == kToolNone || m_selectTag == kToolPointer || m_selectTag == kToolUndo) return;
    m_editPage = m_docPage;
    switch (m_selectTag) {
    case kToolText: annoTextOnMouseDown(event); break;
    case kToolEraser: annoEraserOnMouseDown(event); break;
    case kToolPen:
        annoToolOnMouseDown(event);
        // The opacity can be set only after annoToolOnMouseDown has made the preview, and there is
        // none when no page is shown. The pen is opaque, the highlighter half transparent.
        if (m_initiativeTool) m_initiativeTool->setLineAlpha(1.0);
        annoPenOnMouseDown(event);
        break;
    case kToolHighlighter:
        annoToolOnMouseDown(event);
        if (m_initiativeTool) m_initiativeTool->setLineAlpha(0.5);
        annoLightOnMouseDown(event);
        break;
    case kToolLine:
        // Must come before the line's own handler, which returns at once without a preview and
        // then replaces the general width and colour with the line's saved ones. The rectangle
        // follows the same order.
        annoToolOnMouseDown(event);
        annoLineOnMouseDown(event);
        break;
    case kToolRect:
        annoToolOnMouseDown(event);
        annoRectOnMouseDown(event);
        break;
    default: break;
    }
}

void MyAnnoDrawingView::mouseDragged(QMouseEvent* event) {
    m_isDrag = true;
    switch (m_selectTag) {
    case kToolPen: annoPenOnMouseDragged(event); break;
    case kToolHighlighter: annoLightOnMouseDragged(event); break;
    case kToolLine: annoLineOnMouseDragged(event); break;
    case kToolRect: annoRectOnMouseDragged(event); break;
    // While a button is held moves arrive as drags, so the pointer takes the same path here as in
    // mouseMoved.
    case kToolPointer:
        m_editPage = m_docPage;
        annoPointOnMouseMoved(event);
        break;
    default: break;
    }
}

void MyAnnoDrawingView::mouseUp(QMouseEvent* event) {
    // While m_isClean is set the tools' release handlers are skipped, so no figure is sent, but
    // the preview and the drag flag are still reset below.
    if (!m_isClean) {
        switch (m_selectTag) {
        case kToolPen: annoPenOnMouseUp(event); break;
        case kToolHighlighter: annoLightOnMouseUp(event); break;
        case kToolLine: annoLineOnMouseUp(event); break;
        case kToolRect: annoRectOnMouseUp(event); break;
        default: break;
        }
    }
    // Dropping the preview at each release means a later press cannot pick up an old one: without
    // a page annoToolOnMouseDown makes none, and the line and rectangle handlers then do nothing.
    m_initiativeTool.reset();
    m_isDrag = false;
    // A refused figure's preview goes with the next repaint.
    update();
}

void MyAnnoDrawingView::mouseMoved(QMouseEvent* event) {
    if (m_selectTag != kToolPointer) return;
    m_editPage = m_docPage;
    annoPointOnMouseMoved(event);
}

void MyAnnoDrawingView::mouseEntered(QEvent*) { resetCursorRects(); }

void MyAnnoDrawingView::mouseExited(QEvent*) {}

void MyAnnoDrawingView::annoToolOnMouseDown(QMouseEvent* event) {
    m_previousPoint = flooredPoint(event);
    if (!m_editPage) return;
    m_initiativeTool = drawingToolWithCurrentSettings();
    if (!m_initiativeTool) return;
    m_initiativeTool->setScale(m_scale);
    m_initiativeTool->setViewSize(bounds().size());
    m_initiativeTool->setLineWidth(m_lineWidth * m_scale);
    m_initiativeTool->setLineColor(m_lineColor);
    m_initiativeTool->setInitialPoint(m_previousPoint);
}

// ---- The document manager's requests ------------------------------------------------------

bool MyAnnoDrawingView::removeAnnotation(const Anno& anno, quint64 docID, quint64 pageID) {
    if (!anno) return false;
    // Only missing ids are filled in; a record that already names its document or page keeps them,
    // while the manager is still asked with the ids passed in.
    if (anno->docID() == 0) anno->setDocID(docID);
    if (anno->pageID() == 0) anno->setPageID(pageID);
    if (docID == 0) return false;
    // An id of 0 belongs to a record that was never accepted, so there is nothing to ask the
    // manager for.
    if (anno->annoID() == 0) {
        nk::log::write(QStringLiteral("Doc: %1, annoID: %2").arg(docID).arg(anno->annoID()));
        return false;
    }
    // The manager answers with an optional, and any value in it counts as sent; removeOne changes
    // the page's collections only after a true result.
    return VLDocManager::shareDocumentManager()->removeAnnotation(anno, docID, pageID).has_value();
}

qint64 MyAnnoDrawingView::addAnnotation(const Anno& anno, quint64 docID, quint64 pageID) {
    // Callers must compare the result with -1, which stands for a null record, a missing document
    // and a refusal alike.
    if (!anno) return -1;
    if (anno->docID() == 0) anno->setDocID(docID);
    if (anno->pageID() == 0) anno->setPageID(pageID);
    // Without a document nothing is added: the refusal's answer, not an id.
    if (docID == 0) return -1;
    // An owner already set is kept; only a record without one becomes mine.
    if (anno->ownerID() == 0) anno->setOwnerID(MeetingCenterQueries::current().myUserID());
    const qint64 id = VLDocManager::shareDocumentManager()->addAnnotation(anno, docID, pageID);
    if (id != -1) anno->setDeletePtr(false);
    return id;
}

void MyAnnoDrawingView::insertMine(const Anno& anno, const Page& page) {
    if (!page || !anno) return;
    page->insertReceiveAnnotation(anno);
    // A further step of my stroke has just added its points to the stroke
    // record, which both collections share: my own collection takes only
    // its step, so that no point is added twice.
    const auto step = std::dynamic_pointer_cast<VLAnnoFreePenEx>(anno);
    const QString key = VLDocPage::annotationKey(anno->annoID());
    // Only a later step of a stroke already held takes this path, and only if both collections
    // hold the very same object. When either lacks the stroke, or they hold separate records,
    // nothing is shared and the full record goes into my collection below.
    if (step && step->stepType() != VLAnnoFreePenEx::kStepFull && step->stepType() != VLAnnoFreePenEx::kStepBegin &&
        page->annosMap().value(key) && page->annosMap().value(key) == page->ownerAnnosMap().value(key)) {
        auto stepOnly = std::make_shared<VLAnnoFreePenEx>();
        stepOnly->setType(VLAnnoBase::kTypeFreePenEx);
        stepOnly->setAnnoID(anno->annoID());
        stepOnly->setAddBySelf(true);
        stepOnly->setStepType(step->stepType());
        page->insertOwnerReceiveAnnotation(stepOnly);
        return;
    }
    page->insertOwnerReceiveAnnotation(anno);
}
