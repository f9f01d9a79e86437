// Presenter, host and pin-order changes found by comparing a participant's
// new record with the session as it was before the update.

#include "bridge/QNMeetingManager.h"
#include "center/MeetingDispatchCalls.h"
#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/TextCut.h"
#include "center/CenterNotificationNames.h"

namespace {

// Finds what changed between a participant's old and new record, and passes it on as
// notifications, banners and device requests. doUpdateNewUserInfo drives this: the pin first, then
// each role through one loop over a table. For a role it takes the former holder from the center's
// field, looks up the present one, runs the handover and only then overwrites the field. Device
// requests follow from a change of presenter alone, and only on the host's client.
constexpr qsizetype kBannerNameLength = 15;
constexpr qreal kRoleBannerFontSize = 28;
// The main-window banner's colours, 0xAARRGGBB.
constexpr quint32 kAlertTextColor = 0xE0FEFEFE;
constexpr quint32 kAlertBackgroundColor = 0xA6000000;
constexpr float kRoleBannerPosition = 0.5f;
constexpr double kRoleBannerSeconds = 5.0;

// Any order from 1 up counts as the same pinned state: a move from 3 to 5 compares 1 with 1 and
// posts nothing, while 0 to 3 posts setUserInfoOrder.
qint64 pinnedValue(qint64 order) { return order >= 1 ? 1 : order; }

// Client kinds of the web clients, whose microphone is an invitation.
bool isWebClient(qint64 userType) { return userType >= 1 && userType <= 6; }

void post(const QString& name, const QVariantMap& payload) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(name, payload);
}

QString text(qint64 value) { return QNCoreUtility::stringForLongLong(value); }

}  // namespace

// Length is counted in UTF-16 units: a name of 14 passes unchanged, one of 15 or more goes to the
// cut and gets three dots.
QString QNMeetingCenter::bannerDisplayName(const QString& name) {
    if (name.size() < kBannerNameLength) return name;
    return nk::leftWholeCharacters(name, kBannerNameLength) + QStringLiteral("...");
}

void QNMeetingCenter::doUpdateNewUserInfo(const std::shared_ptr<VLUserInfo>& info,
                                          const std::shared_ptr<QNUserSession>& snapshot) {
    if (!info) return;
    // Without a snapshot the old role and order count as 0, so each role the new record holds is
    // reported as gained.
    const std::shared_ptr<VLUserInfo> old = snapshot ? snapshot->userInfo() : nullptr;
    const qint64 oldRole = old ? old->role() : 0;
    const qint64 newRole = info->role();
    const QString idText = text(info->userID());

    const qint64 oldPinned = pinnedValue(old ? old->order() : 0);
    const qint64 newPinned = pinnedValue(info->order());
    if (oldPinned != newPinned) {
        const QVariantMap payload{{QStringLiteral("userID"), idText},
                                  {QStringLiteral("oldRoleLecturer"), text(oldPinned)},
                                  {QStringLiteral("newRoleLecturer"), text(newPinned)}};
        if (oldPinned >= 1) post(nk::notificationName<CenterNotificationName::cancelUserInfoOrder>(), payload);
        if (newPinned >= 1) post(nk::notificationName<CenterNotificationName::setUserInfoOrder>(), payload);
    }

    // Each row holds the field, the lookup and the handover of one role as member pointers, so
    // that both roles run through the same steps in the same order.
    struct RoleChange {
        qint64 bit;
        qint64 QNMeetingCenter::*current;
        qint64 (QNMeetingCenter::*find)() const;
        void (QNMeetingCenter::*handOver)(qint64, qint64);
        const char* oldKey;
        const char* newKey;
        const char* gained;
        const char* lost;
        const char* banner;
    };
    // The presenter first: a record that changes both gives the host banner last.
    const RoleChange changes[] = {
        {VLUserInfo::kRoleLecturer, &QNMeetingCenter::m_currentRoleLecturerID,
         &QNMeetingCenter::getCurrentUserRoleLecturer, &QNMeetingCenter::doUpdateNewLecturer, "oldRoleLecturer",
         "newRoleLecturer", CenterNotificationName::setRoleLecturer, CenterNotificationName::cancelRoleLecturer,
         "主讲人变更为：%1"},
        {VLUserInfo::kRoleOrganizer, &QNMeetingCenter::m_currentRoleOrganizerID,
         &QNMeetingCenter::getCurrentUserRoleOrganizer, &QNMeetingCenter::doUpdateNewOrganizer, "oldRoleOrganizer",
         "newRoleOrganizer", CenterNotificationName::setRoleOrganizer, CenterNotificationName::cancelRoleOrganizer,
         "主持人变更为：%1"},
    };
    for (const RoleChange& change : changes) {
        if ((oldRole & change.bit) == (newRole & change.bit)) continue;
        // Must be read before the field is overwritten below. If the field holds 7 and the lookup
        // finds 9, the handover gets (9, 7), the field becomes 9 and the payload carries old 7 and
        // new 9. If the record of 7 then loses the bit while the lookup still finds 9, both values
        // are 9 and the handover does nothing.
        const qint64 previous = this->*change.current;
        const qint64 current = (this->*change.find)();
        (this->*change.handOver)(current, previous);
        this->*change.current = current;
        const QVariantMap payload{{QStringLiteral("userID"), idText},
                                  {QString::fromLatin1(change.oldKey), text(previous)},
                                  {QString::fromLatin1(change.newKey), text(current)}};
        // The bits differ here, so exactly one of the two branches runs, and only a gain shows a
        // banner.
        if (newRole & change.bit) {
            post(QString::fromLatin1(change.gained), payload);
            showRoleBanner(QString::fromUtf8(change.banner), info);
        }
        if (oldRole & change.bit) post(QString::fromLatin1(change.lost), payload);
    }
}

void QNMeetingCenter::showRoleBanner(const QString& format, const std::shared_ptr<VLUserInfo>& info) {
    MeetingDispatchCalls& dispatch = MeetingDispatchCalls::current();
    dispatch.fadeOutAlertNormalMain();
    QObject* banner = dispatch.showMainWindowAlertMessageNew(format.arg(bannerDisplayName(info->userName())),
                                                            kRoleBannerFontSize, kAlertTextColor,
                                                            kAlertBackgroundColor, kRoleBannerPosition,
                                                            kRoleBannerSeconds);
    dispatch.setNormalAlertMain(banner);
}

void QNMeetingCenter::doUpdateNewLecturer(qint64 newLecturerID, qint64 oldLecturerID) {
    if (!isMyUserRoleOrganizer() || newLecturerID == oldLecturerID || oldLecturerID == 0 ||
        oldLecturerID == m_myUserID)
        return;
    const std::shared_ptr<QNUserSession> session = getUserSessionByID(oldLecturerID);
    const std::shared_ptr<VLUserInfo> record = session ? session->userInfo() : nullptr;
    if (session && session->userPhoneID() != 0) closeUserMicrophone(session->userPhoneID());
    // A web client gets the invitation call in place of the microphone request; the telephone line
    // above and the camera below are handled for either kind of client.
    if (record && isWebClient(record->userType())) {
        if (m_broadcastManager) m_broadcastManager->inviteWebUser(oldLecturerID, false);
    } else if (record && record->hasMicrophone()) {
        closeUserMicrophone(oldLecturerID);
    }
    if (record && record->hasCamera()) closeUserCamera(oldLecturerID);
}

// Has no work to do but must exist, because the loop over the roles calls a handover for each row
// of its table.
void QNMeetingCenter::doUpdateNewOrganizer(qint64 newOrganizerID, qint64 oldOrganizerID) {
    // A change of host takes no device from anybody.
    Q_UNUSED(newOrganizerID);
    Q_UNUSED(oldOrganizerID);
}
