// The document manager's annotation requests and their permission rules.

#include "VLDocManager.h"

#include "bridge/QNMeetingManager.h"
#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "platform/Log.h"
#include "records/MeetingCenterQueries.h"

bool VLDocManager::canAddAnnotation(const std::shared_ptr<VLAnnoBase>& anno) const {
    if (!anno || anno->docID() == 0 || !getDocument(anno->docID())) return false;
    const MeetingCenterQueries& center = MeetingCenterQueries::current();
    return center.isMyUserRoleLecturer() || center.isMyUserRoleOrganizer();
}

bool VLDocManager::canRemoveAnnotation(const std::shared_ptr<VLAnnoBase>& anno) const {
    if (!anno || anno->docID() == 0 || !getDocument(anno->docID())) return false;
    const MeetingCenterQueries& center = MeetingCenterQueries::current();
    return center.isMyUserRoleOrganizer() || center.isMyUserRoleLecturer() || anno->isOwnerAnnotation();
}

qint64 VLDocManager::addAnnotation(const std::shared_ptr<VLAnnoBase>& anno, quint64 docID, quint64 pageID) {
    if (docID == 0) return -1;
    if (!canAddAnnotation(anno)) {
        nk::log::write(QStringLiteral("MyUser is can't add annotion"));
        return -1;
    }
    LqAnnoBase* engineAnno = VLAnnoConverter::convertFromVLAnnoBase(anno.get());
    if (!engineAnno) return -1;  // a type without an engine form: nothing is sent
    const bool accepted =
        QNMeetingManager::sharedInstance()->DocAddAnnotation(quint32(docID), quint32(pageID), engineAnno);
    if (!accepted) return -1;  // the record keeps (and later deletes) what it owns
    // The engine keeps an accepted record until its document closes.
    if (anno->deletePtr()) anno->setDeletePtr(false);
    const qint64 id = engineAnno->id();
    anno->setAnnoID(id);
    return id;
}

std::optional<QVariantMap> VLDocManager::removeAnnotation(const std::shared_ptr<VLAnnoBase>& anno, quint64 docID,
                                                          quint64 pageID) {
    if (!anno || anno->annoID() == 0) return std::nullopt;
    if (docID == 0) return std::nullopt;
    if (!canRemoveAnnotation(anno)) {
        nk::log::write(QStringLiteral("MyUser is can't remove annotion"));
        return std::nullopt;
    }
    LqAnnoBase* engineAnno = VLAnnoConverter::convertFromVLAnnoBase(anno.get());
    if (!engineAnno) return std::nullopt;
    // The engine reads only the record's id and never takes it: whatever the
    // record owned, it still owns.
    if (!QNMeetingManager::sharedInstance()->DocRemoveAnnotation(quint32(docID), quint32(pageID), engineAnno))
        return std::nullopt;
    return QVariantMap();
}

std::optional<QVariantMap> VLDocManager::removeAllAnnotation(quint64 docID, quint64 pageID) {
    if (docID == 0) return std::nullopt;
    if (!QNMeetingManager::sharedInstance()->DocRemoveAllAnnotation(quint32(docID), quint32(pageID)))
        return std::nullopt;
    return QVariantMap();
}
