#pragma once
// The audio settings dialog's pane ("音频设置"): a speaker row and a
// microphone row, each a picture, a device pop-up holding the one entry
// "默认设备" (devices are opened only through the engine), a level bar of 0
// to 20 and a "测试" button, and the "自动调节" check box. The bars follow
// the engine's levels (0 to 100) as min(level, 100) / 5: the microphone bar
// "broadcastManager:microphoneAudioWaveValue:", the speaker bar
// "broadcastManager:speakerAudioWaveValue:". Nothing is saved; OK and
// Cancel close the dialog. Unflipped. Main thread.

#include "meeting/shared/QNDialogBaseView.h"

class MyStateButton;
class QAbstractButton;
class QNBaseLabel;
class QNBaseView;
class QNPopUpButton;
class QProgressBar;

class QNMeetingMicphoneView : public QNDialogBaseView {
    Q_OBJECT
public:
    static constexpr int kLevelMaximum = 20;

    explicit QNMeetingMicphoneView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("音频设置"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    void checkMessageButtonClicked(QAbstractButton* sender);
    // The test buttons do nothing in this client.
    void speakTestButtonDidPressed(QObject*) {}
    void micphoneTestButtonDidPressed(QObject*) {}

    // An engine level (0 to 100) as the bar's value (0 to 20).
    static int levelForWave(qint64 level);

    QNBaseView* iconSpeakView() const { return m_iconSpeakView; }
    QNPopUpButton* popupSpeak() const { return m_popupSpeak; }
    QProgressBar* levelSpeakView() const { return m_levelSpeakView; }
    MyStateButton* butttonSpeakTest() const { return m_butttonSpeakTest; }
    QNBaseView* iconMicphoneView() const { return m_iconMicphoneView; }
    QNPopUpButton* popupMicphone() const { return m_popupMicphone; }
    QProgressBar* levelMicphoneView() const { return m_levelMicphoneView; }
    MyStateButton* butttonMicphoneTest() const { return m_butttonMicphoneTest; }
    QAbstractButton* checkMicphoneAutoLevel() const { return m_checkMicphoneAutoLevel; }
    QNBaseLabel* labelMicphoneAutoLevel() const { return m_labelMicphoneAutoLevel; }

private:
    void installNotification();
    void layoutWorkSubviews();

    QNBaseView* m_iconSpeakView = nullptr;
    QNPopUpButton* m_popupSpeak = nullptr;
    QProgressBar* m_levelSpeakView = nullptr;
    MyStateButton* m_butttonSpeakTest = nullptr;
    QNBaseView* m_iconMicphoneView = nullptr;
    QNPopUpButton* m_popupMicphone = nullptr;
    QProgressBar* m_levelMicphoneView = nullptr;
    MyStateButton* m_butttonMicphoneTest = nullptr;
    QAbstractButton* m_checkMicphoneAutoLevel = nullptr;
    QNBaseLabel* m_labelMicphoneAutoLevel = nullptr;
};
