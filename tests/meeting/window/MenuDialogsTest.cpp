// The toolbar's menus: where they pop up, and the rows that open a
// settings dialog, each from the window registry on a later turn.

#include "MeetingWindowTest.h"
#include "bridge/BridgeVideoDefaultsKeys.h"
#include "media/VLCameraEngine.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/dialogs/QNMeetingCameraView.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "platform/UserDefaults.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>

// Each tag goes through the same cycle: send the command, check that nothing exists yet, drain,
// find the dialog under its key, close it, drain again.
TEST_F(MeetingWindowTest, MenuRowsOpenTheirSettingsDialogs) {
    nk::meeting::registerMeetingDialogs();
    joinAs(7);
    const struct {
        qint64 tag;
        const char* key;
    } rows[] = {
        {103, "MyCallPhoneWindowControllerKey"}, {307, "MySetNameWindowControllerKey"},
        {308, "MyNetworkWindowControllerKey"},   {309, "MyAddressWindowControllerKey"},
        {310, "MyMessageWindowControllerKey"},   {417, "MyRoomHostWindowControllerKey"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const QString key = QString::fromLatin1(row.key);
        view->menuCommandWithTag(row.tag, QVariant());
        // This must be read before the drain below, since draining runs the queued opening and
        // would hide a dialog created inside the call.
        EXPECT_FALSE(dispatch->hasWindowController(key)) << "opened on a later turn, not inside the menu's call";
        drainEvents();
        QWidget* dialog = dispatch->windowForKey(key);
        // A fatal check, because the pointer is used right after it; a missing dialog ends the
        // test and the remaining rows are not tried.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
        // Lets the work queued by the close run before the next row sends its command.
        drainEvents();
    }
}

// A camera picked in the toolbar's size menu while the camera dialog
// previews is the dialog's own from then on: its Cancel keeps it.
TEST_F(MeetingWindowTest, TheSizeMenusCameraReachesAnOpenCameraDialog) {
    nk::meeting::registerMeetingDialogs();
    joinAs(7);
    auto& defaults = nk::UserDefaults::standard();
    const QString key = QString::fromLatin1(nk::bridgekeys::kSaveVideoUniqueName);
    // The starting name differs from the one picked later, so a Cancel that put the old camera
    // back would show as "synthetic-camera" in the last check.
    defaults.setString(key, QStringLiteral("synthetic-camera"));
    view->menuCommandWithTag(202, QVariant());
    drainEvents();
    auto* pane = qobject_cast<QNMeetingCameraView*>(dispatch->cameraView());
    ASSERT_NE(pane, nullptr);
    // The status is a set of bits, so only the preview bit is tested. The case depends on the pick
    // arriving while the preview runs.
    ASSERT_TRUE(VLCameraEngine::sharedInstance()->myStatus() & VLCameraEngine::kStatusPreview);

    view->menuCommandWithTag(211, QVariantMap{{"uniqueName", "second-camera"}});
    drainEvents();
    // Checked before Cancel as well, to tell a choice that was never stored from one that Cancel
    // undid.
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("second-camera"));
    pane->cancelButtonDidPressed(nullptr);
    drainEvents();
    EXPECT_EQ(defaults.stringForKey(key), QStringLiteral("second-camera")) << "the dialog was told of the choice";
}

TEST_F(MeetingWindowTest, TheMoreItemsPressAndItsTriangleOpenOneMenuAtTheItemsTopBesideTheColumn) {
    joinAs(7);
    controller->window()->show();
    drainEvents();
    QNLeftToolBarItemView* more = view->leftToolBarView()->moreItem();
    QNLeftToolBarItemView* audio = view->leftToolBarView()->audioItem();
    // The point where each press's menu opened, and its first row.
    const auto popUp = [&](const char* name, QNLeftToolBarItemView* item) {
        // These values stay as they are if no menu is up when the timer fires.
        QPoint at(-1, -1);
        QString first;
        // Queued before the post, because a menu that runs its own event loop would hold up the
        // post until something closes it. The captured locals outlive the callback as long as it
        // runs by the drain below.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                at = menu->pos();
                for (QAction* action : menu->actions())
                    if (!action->text().trimmed().isEmpty() && first.isEmpty()) first = action->text().trimmed();
                menu->close();
            }
        });
        nk::NotificationCenter::defaultCenter().post(
            QString::fromLatin1(name), QVariantMap{{"itemView", QVariant::fromValue<QObject*>(item)},
                                                   {"itemTag", QString::number(item->itemTag())},
                                                   {"itemState", QString::number(item->itemState())}});
        // Runs the timer here if the post returned without spinning an event loop.
        drainEvents();
        return std::make_pair(at, first);
    };
    const auto byPress = popUp(MeetingNotificationName::toolBarLeftButtonDidPressed, more);
    const auto byTriangle = popUp(MeetingNotificationName::toolBarRightButtonDidPressed, more);
    // Compares both the position and the first row's text.
    EXPECT_EQ(byPress, byTriangle);
    // A popup's position is in screen coordinates, so x = 120 within the view is mapped to global
    // before comparing.
    EXPECT_EQ(byPress.first.x(), view->mapToGlobal(QPoint(120, 0)).x()) << "beside the 120-point column";
    EXPECT_EQ(byPress.first.y(), more->mapToGlobal(QPoint(0, 0)).y()) << "at the item's top";
    const auto audioMenu = popUp(MeetingNotificationName::toolBarRightButtonDidPressed, audio);
    EXPECT_EQ(audioMenu.first.y(), audio->mapToGlobal(QPoint(0, 0)).y());
    EXPECT_NE(audioMenu.second, byPress.second) << "each item its own menu";
}
