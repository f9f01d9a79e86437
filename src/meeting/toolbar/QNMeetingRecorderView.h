#pragma once
// The host's recording controls: a floating pill over the multi-view area
// (the main window gives it 180 x 42) with a start (or resume, tag 1), a
// pause (2) and a stop button (3) and the status text "录制", "录制中" or
// "已暂停". The status is the state center's recordingStatus bits (0x1
// recording, 0x2 paused; both set reads as paused); a press asks the engine
// bridge for its recording state (1 recording, 3 paused, 2 stopped) and, when
// the bridge accepts, writes the new bits to the state center at once. Only
// the organizer may press: anyone else is told "该操作需要主持人权限" and
// the overlay hides 3.5 s later. Status messages show in an arrowed bubble
// right of the panel, the panel's frame blinking meanwhile; a finished
// recording hides the overlay 3.5 s after its message. The meeting service
// refuses recording requests from a non-host in any case. Not flipped
// (y up). Main thread.

#include "center/MeetingWindowViewCalls.h"
#include "platform/Clock.h"
#include "ui/QNPopoverMessageHost.h"
#include "ui/QNView.h"

#include <QColor>
#include <QObject>

class MyFlashLightView;
class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNStateButton;

class QNMeetingRecorderView : public QNView, public RecorderViewCalls {
    Q_OBJECT
public:
    explicit QNMeetingRecorderView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingRecorderView() override;

    void initVariable() override;
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification() override;
    void uninstallNotification() override;

    // RecorderViewCalls: fade in over 0.3 s, or out over 0.5 s and hide.
    bool isShowRecorderView() override { return m_isShowRecorderView; }
    void showRecorderView() override;
    void hideRecorderView() override;

    // Buttons, text and layout from the state center's recordingStatus.
    void updateRecorderButtonShowState();
    // The organizer's message for the current status ("录制完成，..." also
    // hides the overlay 3.5 s later); nothing for anyone else.
    void updateRecorderButtonBySetRecordingStatus();
    void recorderStateButtonDidPress(QNBaseButton* button);

    // Messages at the panel in the information and the warning colours;
    // nothing for an empty text.
    void showDismissPopoverAlertMessage(const QString& text);
    void showDismissPopoverWarningMessage(const QString& text);
    void closePopoverIfNeeded();
    QString popoverText() const;

    // The auto-hide timer (nk::Clock); its end hides on a later turn.
    void installHideTestTimer(double seconds);
    void uninstallHideTestTimer();
    bool hasHideTestTimer() const { return m_hideTimer.isActive(); }

    qint64 mStaus() const { return m_mStaus; }
    QNBaseView* backView() const { return m_backView; }
    QNStateButton* startButton() const { return m_startButton; }
    QNStateButton* pauseButton() const { return m_pauseButton; }
    QNStateButton* stopedButton() const { return m_stopedButton; }
    QNBaseLabel* statusTextLabel() const { return m_statusTextLabel; }
    MyFlashLightView* flashlightView() const { return m_flashlightView; }
    double leftMaxStateWidth() const { return m_leftMaxStateWidth; }
    double leftMinStateWidth() const { return m_leftMinStateWidth; }
    QColor broderColor() const { return m_broderColor; }

private:
    QNStateButton* stateButtonWithRect(const QRectF& rect, qint64 tag);
    void showMessage(const QString& text, const QColor& colour);
    void testHideTestTimerFunc();

    qint64 m_mStaus = 0;
    QColor m_broderColor;
    double m_leftMaxStateWidth = 180;
    double m_leftMinStateWidth = 140;
    bool m_isShowRecorderView = false;
    QNBaseView* m_backView = nullptr;
    QNStateButton* m_startButton = nullptr;
    QNStateButton* m_pauseButton = nullptr;
    QNStateButton* m_stopedButton = nullptr;
    QNBaseLabel* m_statusTextLabel = nullptr;
    MyFlashLightView* m_flashlightView = nullptr;
    QNPopoverMessageHost m_messages;
    nk::ClockTimer m_hideTimer;
    QObject m_observer;
};
