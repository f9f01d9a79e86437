#pragma once
// The event dispatch, window and toolbar as the state center sees them,
// recording every call into a Journal. As the real dispatch does, it hands
// the bridge's events it receives (as the bridge's delegates) to the center,
// and it installs itself as the bridge's delegates when asked. Installed
// while alive, with every notification recorded too.

#include "Journal.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLBroadcastASStreamDelegate.h"
#include "bridge/VLBroadcastDelegate.h"
#include "bridge/VLBroadcastVideoDelegate.h"
#include "center/ASStreamViewCalls.h"
#include "center/CameraEngineCalls.h"
#include "center/DesktopEngineCalls.h"
#include "center/KeepAwakeCalls.h"
#include "center/MeetingDispatchCalls.h"
#include "center/MeetingWindowViewCalls.h"
#include "center/QNMeetingCenter.h"
#include "platform/NotificationCenter.h"
#include "records/VLUserInfo.h"

#include <QObject>
#include <QStringList>
#include <algorithm>

// A toolbar item and the messages it is asked to show.
class RecordingToolbarItem final : public ToolbarItemCalls {
public:
    RecordingToolbarItem(Journal* journal, QString name) : m_journal(journal), m_name(std::move(name)) {}
    void showDismissPopoverNormalMessage(const QString& text, int arrow) override {
        add(QStringLiteral("popover(%1, %2)").arg(text).arg(arrow));
    }
    void showDismissPopoverMessageAtBaseButton(const QString& text, int arrow) override {
        add(QStringLiteral("popoverAtBase(%1, %2)").arg(text).arg(arrow));
    }

private:
    void add(const QString& what) { m_journal->add(m_name + QLatin1Char('.') + what); }
    Journal* m_journal;
    QString m_name;
};

class RecordingDispatch final : public MeetingDispatchCalls,
                                public VLBroadcastDelegate,
                                public VLBroadcastVideoDelegate,
                                public VLBroadcastASStreamDelegate,
                                public MeetingWindowViewCalls,
                                public LeftToolbarCalls,
                                public RecorderViewCalls,
                                public ASStreamViewCalls,
                                public KeepAwakeCalls,
                                public CameraEngineCalls,
                                public DesktopEngineCalls {
public:
    // What the fakes answer.
    bool hasMeetingWindow = true;
    bool hasStrip = false;
    bool recorderShown = false;
    bool sharing = false;
    qint64 cameraStatus = 0;
    // Run inside showMainWindowAlertModelMessage, as the user closing it.
    std::function<void()> whileAlertIsUp;

    explicit RecordingDispatch(Journal* journal)
        : audio(journal, QStringLiteral("toolAudio")), handUp(journal, QStringLiteral("toolHandUp")), m_journal(journal) {
        MeetingDispatchCalls::install(this);
        KeepAwakeCalls::install(this);
        CameraEngineCalls::install(this);
        DesktopEngineCalls::install(this);
        nk::NotificationCenter::defaultCenter().addObserver(QString(), &m_context, [this](const nk::Notification& n) {
            QStringList pairs;
            const QVariantMap payload = n.object.value_or(QVariantMap());
            for (auto it = payload.cbegin(); it != payload.cend(); ++it)
                pairs << it.key() + QLatin1Char('=') + it.value().toString();
            add(QStringLiteral("post(%1 {%2})").arg(n.name, pairs.join(QLatin1Char(','))));
        });
    }
    ~RecordingDispatch() override {
        QNMeetingManager::sharedInstance()->setBroadcastDelegate(nullptr);
        QNMeetingManager::sharedInstance()->setVideoDelegate(nullptr);
        QNMeetingManager::sharedInstance()->setStreamDelegate(nullptr);
        MeetingDispatchCalls::install(nullptr);
        KeepAwakeCalls::install(nullptr);
        CameraEngineCalls::install(nullptr);
        DesktopEngineCalls::install(nullptr);
    }

    // ---- MeetingDispatchCalls
    VLBroadcastDelegate* broadcastDelegate() override { return this; }
    VLBroadcastVideoDelegate* videoDelegate() override { return this; }
    VLBroadcastASStreamDelegate* streamDelegate() override { return this; }
    void installBroadcastManagerEventDelegate(MeetingDispatchCalls* delegate) override {
        add(QStringLiteral("installDelegates(%1)").arg(delegate ? "dispatch" : "none"));
        QNMeetingManager* bridge = QNMeetingManager::sharedInstance();
        bridge->setBroadcastDelegate(delegate ? this : nullptr);
        bridge->setVideoDelegate(delegate ? this : nullptr);
        bridge->setStreamDelegate(delegate ? this : nullptr);
    }
    MeetingWindowViewCalls* meetingView() override { return hasMeetingWindow ? this : nullptr; }
    bool hasWindowController(const QString& key) override {
        return hasStrip && key == QLatin1String("MyASStreamWindowControllerKey");
    }
    ASStreamViewCalls* asstreamView() override { return this; }
    qint64 showMainWindowAlertModelMessage(const QString& title, const QString& informative,
                                           const QStringList& buttons, std::function<void(qint64)>) override {
        add(QStringLiteral("alert(%1, %2, %3)").arg(title, informative, buttons.join(QLatin1Char('|'))));
        if (whileAlertIsUp) whileAlertIsUp();
        add(QStringLiteral("alertClosed"));
        return 0;
    }
    void showMainWindowAlertMessageNew(const QString& text) override { add(QStringLiteral("banner(%1)").arg(text)); }
    QObject* showMainWindowAlertMessageNew(const QString& text, qreal font, quint32 color, quint32 background,
                                           float position, double seconds) override {
        add(QStringLiteral("bigBanner(%1, %2, %3, %4, %5, %6)")
                .arg(text)
                .arg(font)
                .arg(color, 8, 16, QLatin1Char('0'))
                .arg(background, 8, 16, QLatin1Char('0'))
                .arg(position)
                .arg(seconds));
        return &m_banner;
    }
    void showMainWindowAlertWarningNew(const QString& text) override { add(QStringLiteral("warning(%1)").arg(text)); }
    void fadeOutAlertNormalMain() override { add(QStringLiteral("fadeOutBanner")); }
    void setNormalAlertMain(QObject* banner) override {
        add(QStringLiteral("liveBanner(%1)").arg(banner == &m_banner ? "shown" : "none"));
    }

    // ---- The bridge's delegates: handed to the center as the dispatch does.
    void didSelfLeaveBroadcastFor(QNMeetingManager*, qint64 reason) override {
        add(QStringLiteral("didSelfLeaveBroadcastFor(%1)").arg(reason));
        QNMeetingCenter::sharedInstance()->didReceiveSelfLeaveBroadcastFor(reason);
    }
    void willStartReconnect(QNMeetingManager*) override {
        add(QStringLiteral("willStartReconnect"));
        QNMeetingCenter::sharedInstance()->broadcastManagerWillStartReconnect();
    }
    void didUserQuitVideo(QNMeetingManager*, qint64 userID) override {
        add(QStringLiteral("didUserQuitVideo(%1)").arg(userID));
    }
    void didSetVideoActive(QNMeetingManager*, const std::shared_ptr<VLUserInfo>& user, bool active) override {
        add(QStringLiteral("didSetVideoActive(%1, %2)").arg(user ? QString::number(user->userID()) : "none").arg(active));
    }
    void didInactivateDesktopShare(QNMeetingManager*) override { add(QStringLiteral("didInactivateDesktopShare")); }

    // ---- The meeting window's content view, toolbar and recording view
    RecorderViewCalls* recorderView() override { return this; }
    LeftToolbarCalls* leftToolbar() override { return this; }
    ToolbarItemCalls* toolAudio() override { return &audio; }
    ToolbarItemCalls* toolHandUp() override { return &handUp; }
    bool isShowRecorderView() override { return recorderShown; }
    void showRecorderView() override {
        recorderShown = true;
        add(QStringLiteral("showRecorderView"));
    }

    // ---- The screen-share strip, keep-awake and the capture engines
    QObject* stopButton() override { return &m_stopButton; }
    void sharedStopButtonDidPressed(QObject* button) override {
        add(QStringLiteral("stripStop(%1)").arg(button == &m_stopButton ? "stopButton" : "other"));
    }
    void setIdleTimerDisabled(bool disabled) override { add(QStringLiteral("keepAwake(%1)").arg(disabled)); }
    qint64 myStatus() override { return cameraStatus; }
    void stopCameraPreview() override {
        cameraStatus &= ~CameraEngineCalls::kStatusPreview;
        add(QStringLiteral("stopCameraPreview"));
    }
    bool isBegin() override { return sharing; }
    bool stopCaptureASStream() override {
        add(QStringLiteral("stopCaptureASStream"));
        return true;
    }

    RecordingToolbarItem audio;
    RecordingToolbarItem handUp;

private:
    void add(const QString& what) { m_journal->add(what); }
    Journal* m_journal;
    QObject m_context;
    QObject m_banner;
    QObject m_stopButton;
};
