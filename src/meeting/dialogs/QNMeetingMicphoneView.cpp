/*
 * Shows the audio settings controls and moves two level bars while the engine reports. Both bars
 * hang on the single microphone level notification: its payload feeds the microphone bar, and the
 * speaker's level is fetched from the state center in the same callback. Subviews are built before
 * the observer is added, as the callback uses the bars unchecked. The controls change no setting
 * here, and both OK and Cancel simply close the window.
 */
#include "meeting/dialogs/QNMeetingMicphoneView.h"

#include "center/QNMeetingCenter.h"

#include "dispatch/QNNotificationNames.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNPopUpButton.h"
#include "util/NSContorlUtility.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QProgressBar>

namespace {

// The image names contain Chinese characters, so they are decoded as UTF-8; fromLatin1 would
// garble them and the lookup would use a wrong name.
QNBaseView* iconView(QWidget* parent, const char* image) {
    auto* view = new QNBaseView(QRectF(), parent);
    view->setIsImageScale(true);
    view->setImageNormal(MyCommonView::imageWithName(QString::fromUtf8(image), QStringLiteral("png")));
    view->show();
    return view;
}

QNPopUpButton* devicePopup(QWidget* parent) {
    QNPopUpButton* popup = MyCommonView::popupButtonWithRect(QRectF());
    popup->setParent(parent);
    popup->addItem(QStringLiteral("默认设备"));
    popup->show();
    return popup;
}

QProgressBar* levelBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    // The maximum of 20 matches the largest result of levelForWave(), so a full engine level fills
    // the bar exactly.
    bar->setRange(0, QNMeetingMicphoneView::kLevelMaximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->show();
    return bar;
}

MyStateButton* testButton(QWidget* parent) {
    MyStateButton* button = MyCommonView::hoverButtonWithRect(QRectF(0, 0, 64, 26), QStringLiteral("测试"));
    button->setParent(parent);
    button->show();
    return button;
}

}  // namespace

QNMeetingMicphoneView::QNMeetingMicphoneView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    installAllSubviews();
    installNotification();
}

int QNMeetingMicphoneView::levelForWave(qint64 level) {
    // Clamping comes before the narrowing to int, so out-of-range reports stay within the bar: 250
    // gives 20 and -3 gives 0. The division truncates, so 37 gives 7 and anything below 5 shows as
    // an empty bar.
    return int(std::clamp<qint64>(level, 0, 100) / 5);
}

void QNMeetingMicphoneView::installAllSubviews() {
    if (isInit()) return;
    QNMeetingBaseView::installAllSubviews();
    QNBaseView* content = containerView();
    m_iconSpeakView = iconView(content, "SettingPanel-icon-扬声器@2x");
    m_popupSpeak = devicePopup(content);
    m_levelSpeakView = levelBar(content);
    m_butttonSpeakTest = testButton(content);
    m_butttonSpeakTest->setTarget(this, [this](QNBaseButton* b) { speakTestButtonDidPressed(b); });
    m_iconMicphoneView = iconView(content, "SettingPanel-icon-麦克风@2x");
    m_popupMicphone = devicePopup(content);
    m_levelMicphoneView = levelBar(content);
    m_butttonMicphoneTest = testButton(content);
    m_butttonMicphoneTest->setTarget(this, [this](QNBaseButton* b) { micphoneTestButtonDidPressed(b); });
    m_checkMicphoneAutoLevel = MyCommonView::checkButtonWithRect(QRectF(), 255);
    m_checkMicphoneAutoLevel->setParent(content);
    m_checkMicphoneAutoLevel->show();
    // Qt emits clicked after the check state has toggled, so the handler reads the new state.
    // Passing this as context drops the connection when the pane is destroyed.
    connect(m_checkMicphoneAutoLevel, &QAbstractButton::clicked, this,
            [this] { checkMessageButtonClicked(m_checkMicphoneAutoLevel); });
    m_labelMicphoneAutoLevel = MyCommonView::stringLabelWithRect(QRectF(), QStringLiteral("自动调节"));
    m_labelMicphoneAutoLevel->setParent(content);
    m_labelMicphoneAutoLevel->show();
    layoutAllSubviews();
}

void QNMeetingMicphoneView::installNotification() {
    // The microphone's level comes with its notification; my speaker's
    // overall level is only stored in the state center (nothing posts it),
    // so it is read there on each of the engine's level reports.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(QNNotificationName::microphoneAudioWaveValue), this, [this](const nk::Notification& n) {
            // The level is read through its string form. A missing object, a missing key or text
            // that is no number all end as 0 and empty the microphone bar.
            const QVariantMap object = n.object.value_or(QVariantMap());
            m_levelMicphoneView->setValue(levelForWave(object.value(QStringLiteral("value")).toString().toLongLong()));
            // The speaker bar therefore moves only when a microphone report arrives, and keeps its
            // last value between reports.
            m_levelSpeakView->setValue(levelForWave(QNMeetingCenter::sharedInstance()->mySpeakerWaveValue()));
        });
}

void QNMeetingMicphoneView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    layoutWorkSubviews();
}

void QNMeetingMicphoneView::layoutWorkSubviews() {
    // This label is created last, so its presence means every control placed below exists.
    if (!m_labelMicphoneAutoLevel) return;
    QNBaseView* content = containerView();
    const double W = content->frame().width(), H = content->frame().height();
    // All y values count down from the content's top edge. The microphone block repeats the
    // speaker block 144 lower: 104 becomes 248, 26 becomes 170, 66 becomes 210 and 69 becomes 213.
    // Change an offset in both blocks to keep them alike.
    m_iconSpeakView->setFrame(QRectF(0, H - 104, 104, 104));
    m_popupSpeak->setFrame(QRectF(124, H - 26, W - 124, 24));
    // The bars and the check box are plain Qt widgets without setFrame(), so they go through
    // placeControl(). The width leaves 20 before the button: with W = 400 the bar runs from 124 to
    // 316 and the button starts at 336.
    placeControl(m_levelSpeakView, content, QRectF(124, H - 66, W - 208, 20));
    m_butttonSpeakTest->setFrame(QRectF(W - 64, H - 69, 64, 26));
    m_iconMicphoneView->setFrame(QRectF(0, H - 248, 104, 104));
    m_popupMicphone->setFrame(QRectF(124, H - 170, W - 124, 24));
    placeControl(m_levelMicphoneView, content, QRectF(124, H - 210, W - 208, 20));
    m_butttonMicphoneTest->setFrame(QRectF(W - 64, H - 213, 64, 26));
    placeControl(m_checkMicphoneAutoLevel, content, QRectF(124, H - 255, 24, 25));
    // As wide as its measured text, so it is never clipped.
    const double textWidth = QFontMetricsF(NSContorlUtility::systemFont(13)).horizontalAdvance(QStringLiteral("自动调节"));
    // Starts at 148, directly where the 24 wide check box at 124 ends.
    m_labelMicphoneAutoLevel->setFrame(QRectF(148, H - 254, textWidth, 24));
}

// Only logs the box's tag and state; nothing is stored or sent to the engine. A button without a
// "tag" property logs 0.
void QNMeetingMicphoneView::checkMessageButtonClicked(QAbstractButton* sender) {
    if (!sender) return;
    LQSDK_LOG(QStringLiteral("checkTag: %1, state: %2")
                  .arg(sender->property("tag").toLongLong())
                  .arg(sender->isChecked() ? 1 : 0));
}

void QNMeetingMicphoneView::enterButtonDidPressed(QObject*) { closeWindow(); }

void QNMeetingMicphoneView::cancelButtonDidPressed(QObject*) { closeWindow(); }
