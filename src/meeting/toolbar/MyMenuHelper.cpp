#include "meeting/toolbar/MyMenuHelper.h"

#include "bridge/CameraCaptureCalls.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/UserDefaults.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/QNMenu.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QAction>
#include <QPointer>

namespace {

constexpr const char* kTagProperty = "nkMenuTag";

QAction* addRow(QMenu* menu, const QString& title, qint64 tag, bool enabled = true, bool checked = false,
                const QVariant& represented = QVariant()) {
    QAction* action = menu->addAction(title + QStringLiteral("    "));
    action->setProperty(kTagProperty, tag);
    action->setEnabled(enabled);
    if (checked) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    if (represented.isValid()) action->setData(represented);
    QPointer<QAction> weak(action);
    QObject::connect(action, &QAction::triggered, action, [weak, tag, represented] {
        const qint64 state = weak && weak->isChecked() ? 1 : 0;
        QObject* sender = weak.data();
        QNDispatchThreadHelp::callInMainThread([sender, tag, state, represented] {
            QVariantMap payload{{QStringLiteral("itemView"), QVariant::fromValue(sender)},
                                {QStringLiteral("itemSender"), QVariant::fromValue(sender)},
                                {QStringLiteral("itemTag"), QString::number(tag)},
                                {QStringLiteral("itemState"), QString::number(state)}};
            if (represented.isValid()) payload.insert(QStringLiteral("representedObject"), represented);
            QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
                QString::fromLatin1(MeetingNotificationName::toolBarRightMenuItemDidPressed), payload);
        });
    });
    return action;
}

// A participant menu row: posts the row's tag and participant.
QAction* addUserRow(QMenu* menu, const QString& title, qint64 tag, qint64 userID) {
    QAction* action = menu->addAction(title + QStringLiteral("    "));
    action->setProperty(kTagProperty, tag);
    QPointer<QAction> weak(action);
    QObject::connect(action, &QAction::triggered, action, [weak, tag, userID] {
        QObject* sender = weak.data();
        QNDispatchThreadHelp::callInMainThread([sender, tag, userID] {
            const QVariantMap payload{{QStringLiteral("itemView"), QVariant::fromValue(sender)},
                                      {QStringLiteral("itemSender"), QVariant::fromValue(sender)},
                                      {QStringLiteral("itemTag"), QString::number(tag)},
                                      {QStringLiteral("itemState"), QStringLiteral("0")},
                                      {QStringLiteral("itemUserID"), QString::number(userID)}};
            QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
                QString::fromLatin1(MeetingNotificationName::contactViewCellMoreMenuItemDidPressed), payload);
        });
    });
    return action;
}

QAction* addHeader(QMenu* menu, const QString& title, qint64 tag) { return addRow(menu, title, tag, false); }

bool savedSizeIsZero() {
    auto& d = nk::UserDefaults::standard();
    return longLongValue(d.stringForKey(QStringLiteral("save.video.width"))) == 0 &&
           longLongValue(d.stringForKey(QStringLiteral("save.video.height"))) == 0;
}

}  // namespace

MyMenuHelper& MyMenuHelper::sharedInstance() {
    static MyMenuHelper helper;
    return helper;
}

qint64 MyMenuHelper::tagOfAction(const QAction* action) {
    return action ? action->property(kTagProperty).toLongLong() : 0;
}

QNMenu* MyMenuHelper::menuAudioInfoWithUserRole(qint64) {
    auto* menu = new QNMenu();
    addHeader(menu, QStringLiteral("麦克风"), 102);
    addRow(menu, QStringLiteral("内置麦克风"), 131, true, true);
    menu->addSeparator();
    addHeader(menu, QStringLiteral("扬声器"), 101);
    addRow(menu, QStringLiteral("内置扬声器"), 111, true, true);
    menu->addSeparator();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto me = center->getUserSessionByID(center->myUserID());
    const bool phone = me && me->userPhoneID() != 0;
    addRow(menu, phone ? QStringLiteral("挂断我的电话") : QStringLiteral("呼叫我的电话"), 103);
    addRow(menu, QStringLiteral("音频设置"), 104, false);
    return menu;
}

QNMenu* MyMenuHelper::menuVideoInfoWithUserRole(qint64) {
    auto* menu = new QNMenu();
    addHeader(menu, QStringLiteral("摄像头"), 201);
    const QString saved = nk::UserDefaults::standard().stringForKey(QStringLiteral("save.video.uniqueName"));
    const bool off = savedSizeIsZero();
    int position = 0;
    for (const QVariant& entry : CameraCaptureCalls::current().getCurrentCameraInfos()) {
        if (entry.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap record = entry.toMap();
        ++position;
        const QString unique = record.value(QStringLiteral("uniqueName")).toString();
        const QString localized = record.value(QStringLiteral("localizedName")).toString();
        addRow(menu, localized.isEmpty() ? unique : localized, 210 + position, true, unique == saved && !off, record);
    }
    menu->addSeparator();
    addRow(menu, off ? QStringLiteral("启用摄像头") : QStringLiteral("停用摄像头"), off ? 203 : 204);
    menu->addSeparator();
    addRow(menu, QStringLiteral("视频设置"), 202);
    return menu;
}

QNMenu* MyMenuHelper::menuMoresInfoWithUserRole(qint64) {
    auto* menu = new QNMenu();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMyUserRoleOrganizer()) {
        addRow(menu, center->recordingStatus() == 1 ? QStringLiteral("录制中") : QStringLiteral("录制"), 302);
        addRow(menu, center->broadcastLocked() != 0 ? QStringLiteral("解除锁定") : QStringLiteral("锁定"), 303);
        menu->addSeparator();
    } else {
        addRow(menu, QStringLiteral("获取主持人身份"), 417);
        menu->addSeparator();
    }
    QMenu* settings = menu->addMenu(QStringLiteral("设置    "));
    settings->menuAction()->setProperty(kTagProperty, 306);
    addRow(settings, QStringLiteral("修改姓名"), 307);
    settings->addSeparator();
    addRow(settings, QStringLiteral("音频设置"), 104, false);
    addRow(settings, QStringLiteral("视频设置"), 202);
    settings->addSeparator();
    addRow(settings, QStringLiteral("优选网络"), 308);
    settings->addSeparator();
    addRow(menu, QStringLiteral("消息通知"), 310);
    addRow(menu, QStringLiteral("帮助"), 304);
    menu->addSeparator();
    addRow(menu, QStringLiteral("关于"), 305);
    return menu;
}

QNMenu* MyMenuHelper::menuMoresUserWithUserRole(qint64 role, qint64 userID) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto session = userID == 0 ? nullptr : center->getUserSessionByID(userID);
    if (!session) return nullptr;
    const bool host = center->isMyUserRoleOrganizer();
    const bool mine = userID == center->myUserID();
    if (mine && host && center->isMyUserRoleLecturer()) return nullptr;
    const auto info = session->userInfo();
    auto* menu = new QNMenu();
    if (!host) return menu;
    if (!mine) {
        const bool pinned = info && info->order() > 0;
        addUserRow(menu, pinned ? QStringLiteral("取消置顶") : QStringLiteral("置顶"), pinned ? 402 : 401, userID);
        menu->addSeparator();
    }
    if (center->isCanChangeUserRoleLecturerByID(userID)) {
        const bool lecturer = (role & VLUserInfo::kRoleLecturer) != 0;
        addUserRow(menu, lecturer ? QStringLiteral("取消主讲人") : QStringLiteral("设为主讲人"), lecturer ? 406 : 405,
                   userID);
        menu->addSeparator();
    }
    if ((role & VLUserInfo::kRoleOrganizer) == 0 && session->isCanSetRoleOrganizer()) {
        addUserRow(menu, QStringLiteral("转移主持人身份"), 416, userID);
        menu->addSeparator();
    }
    if (info && info->isHandup()) {
        addUserRow(menu, QStringLiteral("取消举手"), 403, userID);
        menu->addSeparator();
    }
    if (!mine) addUserRow(menu, QStringLiteral("请出"), 407, userID);
    return menu;
}
