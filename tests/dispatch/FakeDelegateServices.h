/*
 * Lets a test set plain fields, run a flow against the service interface and read afterwards what
 * the flow asked for. The three window alerts meet in one private helper, which stores a record
 * and then calls the completion at once with the chosen answer, so `answer` has to be set before
 * the flow starts. Windows, the login controller and the queue are members handed out by address,
 * so those pointers are good only as long as the fake lives.
 */
#pragma once
// The rest of QNMeetingDelegate as the feedback flow and the URL-scheme
// handler see it: alerts and banners recorded (a modal alert answers the
// code the test chose), a login window with a launch-code entry that
// records the codes it gets, and the launch-flow state as plain fields.

#include "dispatch/LoginLauncherCalls.h"
#include "dispatch/QNMeetingDelegateServices.h"
#include "platform/DispatchQueue.h"
#include "util/QNDispatchQueue.h"

#include <QObject>
#include <QWidget>
#include <memory>

namespace nk::test {

// The window pointer is the one the caller passed, borrowed and possibly null.
struct RecordedAlert {
    QString kind;  // "message", "warning", "model"
    QString message;
    QString informative;
    QStringList buttons;
    QWidget* window = nullptr;
};

class FakeLoginController : public QObject, public LoginLauncherCalls {
public:
    void loginButtonDidLauncher(const QString& code) override { codes << code; }
    QStringList codes;
};

class FakeDelegateServices : public QNMeetingDelegateServices {
public:
    FakeDelegateServices() {
        // Work sent through delegateQueue() goes to the main queue, so a test has to let that
        // queue run before it looks at the results.
        queue.setDispatchQueue(nk::DispatchQueue::main());
        loginView.resize(480, 320);
        meetingWindow.resize(640, 480);
    }

    void showWindowAlertSheetMessage(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window, bool) override {
        alert("message", message, informative, buttons, std::move(completion), window);
    }
    void showWindowAlertSheetWarning(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window, bool) override {
        alert("warning", message, informative, buttons, std::move(completion), window);
    }
    void showWindowAlertModelMessage(const QString& message, const QString& informative, const QStringList& buttons,
                                     Completion completion, QWidget* window) override {
        alert("model", message, informative, buttons, std::move(completion), window);
    }
    // The null return tells the caller that there is no banner to keep; only the text is recorded.
    QNDismissAlertView* showMainWindowAlertWarning(const QString& text) override {
        mainBanners << text;
        return nullptr;
    }
    void showLoginWindowViewController(bool) override { ++loginShown; }
    QWidget* loginBaseView() override { return &loginView; }
    QObject* loginBaseViewController() override { return &login; }
    // Just the meeting window's key has a window; other keys give null.
    QWidget* windowForKey(const QString& key) override {
        return key == QLatin1String("MyMeetingWindowControllerKey") ? &meetingWindow : nullptr;
    }
    QNDispatchQueue* delegateQueue() override { return &queue; }
    qint64 launcherStateValue() const override { return launcherState; }
    void setLauncherStateValue(qint64 state) override { launcherState = state; }
    QString schemesUserCodeValue() const override { return userCode; }
    // Independent of windowForKey(): setting the field to false does not make the meeting window's
    // lookup return null.
    bool isMeetingWindowControllerSet() const override { return meetingWindowSet; }

    // The code every modal alert answers (0: Escape).
    qint64 answer = 0;
    QList<RecordedAlert> alerts;
    QStringList mainBanners;
    int loginShown = 0;
    qint64 launcherState = 0;
    QString userCode;
    bool meetingWindowSet = true;
    QWidget loginView;
    QWidget meetingWindow;
    FakeLoginController login;
    QNDispatchQueue queue;

private:
    void alert(const char* kind, const QString& message, const QString& informative, const QStringList& buttons,
               Completion completion, QWidget* window) {
        // Recorded before the completion runs, so an alert opened from inside a completion is
        // listed after the one that led to it.
        alerts << RecordedAlert{QString::fromLatin1(kind), message, informative, buttons, window};
        // The answer comes before this call returns, as with a real modal alert; the sheet kinds
        // are answered the same way here. An empty completion is skipped.
        if (completion) completion(answer);
    }
};

}  // namespace nk::test
