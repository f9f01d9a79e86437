// Annotations leaving the page from this side: the eraser (the topmost
// annotation under the eraser point), undo (the page's last annotation,
// whoever drew it), clear (every annotation of the page) and the pointer
// records withdrawn at each change of tool. Every removal is the document
// manager's to allow and send; only a sent one leaves the page record here.
// The others see it go when the engine reports the removal.

#include "docview/DrawingTools.h"
#include "docview/MyAnnoDrawingView.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "document/VLHitAnnoDelegate.h"
#include "platform/Log.h"
#include "records/MeetingCenterQueries.h"

#include <QPointer>

namespace {

// What a page holds (weakly) as its hit delegate: the overlay while it lives.
class OverlayHitDelegate final : public VLHitAnnoDelegate {
public:
    explicit OverlayHitDelegate(MyAnnoDrawingView* overlay) : m_overlay(overlay) {}
    bool hitTestAnno(const std::shared_ptr<VLAnnoBase>& anno, QPointF viewPoint, QPointF pagePoint,
                     bool& hit) override {
        return m_overlay && m_overlay->hitTestAnno(anno, viewPoint, pagePoint, &hit);
    }

private:
    QPointer<MyAnnoDrawingView> m_overlay;
};

bool isPointer(const VLAnnoBase& anno) {
    return anno.type() == VLAnnoBase::kTypePoint || anno.type() == VLAnnoBase::kTypePointEx;
}

}  // namespace

std::shared_ptr<VLHitAnnoDelegate> MyAnnoDrawingView::makeHitDelegate(MyAnnoDrawingView* overlay) {
    return std::make_shared<OverlayHitDelegate>(overlay);
}

void MyAnnoDrawingView::changeDocPage() {
    if (m_docPage) m_docPage->setHitDelegate(m_hitDelegate);
}

// The common step: a removal the manager sent leaves the tools and both
// collections of the page; a refused one changes nothing. Another
// participant's annotation is the meeting service's to take away unless I
// am the host: it stays until the engine reports its removal, so that a
// refusal leaves it where everyone else still sees it.
namespace {

bool removeOne(MyAnnoDrawingView& overlay, const MyAnnoDrawingView::Anno& anno, const MyAnnoDrawingView::Page& page) {
    const qint64 id = anno->annoID();
    if (!overlay.removeAnnotation(anno, page->docID(), page->pageID())) return false;
    const bool mine = anno->addBySelf() || anno->isOwnerAnnotation();
    if (!mine && !MeetingCenterQueries::current().isMyUserRoleOrganizer()) return true;
    overlay.toolsMap().remove(VLDocPage::annotationKey(id));
    page->deleteRemoveAnnotation(id);
    page->deleteOwnerRemoveAnnotation(id);
    return true;
}

}  // namespace

void MyAnnoDrawingView::annoEraserOnMouseDown(QMouseEvent* event) {
    const QPointF point = freehandPoint(event);
    if (!m_editPage || m_editPage->docID() == 0) return;
    const Anno hit = hitAnnoByViewPoint(point, pagePointOf(point));
    if (!hit) return;
    if (!VLDocManager::shareDocumentManager()->canRemoveAnnotation(hit)) return;
    removeOne(*this, hit, m_editPage);
    resetDrawDocPageAnnotions();
}

MyAnnoDrawingView::Anno MyAnnoDrawingView::hitAnnoByViewPoint(QPointF viewPoint, QPointF pagePoint) {
    const Page page = m_editPage;
    if (!page) return nullptr;
    // The page's own tests decide for the eraser, a stroke by its segments
    // and its width: the hit delegate is left out of this scan.
    const std::shared_ptr<VLHitAnnoDelegate> delegate = page->hitDelegate();
    page->setHitDelegate(std::weak_ptr<VLHitAnnoDelegate>());
    const Anno hit = page->hitAnnoByPoint(viewPoint, &pagePoint);
    page->setHitDelegate(delegate);
    if (hit) nk::log::write(QStringLiteral("hit anno type is %1").arg(hit->type()));
    return hit;
}

bool MyAnnoDrawingView::hitTestAnno(const Anno& anno, QPointF viewPoint, QPointF, bool* hit) {
    if (!anno || anno->annoID() == 0) return false;
    if (anno->type() != VLAnnoBase::kTypeFreePen && anno->type() != VLAnnoBase::kTypeFreePenEx) return false;
    const Tool tool = m_toolsMap.value(VLDocPage::annotationKey(anno->annoID()));
    if (!tool) return false;
    const bool contains = tool->pathContainsPoint(viewPoint);
    if (contains) nk::log::write(QStringLiteral("hit anno type is %1").arg(anno->type()));
    if (hit) *hit = contains;
    return true;
}

void MyAnnoDrawingView::removeCurrentLastAnnotation() {
    const Page page = m_editPage;
    if (!page || page->annosMap().isEmpty() || page->docID() == 0) return;
    const Anno last = page->annos().isEmpty() ? nullptr : page->annos().last();
    if (!last || last->annoID() == 0) return;
    removeOne(*this, last, page);
    resetDrawDocPageAnnotions();
}

void MyAnnoDrawingView::removeCurrentAllAnnotation() {
    const Page page = m_editPage;
    if (!page || page->annosMap().isEmpty() || page->docID() == 0) return;
    if (MeetingCenterQueries::current().isMyUserRoleOrganizer()) {
        if (VLDocManager::shareDocumentManager()->removeAllAnnotation(page->docID(), page->pageID())) {
            page->deleteRemoveAnnotation(0);
            page->deleteOwnerRemoveAnnotation(0);
            m_toolsMap.clear();
        }
    } else {
        // One request each, newest first; each passes the permission test by itself.
        VLDocPage::AnnotationList remaining = page->annos();
        while (!remaining.isEmpty()) {
            const Anno last = remaining.takeLast();
            if (last) removeOne(*this, last, page);
        }
    }
    resetDrawDocPageAnnotions();
}

void MyAnnoDrawingView::removePointerRecords(bool mineOnly) {
    const Page page = m_editPage;
    if (!page) return;
    const VLDocPage::AnnotationMap& map = mineOnly ? page->ownerAnnosMap() : page->annosMap();
    if (map.isEmpty()) return;
    const QStringList keys = map.keys();
    for (const QString& key : keys) {
        const VLDocPage::AnnotationMap& now = mineOnly ? page->ownerAnnosMap() : page->annosMap();
        const Anno anno = now.value(key);
        if (!anno || key.toLongLong() == 0 || !isPointer(*anno)) continue;
        removeOne(*this, anno, page);
    }
}

void MyAnnoDrawingView::removeCurrentPointerAnnotation() { removePointerRecords(true); }

void MyAnnoDrawingView::removeReceivePointerAnnotation() { removePointerRecords(false); }

void MyAnnoDrawingView::removeAllPointerAnnotations() {
    removeReceivePointerAnnotation();
    if (MeetingCenterQueries::current().isMyUserRoleLecturer()) removeCurrentPointerAnnotation();
}
