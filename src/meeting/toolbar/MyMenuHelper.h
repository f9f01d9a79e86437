#pragma once
// The drop-down menus of the toolbar's audio, video and more items, and the
// host's menu of actions on one participant, built anew at every request
// from the state of that moment (role, telephone line, cameras and the saved
// camera size, recording bit, room lock, the participant's record).
//
// Menus are at least 140 wide. A row's tag is its action's "nkMenuTag"
// property (tagOfAction), its represented object the action's data, its
// state 1 a check mark. Title rows are MyMenuTitleView rows (120 x 22) and
// disabled; a row without a command is disabled too. Choosing a row posts,
// on a later turn of the main loop, "leftToolBarItem_rightMenuItemDidPressed:"
// (toolbar menus) or "contactViewCell_moreMenuItemDidPressed:" (participant
// menu) with {"itemView", "itemSender": the action, "itemTag", "itemState"}
// and "representedObject" (a camera row) or "itemUserID". Main thread.

#include <QRectF>
#include <QString>
#include <QVariant>

class QAction;
class MyMenuTitleView;
class QNMenu;

class MyMenuHelper {
public:
    static MyMenuHelper& sharedInstance();

    // The role arguments of the three toolbar menus are not read: the menus
    // follow the state center.
    // 102 "麦克风" title, 131 "内置麦克风" (on), 101 "扬声器" title, 111
    // "内置扬声器" (on), 103 "挂断我的电话" while my telephone line is
    // connected, else "呼叫我的电话", 104 "音频设置" (disabled).
    QNMenu* menuAudioInfoWithUserRole(qint64 role);
    // 201 "摄像头" title; a row per camera (211, 212, ...) titled by its
    // "localizedName" or "uniqueName", on for the saved camera while the
    // saved size is non-zero; 204 "停用摄像头" or 203 "启用摄像头"; 202
    // "视频设置".
    QNMenu* menuVideoInfoWithUserRole(qint64 role);
    // The host: 302 "录制中"/"录制", 303 "解除锁定"/"锁定"; anyone else 417
    // "获取主持人身份"; then 306 "设置" (the settings submenu), 310, 304, 305.
    QNMenu* menuMoresInfoWithUserRole(qint64 role);
    // 307, 104 (disabled), 202, 308, ending with a separator.
    QNMenu* menuMoresSubsWithUserRole(qint64 role);
    // The participant menu (`role`: the participant's role bits): a hidden
    // first row, then for the host pin 401 or unpin 402, presenter 405 or
    // 406, hand over the host role 416, lower the hand 403, eject 407, each
    // where it applies. Null for user id 0, a participant without a session,
    // or my own row while I am host and presenter.
    QNMenu* menuMoresUserWithUserRole(qint64 role, qint64 userID);

    // A title row's view: `title` in its label ("" for a null title).
    static MyMenuTitleView* titleViewWithRect(const QRectF& rect, const QString& title);
    // A row title as shown: a null title reads "  "; a non-empty one at most
    // 80 wide in the 13-pixel menu font gains eleven trailing spaces.
    static QString testWidthString(const QString& title);

    // The tag of a row, 0 for a separator.
    static qint64 tagOfAction(const QAction* action);

private:
    MyMenuHelper() = default;
};
