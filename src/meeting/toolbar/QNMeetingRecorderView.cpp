/*
 * Shows the recording controls as an overlay panel: a start or pause button, a stop button and a
 * status text, drawn from the recording bits kept in the meeting center. A press goes to the
 * engine first; if it accepts, the new bits are written to the center and the panel is redrawn
 * from there. A notification about the recording status, or joining and leaving a meeting, leads
 * to the same redraw, so the center stays the one source of the state. Messages appear beside the
 * panel, and some of them start a timer that fades the overlay out. The children must exist before
 * the observers are installed and the first state is read.
 */
#include "meeting/toolbar/QNMeetingRecorderView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/NotificationCenter.h"
#include "ui/MyCommonView.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNDismissPopoverController.h"
#include "ui/QNImageData.h"
#include "ui/QNMessageClock.h"
#include "ui/QNStateButton.h"
#include "util/NSContorlUtility.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNImageAdditions.h"

#include <QPointer>
#include <algorithm>

namespace {

// Also the edge of the square cut from the start picture, so changing it alters that crop as well
// as the layout.
constexpr double kButtonSize = 32;
// A little longer than the 3 s a message stays up, so the text can be read to its end before the
// overlay fades.
constexpr double kHideSeconds = 3.5;

const QColor kInformationColour(121, 147, 231, 239);
const QColor kWarningColour(236, 43, 61, 239);

// A bundle picture shown at `shown` x `shown`.
QNImageDataPtr picture(const char* name, double shown) {
    // A picture that can't be loaded is passed on as null; the callers hand it to the button as it
    // is.
    QNImageDataPtr image = MyCommonView::imageWithName(QString::fromUtf8(name), QStringLiteral("png"));
    if (image) {
        image->scaleWidth = shown;
        image->scaleHeight = shown;
    }
    return image;
}

// The start picture: its 32 x 32 centre, rounded into a disc, shown at 16.
QNImageDataPtr startPicture() {
    QNImageDataPtr loaded = MyCommonView::imageWithName(QString::fromUtf8("Settings-更多-录制-开始录制@2x"),
                                                        QStringLiteral("png"));
    // Without pixels there is nothing to cut, so the result goes back unchanged, null included.
    if (!loaded || !loaded->hasImage()) return loaded;
    const QImage& whole = loaded->imageData;
    // Equal margins on both sides: a picture 60 wide gives x = (60 - 32) / 2 = 14 and a cut from
    // 14 to 46.
    const QRectF centre((whole.width() - kButtonSize) / 2, (whole.height() - kButtonSize) / 2, kButtonSize, kButtonSize);
    const QImage disc =
        QNImageAdditions::createRoundedImage(QNImageAdditions::getSourceSubImageFromRect(whole, centre));
    QNImageDataPtr image = QNImageData::imageDataWithImage(disc, true);
    image->scaleWidth = 16;
    image->scaleHeight = 16;
    return image;
}

}  // namespace

// initVariable has to come first, since the buttons built in installAllSubviews take their stroke
// colour from it.
QNMeetingRecorderView::QNMeetingRecorderView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    QNMeetingRecorderView::initVariable();
    setWantsLayer(true);
    // Practically invisible until showRecorderView fades it up to 1.0.
    setAlphaValue(0.01);
    QNMeetingRecorderView::installAllSubviews();
    QNMeetingRecorderView::installNotification();
    // A recording may already be running when the view is created, so the first state is read from
    // the center instead of being assumed idle.
    updateRecorderButtonShowState();
}

// The observers hold a plain "this" and must go before the members do. The message is closed here
// because the panel and blinking frame it uses are child widgets, which still exist at this point.
QNMeetingRecorderView::~QNMeetingRecorderView() {
    QNMeetingRecorderView::uninstallNotification();
    m_messages.close();
}

void QNMeetingRecorderView::initVariable() {
    QNView::initVariable();
    m_mStaus = 0;
    m_leftMaxStateWidth = 180;
    m_broderColor = QColor::fromRgbF(239 / 255.0f, 239 / 255.0f, 239 / 255.0f, 239 / 255.0f);
}

// Builds one round button; all of them report to recorderStateButtonDidPress, which tells them
// apart by the tag alone. The tags 1, 2 and 3 must therefore match the rows there.
QNStateButton* QNMeetingRecorderView::stateButtonWithRect(const QRectF& rect, qint64 tag) {
    auto* button = new QNStateButton(rect, m_backView);
    button->setTag(tag);
    button->setImagePosition(1);
    button->setIsDrawFill(true);
    const QColor rest = QColor::fromRgbF(0.4f, 0.4f, 0.4f, 239 / 255.0f);
    button->setRectFill(rest);
    button->setOverFill(rest);
    button->setDownFill(QColor::fromRgbF(0.6f, 0.6f, 0.6f, 239 / 255.0f));
    button->setIsDrawStroke(true);
    for (auto set : {&QNBaseButton::setRectStroke, &QNBaseButton::setOverStroke, &QNBaseButton::setDownStroke})
        (button->*set)(m_broderColor);
    button->setRectStrokeWidth(2);
    button->setOverStrokeWidth(2);
    button->setDownStrokeWidth(2);
    // Half the shorter side makes a circle: 32 x 32 gives a radius of 16.
    const double radius = std::min(rect.width(), rect.height()) / 2;
    button->setXRadius(radius);
    button->setYRadius(radius);
    button->setTarget(this, [this](QNBaseButton* pressed) { recorderStateButtonDidPress(pressed); });
    return button;
}

void QNMeetingRecorderView::installAllSubviews() {
    // Guards against building a second set of children over the first.
    if (isInit()) return;
    QNView::installAllSubviews();
    const QSizeF size = frame().size();
    m_backView = new QNBaseView(QRectF(QPointF(0, 0), size), this);
    m_backView->setIsDrawFill(true);
    m_backView->setRectFill(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 239 / 255.0f));
    m_backView->setIsDrawStroke(true);
    m_backView->setRectStroke(QColor(0, 0, 0, 90));
    const double radius = std::min(size.width(), size.height()) / 2;
    m_backView->setXRadius(radius);
    m_backView->setYRadius(radius);

    // Only the size matters here; layoutAllSubviews at the end of this method moves each button to
    // its place.
    const QRectF button(0, 0, kButtonSize, kButtonSize);
    m_startButton = stateButtonWithRect(button, 1);
    m_startButton->setImageNormal(startPicture());
    m_pauseButton = stateButtonWithRect(button, 2);
    m_pauseButton->setImageNormal(picture("Settings-更多-录制-暂停@2x", 14));
    m_stopedButton = stateButtonWithRect(button, 3);
    m_stopedButton->setImageNormal(picture("Settings-更多-录制-停止可用@2x", 14));
    m_stopedButton->setImageDisable(picture("Settings-更多-录制-停止不可用@2x", 14));

    m_statusTextLabel = new QNBaseLabel(QRectF(QPointF(0, 0), size), m_backView);
    m_statusTextLabel->setText(QStringLiteral("录制"));
    m_statusTextLabel->setTextColor(QColor::fromRgbF(254 / 255.0f, 254 / 255.0f, 254 / 255.0f, 239 / 255.0f));
    m_statusTextLabel->setTextAlignment(0);
    m_statusTextLabel->setFont(NSContorlUtility::systemFont(19));

    m_flashlightView = new MyFlashLightView(QRectF(QPointF(0, 0), size), m_backView);
    m_flashlightView->setXRadius(radius);
    m_flashlightView->setYRadius(radius);
    m_flashlightView->setXInsetValue(1);  // the panel's line width
    m_flashlightView->setYInsetValue(1);
    m_flashlightView->setLightMaxCount(9);
    layoutAllSubviews();
}

// The panel is narrower while idle because the stop button's slot is left out: 180 - 32 - 8 = 140.
// The label starts at 12 + 32 + 8 = 52 when idle and at 52 + 32 + 8 = 92 otherwise, which leaves
// it 88 wide in both cases (140 - 52 and 180 - 92). A change to one of these offsets has to be
// carried through the others.
void QNMeetingRecorderView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // A layout can be asked for before the children are built; the panel pointer stands for all of
    // them.
    if (!m_backView) return;
    const double h = frame().height();
    const double y = (h - kButtonSize) / 2;
    m_leftMaxStateWidth = 180;
    m_leftMinStateWidth = m_leftMaxStateWidth - kButtonSize - 8;
    const bool idle = m_mStaus == 0;
    const QRectF panel(0, 0, idle ? m_leftMinStateWidth : m_leftMaxStateWidth, h);
    m_backView->setFrame(panel);
    m_startButton->setFrame(QRectF(12, y, kButtonSize, kButtonSize));
    // Shares the slot of the start button; updateRecorderButtonShowState keeps just one of the two
    // visible.
    m_pauseButton->setFrame(QRectF(12, y, kButtonSize, kButtonSize));
    m_stopedButton->setFrame(QRectF(52, y, kButtonSize, kButtonSize));
    const double labelX = idle ? 12 + kButtonSize + 8 : 52 + kButtonSize + 8;
    m_statusTextLabel->setFrame(QRectF(labelX, y, panel.width() - labelX, kButtonSize));
    m_flashlightView->setFrame(panel);
    for (QWidget* button : {static_cast<QWidget*>(m_startButton), static_cast<QWidget*>(m_pauseButton),
                            static_cast<QWidget*>(m_stopedButton)})
        button->update();
}

// Takes the bits afresh from the center, overwriting whatever m_mStaus held. Whoever changes the
// state must therefore store it in the center before calling this.
void QNMeetingRecorderView::updateRecorderButtonShowState() {
    m_mStaus = QNMeetingCenter::sharedInstance()->recordingStatus();
    if (!m_startButton) return;
    if (m_mStaus == 0) {
        m_startButton->show();
        m_pauseButton->hide();
        m_stopedButton->hide();
        m_stopedButton->setEnabled(false);
        m_statusTextLabel->setText(QStringLiteral("录制"));
    }
    if (m_mStaus & QNMeetingCenter::kRecording) {
        m_startButton->hide();
        m_pauseButton->show();
        m_stopedButton->show();
        m_stopedButton->setEnabled(true);
        m_statusTextLabel->setText(QStringLiteral("录制中"));
    }
    // Tested separately from the recording bit, not as an else; with both bits set this later
    // block decides what is shown.
    if (m_mStaus & QNMeetingCenter::kRecordingPaused) {
        m_startButton->show();
        m_pauseButton->hide();
        m_stopedButton->show();
        m_stopedButton->setEnabled(true);
        m_statusTextLabel->setText(QStringLiteral("已暂停"));
    }
    // The panel width and the label position depend on m_mStaus, so a new state needs a new layout
    // as well.
    layoutAllSubviews();
}

// Tells the organizer about the new state and stays silent for everyone else. It reads m_mStaus
// without refreshing it, so updateRecorderButtonShowState has to run first. Only the finished
// recording also sends the overlay away.
void QNMeetingRecorderView::updateRecorderButtonBySetRecordingStatus() {
    if (!QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer()) return;
    if (m_mStaus == 0) {
        showDismissPopoverAlertMessage(QStringLiteral("录制完成，可在次日的会议记录中查看"));
        installHideTestTimer(kHideSeconds);
    } else if (m_mStaus & QNMeetingCenter::kRecording) {
        showDismissPopoverAlertMessage(QStringLiteral("录制开始，您的录像将保存在服务器"));
    } else if (m_mStaus & QNMeetingCenter::kRecordingPaused) {
        showDismissPopoverAlertMessage(QStringLiteral("录制已暂停"));
    }
}

void QNMeetingRecorderView::recorderStateButtonDidPress(QNBaseButton* button) {
    // A press shows the panel is in use, so a hide still waiting from an earlier message is
    // dropped; the refusal below starts a new one.
    uninstallHideTestTimer();
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (!center->isMyUserRoleOrganizer()) {
        showDismissPopoverAlertMessage(QStringLiteral("该操作需要主持人权限"));
        installHideTestTimer(kHideSeconds);
        return;
    }
    if (!center->checkIsInternetConnectionReachability()) {
        showDismissPopoverWarningMessage(center->reachabilityStringInfo());
        return;
    }
    // Maps the button's tag to the state sent to the engine and to the bits kept in the center.
    // The engine's numbers don't follow the tags: pause is tag 2 but state 3, stop is tag 3 but
    // state 2. Pressing pause thus sends 3 and stores kRecordingPaused, after which start and stop
    // are shown.
    const struct {
        qint64 tag;
        qint64 engineState;
        qint64 bits;
    } rows[] = {{1, 1, QNMeetingCenter::kRecording}, {2, 3, QNMeetingCenter::kRecordingPaused}, {3, 2, 0}};
    // A null button becomes tag 0, which matches no row, so nothing is sent.
    const qint64 tag = button ? button->tag() : 0;
    for (const auto& row : rows) {
        if (row.tag != tag) continue;
        QNMeetingManager* manager = center->broadcastManager();
        // A missing manager is treated like a refusal by the engine: the warning appears and the
        // center keeps its old bits.
        if (manager && manager->setRecordingStatus(row.engineState)) {
            m_mStaus = row.bits;
            // Needed besides the member, because the redraw below reads the state back from the
            // center and would otherwise undo the change.
            center->setRecordingStatus(row.bits);
        } else {
            showDismissPopoverWarningMessage(QStringLiteral("本次操作不成功，请网络状态后重试"));
        }
    }
    updateRecorderButtonShowState();
}

void QNMeetingRecorderView::showMessage(const QString& text, const QColor& colour) {
    // Right of the panel, following it; closes when it stops being the key
    // window or after its 3 s.
    m_messages.show(m_backView, m_flashlightView, text, colour, QNPopoverWindow::Right, [this] { closePopoverIfNeeded(); },
                    false);
}

void QNMeetingRecorderView::showDismissPopoverAlertMessage(const QString& text) { showMessage(text, kInformationColour); }

void QNMeetingRecorderView::showDismissPopoverWarningMessage(const QString& text) { showMessage(text, kWarningColour); }

void QNMeetingRecorderView::closePopoverIfNeeded() { m_messages.close(); }

// A popover whose close has already been called counts as gone, even while its controller can
// still be reached.
QString QNMeetingRecorderView::popoverText() const {
    QNDismissPopoverController* popover = m_messages.controller();
    QNDismissPopoverView* view = popover && !popover->isCallClosed ? popover->dismissView() : nullptr;
    return view ? view->text() : QString();
}

// Restarts the wait, so at most one hide is pending. Adding 0.5 before the cut to int rounds to
// the nearest millisecond: 3.5 s becomes 3500.5 and then 3500.
void QNMeetingRecorderView::installHideTestTimer(double seconds) {
    uninstallHideTestTimer();
    m_hideTimer.start(int(seconds * 1000 + 0.5), [this] { testHideTestTimerFunc(); });
}

void QNMeetingRecorderView::uninstallHideTestTimer() { m_hideTimer.stop(); }

// The hide is handed to the main thread and may run after the view has been deleted, hence the
// guarded pointer tested inside.
void QNMeetingRecorderView::testHideTestTimerFunc() {
    QPointer<QNMeetingRecorderView> self(this);
    QNDispatchThreadHelp::callInMainThread([self] {
        if (!self) return;
        self->uninstallHideTestTimer();
        self->hideRecorderView();
    });
}

void QNMeetingRecorderView::showRecorderView() {
    // Set before the animation so that a fade-out still running finds it when it ends.
    m_isShowRecorderView = true;
    show();
    raise();
    QPointer<QNMeetingRecorderView> self(this);
    QNMessageClock::current().animate(
        0.3, [self] { if (self) QNCoreAnimation::animateAlpha(self, 1.0); },
        [self] {
            if (self) self->show();
        });
}

// The widget is hidden only when the fade has ended, as hiding it at once would cut the fade off.
// If a show arrives 0.2 s into the 0.5 s, the flag is true again at the end and the widget stays.
void QNMeetingRecorderView::hideRecorderView() {
    m_isShowRecorderView = false;
    QPointer<QNMeetingRecorderView> self(this);
    QNMessageClock::current().animate(
        0.5, [self] { if (self) QNCoreAnimation::animateAlpha(self, 0.0); },
        [self] {
            // A show that came meanwhile keeps the overlay.
            if (self && !self->m_isShowRecorderView) self->hide();
        });
}

void QNMeetingRecorderView::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(QNNotificationName::didSetRecordingStatus), &m_observer,
                       [this](const nk::Notification&) {
                           // The order matters: this call refreshes m_mStaus, from which the next
                           // one picks its message.
                           updateRecorderButtonShowState();
                           updateRecorderButtonBySetRecordingStatus();
                       });
    // Joining or leaving only redraws the buttons; no message is shown and no hide is started.
    for (const char* name : {MeetingNotificationName::joinSuccessBroadcastReceive,
                             MeetingNotificationName::clearMySelfBroadcastLeave})
        center.addObserver(QString::fromLatin1(name), &m_observer,
                           [this](const nk::Notification&) { updateRecorderButtonShowState(); });
}

// All registrations were made under m_observer, so this one key is enough to remove them.
void QNMeetingRecorderView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }
