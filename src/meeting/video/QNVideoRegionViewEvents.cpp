// The video region's meeting events: role changes re-order and relabel the
// tiles, audio levels light the tiles' meters, the main window's full-screen
// exits end the region's own full screen, and a tile's full-screen button
// toggles it.

#include "meeting/video/QNVideoRegionView.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoWaveValueView.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QPointer>

namespace {

// A notification posted without an object gives an empty map, so the handlers can look up keys
// without testing the optional first.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

}  // namespace

// The region registers itself as the observer, which lets uninsertNotification drop the
// registrations with a single call. The lambdas hold a bare this, so none of them may run once the
// region is gone.
void QNVideoRegionView::insertNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // One handler serves the four role changes, because it ignores the payload and works
    // everything out again from the current roles.
    auto role = [this](const nk::Notification&) { roomDidChangeRole(); };
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleLecturer), this, role);
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleLecturer), this, role);
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleOrganizer), this, role);
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleOrganizer), this, role);
    center.addObserver(QString::fromLatin1(QNNotificationName::microphoneAudioWaveValue), this,
                       [this](const nk::Notification& n) { microphoneAudioWaveValue(objectOf(n)); });
    center.addObserver(QString::fromLatin1(QNNotificationName::speakerAudioWaveValueUserID), this,
                       [this](const nk::Notification& n) { speakerAudioWaveValueUserID(objectOf(n)); });
    auto exit = [this](const nk::Notification&) { meetingViewWillExitFullScreen(); };
    center.addObserver(QString::fromLatin1(MeetingNotificationName::viewWillExitFullScreen), this, exit);
    center.addObserver(QString::fromLatin1(MeetingNotificationName::windowWillExitFullScreen), this, exit);
    center.addObserver(QString::fromLatin1(MeetingNotificationName::videoItemFullScreenButtonDidPress), this,
                       [this](const nk::Notification& n) { videoViewDoubleTap(objectOf(n)); });
}

void QNVideoRegionView::uninsertNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// The sort comes first: it rewrites the id list and binds users to tiles, and the steps after it
// work on that result.
void QNVideoRegionView::roomDidChangeRole() {
    resetSortVideoItemInfos(m_maxVideos);
    updateVideoItemsWorkByShowMode(m_showMode);
    // The size is ignored; passing one selects the overload that goes straight to
    // layoutCurrentVideoItemSubViews.
    layoutAllSubviews(QSizeF());
    // Re-mapping labels newly bound tiles only. A user who keeps a tile but gains or loses a role
    // gets the new name suffix here.
    resetAllItemViewsNameLabel();
}

// Null for user 0 and for a user without a tile, for example one cut by the maximum; the level is
// then dropped.
QNVideoItemView* QNVideoRegionView::waveTile(qint64 userID) const { return getVideoItemViewByItemID(userID); }

void QNVideoRegionView::microphoneAudioWaveValue(const QVariantMap& object) {
    const qint64 value = longLongValue(object.value(QStringLiteral("value")));
    // The microphone level is always mine, whatever the payload names.
    if (QNVideoItemView* tile = waveTile(QNMeetingCenter::sharedInstance()->myUserID()))
        tile->waveLabel()->resetUserWaveValue(value);
}

void QNVideoRegionView::speakerAudioWaveValueUserID(const QVariantMap& object) {
    const qint64 value = longLongValue(object.value(QStringLiteral("value")));
    qint64 userID = longLongValue(object.value(QStringLiteral("userID")));
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = center->getUserSessionByID(userID);
    // A telephone participant's level is shown on the tile of the parent user. Without a session
    // the id is used as it was sent.
    if (session && session->isUserTypeTelephone()) {
        userID = center->getTelPhoneParentUserID(userID);
        if (userID == 0) return;
    }
    if (QNVideoItemView* tile = waveTile(userID)) tile->waveLabel()->resetUserWaveValue(value);
}

void QNVideoRegionView::meetingViewWillExitFullScreen() {
    // Both fields are cleared before the layout is requested, so it already finds the region out
    // of full screen.
    m_fullScreenUserID = 0;
    m_isVideoShowModeFullScreen = false;
    // If the call runs later, the region may have been deleted by then; the guarded pointer turns
    // null and the layout is skipped.
    QPointer<QNVideoRegionView> self(this);
    QNDispatchThreadHelp::callInMainThread([self] {
        if (self) self->layoutAllSubviews();
    });
}
