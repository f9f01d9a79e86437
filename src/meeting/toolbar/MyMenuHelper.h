#pragma once
// The drop-down menus of the toolbar's audio, video and more items, built
// anew at every pop-up for the current role, cameras, saved camera size,
// recording and lock state. Choosing a row posts
// "leftToolBarItem_rightMenuItemDidPressed:" on a later turn of the main
// loop (after the menu closed) with {"itemView", "itemSender", "itemTag",
// "itemState"} and, for a camera row, "representedObject". Headers and
// disabled rows cannot be chosen. Main thread.

#include <QString>
#include <QVariant>

class QNMenu;
class QAction;

class MyMenuHelper {
public:
    static MyMenuHelper& sharedInstance();

    // The role argument is not read: the menus follow the state center.
    QNMenu* menuAudioInfoWithUserRole(qint64 role);
    QNMenu* menuVideoInfoWithUserRole(qint64 role);
    QNMenu* menuMoresInfoWithUserRole(qint64 role);

    // The tag of a row, 0 for a separator.
    static qint64 tagOfAction(const QAction* action);

private:
    MyMenuHelper() = default;
};
