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
    // The participant menu of a participants-list row, for the host: pin
    // (401) or unpin (402), make presenter (405) or withdraw it (406),
    // hand over the host role (416), lower the hand (403), eject (407),
    // each where it applies. Null for user id 0, a participant without a
    // session, or my own row while I am host and presenter. Choosing an
    // item posts "contactViewCell_moreMenuItemDidPressed:" with the four
    // keys above and "itemUserID".
    QNMenu* menuMoresUserWithUserRole(qint64 role, qint64 userID);

    // The tag of a row, 0 for a separator.
    static qint64 tagOfAction(const QAction* action);

private:
    MyMenuHelper() = default;
};
