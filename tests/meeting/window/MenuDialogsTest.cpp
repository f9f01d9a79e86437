// The more, audio and settings menus' rows that open a settings dialog:
// each opens its dialog from the window registry on a later turn.

#include "MeetingWindowTest.h"
#include "meeting/dialogs/QNMeetingDialogs.h"

#include <QWidget>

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
        EXPECT_FALSE(dispatch->hasWindowController(key)) << "opened on a later turn, not inside the menu's call";
        drainEvents();
        QWidget* dialog = dispatch->windowForKey(key);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        dialog->close();
        drainEvents();
    }
}
