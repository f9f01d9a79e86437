/*
 * Builds drop-down menus from the meeting center, the user defaults and the camera list as they
 * stand at the call, and turns a chosen row into a notification. The menu methods start from
 * newMenu and add rows through small helpers that store the tag, and for selectable rows the
 * state, as dynamic properties on the action. Triggering a selectable row runs postChoice, which
 * copies those values and posts them from a deferred main-thread call. No reference to a returned
 * menu is kept here, so its lifetime is the caller's business.
 */
#include "meeting/toolbar/MyMenuHelper.h"

#include "bridge/CameraCaptureCalls.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/UserDefaults.h"
#include "platform/TestReset.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyMenuTitleView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMenu.h"
#include "ui/QNMenuItem.h"
#include "util/NSContorlUtility.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/BridgeVideoDefaultsKeys.h"

#include <QAction>
#include <QFontMetricsF>
#include <QPointer>

namespace {

constexpr const char* kTagProperty = "nkMenuTag";
// Written by addRow alone; on an action without it the property reads as 0.
constexpr const char* kStateProperty = "nkMenuState";
constexpr double kMenuMinimumWidth = 140;

QNMenu* newMenu() {
    auto* menu = new QNMenu();
    menu->setMinimumWidth(int(kMenuMinimumWidth));
    return menu;
}

// Posts the chosen row on a later turn of the main loop, after the menu
// closed: the action's tag and state as they were built, and its
// represented object under `objectKey` when it has one.
void postChoice(QAction* action, const char* name, const QString& objectKey) {
    // The deferred call may run after the menu and its rows are deleted, so the row is held weakly
    // and its values are copied now. If the row is gone by then, "itemView" and "itemSender" carry
    // null pointers while the rest of the payload is intact.
    QPointer<QAction> row(action);
    const qint64 tag = MyMenuHelper::tagOfAction(action);
    const qint64 state = action->property(kStateProperty).toLongLong();
    const QVariant represented = action->data();
    const QString notice = QString::fromLatin1(name);
    QNDispatchThreadHelp::callInMainThread([row, tag, state, represented, notice, objectKey] {
        // Tag and state travel as decimal text, for instance "131" and "1", so an observer has to
        // convert them back.
        QVariantMap payload{{QStringLiteral("itemView"), QVariant::fromValue<QObject*>(row.data())},
                            {QStringLiteral("itemSender"), QVariant::fromValue<QObject*>(row.data())},
                            {QStringLiteral("itemTag"), QString::number(tag)},
                            {QStringLiteral("itemState"), QString::number(state)}};
        // Without a represented object the key is left out altogether, not sent with an empty
        // value.
        if (represented.isValid()) payload.insert(objectKey, represented);
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(notice, payload, std::nullopt, false);
    });
}

// A selectable row: its widened title ("&" shown as itself), tag, state
// (1: a check mark) and represented object; it posts `name` when chosen.
QAction* addRow(QMenu* menu, const QString& title, qint64 tag, const char* name, const QString& objectKey,
                qint64 state = 0, const QVariant& represented = QVariant()) {
    // Widened before the ampersands are doubled, so the width measured is that of the text as
    // shown: "A&B" is measured with one ampersand, then handed to Qt as "A&&B", since a single one
    // would mark B as a mnemonic.
    QString shown = MyMenuHelper::testWidthString(title);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* action = menu->addAction(shown);
    action->setProperty(kTagProperty, tag);
    action->setProperty(kStateProperty, state);
    action->setEnabled(true);
    // Qt toggles a checkable action before it emits triggered, so at the time of the choice the
    // live check mark is already flipped. The stored property still holds the state as built,
    // which is why postChoice reads that one.
    if (state == 1) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (represented.isValid()) action->setData(represented);
    // The action is sender and context at once, so the connection ends with it and the captured
    // pointer stays valid. `name` is kept as a bare pointer and must outlive the row, as a string
    // constant does.
    QObject::connect(action, &QAction::triggered, action,
                     [action, name, objectKey] { postChoice(action, name, objectKey); });
    return action;
}

QAction* addToolbarRow(QMenu* menu, const QString& title, qint64 tag, qint64 state = 0,
                       const QVariant& represented = QVariant()) {
    return addRow(menu, title, tag, MeetingNotificationName::toolBarRightMenuItemDidPressed,
                  QStringLiteral("representedObject"), state, represented);
}

// A row without a command: its widened title, disabled.
QAction* addDisabledRow(QMenu* menu, const QString& title, qint64 tag) {
    QAction* action = menu->addAction(MyMenuHelper::testWidthString(title));
    action->setProperty(kTagProperty, tag);
    action->setEnabled(false);
    return action;
}

// A heading: the raw title in a MyMenuTitleView, disabled.
QAction* addTitleRow(QMenu* menu, const QString& title, qint64 tag) {
    auto* item = new QNMenuItem(MyMenuHelper::titleViewWithRect(QRectF(0, 0, 120, 22), title), menu);
    item->setText(title);
    item->setTag(tag);
    // The tag is stored a second time as the property because tagOfAction and postChoice read only
    // that.
    item->setProperty(kTagProperty, tag);
    item->setEnabled(false);
    menu->addAction(item);
    return item;
}

qint64 defaultsInteger(const char* key) {
    return longLongValue(nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)));
}

}  // namespace

MyMenuHelper& MyMenuHelper::sharedInstance() {
    // Both statics are initialised on the first call only. The comma expression registers a reset
    // with an empty body and yields true, so the registration happens once however often the
    // instance is asked for.
    static MyMenuHelper helper;
    // It builds menus and keeps none of them.
    static const bool resettable = (nk::addTestReset("MyMenuHelper", nk::TestResetKind::Singleton, [] {}), true);
    (void)resettable;
    return helper;
}

// A missing property converts to 0, so a separator and the hidden first row of the participant
// menu answer the same as a null action.
qint64 MyMenuHelper::tagOfAction(const QAction* action) {
    return action ? action->property(kTagProperty).toLongLong() : 0;
}

MyMenuTitleView* MyMenuHelper::titleViewWithRect(const QRectF& rect, const QString& title) {
    auto* view = new MyMenuTitleView(rect);
    view->setFixedSize(rect.size().toSize());
    view->labelTitle()->setText(title.isNull() ? QLatin1String("") : title);
    return view;
}

QString MyMenuHelper::testWidthString(const QString& title) {
    QString result = title.isNull() ? QStringLiteral("  ") : title;
    // Measured once, before any space is added.
    const double width = QFontMetricsF(NSContorlUtility::systemFont(13)).horizontalAdvance(result);
    // A step, not padding to a common width: a title 80 wide gets the eleven spaces, one 81 wide
    // gets none. The test is on the original title, so the two spaces that replace a null one are
    // not widened further, and an empty title stays empty.
    if (!title.isEmpty() && width <= 80.0) result += QString(11, QLatin1Char(' '));
    return result;
}

QNMenu* MyMenuHelper::menuAudioInfoWithUserRole(qint64) {
    QNMenu* menu = newMenu();
    addTitleRow(menu, QStringLiteral("麦克风"), 102);
    addToolbarRow(menu, QStringLiteral("内置麦克风"), 131, 1);
    menu->addSeparator();
    addTitleRow(menu, QStringLiteral("扬声器"), 101);
    addToolbarRow(menu, QStringLiteral("内置扬声器"), 111, 1);
    menu->addSeparator();
    // The telephone row keeps tag 103 in both wordings, so an observer has to ask for the state of
    // the line to tell a call from a hang-up.
    const bool phone = QNMeetingCenter::sharedInstance()->myTelphoneIsActivate();
    addToolbarRow(menu, phone ? QStringLiteral("挂断我的电话") : QStringLiteral("呼叫我的电话"), 103);
    addDisabledRow(menu, QStringLiteral("音频设置"), 104);
    return menu;
}

QNMenu* MyMenuHelper::menuVideoInfoWithUserRole(qint64) {
    QNMenu* menu = newMenu();
    addTitleRow(menu, QStringLiteral("摄像头"), 201);
    const QString saved = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::bridgekeys::kSaveVideoUniqueName));
    // Both dimensions must be non-zero: a saved width of 640 with a height of 0 counts as video
    // off, which clears the check marks and offers tag 203.
    const bool videoOn = defaultsInteger(nk::bridgekeys::kSaveVideoWidth) != 0 && defaultsInteger(nk::bridgekeys::kSaveVideoHeight) != 0;
    // The camera engine's list (VLCameraEngine in the client), in its order.
    qint64 position = 0;
    for (const QVariant& entry : CameraCaptureCalls::current().getCurrentCameraInfos()) {
        // Counted for every entry, also one that is not a map, so a tag always follows the list
        // position: the third entry gets 213 whatever the second one was.
        ++position;
        QString title;  // null for an entry that is not a description
        bool on = false;
        if (entry.typeId() == QMetaType::QVariantMap) {
            const QVariantMap record = entry.toMap();
            const QString unique = record.value(QStringLiteral("uniqueName")).toString();
            const QString localized = record.value(QStringLiteral("localizedName")).toString();
            title = localized.isEmpty() ? unique : localized;
            // Compared with the unique name, not the title shown. The null test is needed because
            // QString treats null and empty as equal: with nothing saved, a camera without a
            // "uniqueName" would otherwise be checked.
            on = videoOn && !saved.isNull() && saved == unique;
        }
        addToolbarRow(menu, title, 210 + position, on ? 1 : 0, entry);
    }
    menu->addSeparator();
    if (videoOn) addToolbarRow(menu, QStringLiteral("停用摄像头"), 204);
    else addToolbarRow(menu, QStringLiteral("启用摄像头"), 203);
    menu->addSeparator();
    addToolbarRow(menu, QStringLiteral("视频设置"), 202);
    return menu;
}

QNMenu* MyMenuHelper::menuMoresInfoWithUserRole(qint64) {
    QNMenu* menu = newMenu();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Roles are bits that can be held together, so only the host bit is masked out and tested.
    const bool host = (center->getUserRoleByID(center->myUserID()) & VLUserInfo::kRoleOrganizer) != 0;
    if (host) {
        const bool recording = (center->recordingStatus() & QNMeetingCenter::kRecording) != 0;
        addToolbarRow(menu, recording ? QStringLiteral("录制中") : QStringLiteral("录制"), 302);
        addToolbarRow(menu, center->broadcastLocked() != 0 ? QStringLiteral("解除锁定") : QStringLiteral("锁定"), 303);
        menu->addSeparator();
    } else {
        addToolbarRow(menu, QStringLiteral("获取主持人身份"), 417);
        menu->addSeparator();
    }
    QNMenu* settings = menuMoresSubsWithUserRole(0);
    // Without the flags argument setParent would clear the window type and make the popup an
    // embedded child. The parent is needed as well, since addMenu does not take ownership.
    settings->setParent(menu, settings->windowFlags());
    settings->setTitle(testWidthString(QStringLiteral("设置")));
    // addMenu answers the submenu's own action, which does not pass through addRow: its tag is set
    // by hand, and opening it posts nothing.
    QAction* settingsRow = menu->addMenu(settings);
    settingsRow->setProperty(kTagProperty, 306);
    settingsRow->setEnabled(true);
    addToolbarRow(menu, QStringLiteral("消息通知"), 310);
    addToolbarRow(menu, QStringLiteral("帮助"), 304);
    menu->addSeparator();
    addToolbarRow(menu, QStringLiteral("关于"), 305);
    return menu;
}

QNMenu* MyMenuHelper::menuMoresSubsWithUserRole(qint64) {
    QNMenu* menu = newMenu();
    addToolbarRow(menu, QStringLiteral("修改姓名"), 307);
    menu->addSeparator();
    // Tags 104 and 202 are the ones the audio and video menus give the same entries, so a tag
    // names a command and not a place in a menu.
    addDisabledRow(menu, QStringLiteral("音频设置"), 104);
    addToolbarRow(menu, QStringLiteral("视频设置"), 202);
    menu->addSeparator();
    addToolbarRow(menu, QStringLiteral("优选网络"), 308);
    menu->addSeparator();
    return menu;
}

QNMenu* MyMenuHelper::menuMoresUserWithUserRole(qint64 role, qint64 userID) {
    if (userID == 0) return nullptr;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const std::shared_ptr<QNUserSession> session = center->getUserSessionByID(userID);
    if (!session) return nullptr;
    // `host` is about me, while `role` describes the participant the menu acts on; the conditions
    // below mix the two.
    const bool host = center->isMyUserRoleOrganizer();
    const bool mine = userID == center->myUserID();
    if (host && center->isMyUserRoleLecturer() && mine) return nullptr;
    QNMenu* menu = newMenu();
    // The pull-down button's own title row: present, never listed.
    QAction* first = menu->addAction(QLatin1String(""));
    first->setEnabled(false);
    first->setVisible(false);
    const std::shared_ptr<VLUserInfo> info = session->userInfo();
    const QString id = QString::number(userID);
    // The participant's id goes along as text under "itemUserID". `id` is captured by reference,
    // which holds because the lambda is not used after this method returns.
    const auto add = [menu, &id](const QString& title, qint64 tag, bool separator) {
        addRow(menu, title, tag, MeetingNotificationName::contactViewCellMoreMenuItemDidPressed,
               QStringLiteral("itemUserID"), 0, id);
        if (separator) menu->addSeparator();
    };
    // Every condition from here on includes `host`, so for anyone else the menu comes back with
    // just the hidden row, not as null.
    if (host && !mine) {
        // A participant without a record, or with order 0, counts as not pinned and is offered tag
        // 401.
        const bool pinned = info && info->order() > 0;
        add(pinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶"), pinned ? 402 : 401, true);
    }
    if (host && session->isCanSetRoleLecturer()) {
        const bool lecturer = (role & VLUserInfo::kRoleLecturer) != 0;
        add(lecturer ? QStringLiteral("取消主讲人") : QStringLiteral("设为主讲人"), lecturer ? 406 : 405, true);
    }
    if ((role & VLUserInfo::kRoleOrganizer) == 0 && host && session->isCanSetRoleOrganizer())
        add(QStringLiteral("转移主持人身份"), 416, true);
    if (info && info->isHandup() && host) add(QStringLiteral("取消举手"), 403, true);
    if (host && !mine) add(QStringLiteral("请出"), 407, false);
    return menu;
}
