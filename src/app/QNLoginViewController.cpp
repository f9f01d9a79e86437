/*
 * Runs a join from the first press to its result. A button press or a launch code must pass
 * mayStartJoin; then an open address dialog is closed, a helper is created with this object as its
 * loginDelegate, and the form gives way to the joining view only if the helper really started. The
 * helper reports back through the delegate methods: a failure takes the same path as the stop
 * button, a success closes the window and calls the stored meeting window function. Both paths
 * release the helper through dropHelpers, and a helper that stays behind blocks the next join.
 */
#include "QNLoginViewController.h"

#include "app/QNBaseLoginHelper.h"
#include "app/QNLoginWindowController.h"
#include "app/QNMeetingJoiningView.h"
#include "app/QNMeetingLoginBaseView.h"
#include "app/QNMeetingLoginView.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "platform/HttpClient.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNEventWindow.h"
#include "dispatch/WindowRegistryKeys.h"

namespace {

// One function shared by all controllers, built on first use. It stays empty until
// setShowMeetingWindow runs, so it has to be tested before it is called.
std::function<void()>& meetingWindowShower() {
    static std::function<void()> show;
    return show;
}

// The view may be deleted before the animation block runs, hence the guard. done runs whatever the
// finished flag says and without a check of the view, so callers capture their own QPointer; it
// must not be an empty function.
void fade(QNFrameWidget* view, double alpha, double seconds, std::function<void()> done) {
    QPointer<QNFrameWidget> guard(view);
    QNCoreAnimation::animateWithDuration(
        seconds, [guard, alpha] { if (guard) QNCoreAnimation::animateAlpha(guard, alpha); },
        [done](bool) { done(); });
}

}  // namespace

QNLoginViewController::QNLoginViewController() = default;

// Clears the helpers' loginDelegate, since a helper lives on until the event loop deletes it and
// would otherwise point at a destroyed controller.
QNLoginViewController::~QNLoginViewController() { dropHelpers(); }

void QNLoginViewController::setShowMeetingWindow(std::function<void()> show) { meetingWindowShower() = std::move(show); }

QNMeetingLoginBaseView* QNLoginViewController::baseView() const { return qobject_cast<QNMeetingLoginBaseView*>(view()); }

QNLoginWindowController* QNLoginViewController::loginWindowController() const {
    return qobject_cast<QNLoginWindowController*>(windowController());
}

// Gives the form's login button its real action; the form itself installs one that does nothing.
void QNLoginViewController::viewDidLoad() {
    QNMeetingLoginBaseView* base = baseView();
    if (!base) return;
    base->loginView()->loginButton()->setTarget(this, [this](QNBaseButton*) { loginButtonDidPressed(); });
    base->joiningView()->stopLoadingButton()->setTarget(this, [this](QNBaseButton*) { stopLoadingButtonDidPress(); });
    base->settingButtonDidPressed = [] {
        QNMeetingDelegate::sharedInstance()->showAddressWindowViewController(true);
    };
}

void QNLoginViewController::closeAddressWindow() {
    // A join uses the address as stored: an open server address dialog
    // closes as its close button would, dropping unsaved edits.
    QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
    const QString key = QString::fromLatin1(nk::registrykeys::kAddress);
    if (!registry->hasWindowController(key)) return;
    if (QWidget* window = registry->windowForKey(key); window && window->isVisible()) window->close();
}

bool QNLoginViewController::mayStartJoin() {
    // While either helper is alive a second press or launch code is refused silently, without the
    // alert. Both joins are checked here, whereas the two start methods check only their own
    // helper.
    if (m_loginHelper || m_launcherHelper) return false;
    if (QNMeetingCenter::sharedInstance()->myUserID() != 0) {
        // A temporary helper on the stack, used only to show the alert over this window; it never
        // starts a join.
        QNBaseLoginEvent helperForAlert;
        helperForAlert.modalWindow = view() ? view()->window() : nullptr;
        helperForAlert.showWindowAlertModelMessage(QStringLiteral("温馨提示"), QStringLiteral("网络会议已经入会成功"),
                                                   {QStringLiteral("确定")});
        return false;
    }
    return true;
}

void QNLoginViewController::loginButtonDidPressed() {
    if (!mayStartJoin()) return;
    closeAddressWindow();
    QNMeetingLoginView* form = baseView()->loginView();
    // The views are swapped only after a successful start, so a refused one leaves the form in
    // place with its text.
    if (fastLoginButtonPress(form->userName()->text(), form->userPassword()->text())) {
        hideUserLoginView();
        showUserJoiningView();
    }
}

void QNLoginViewController::loginButtonDidLauncher(const QString& code) {
    if (!mayStartJoin()) return;
    closeAddressWindow();
    if (fastLoginWithURLLauncherCode(code)) {
        hideUserLoginView();
        showUserJoiningView();
    }
}

bool QNLoginViewController::fastLoginWithURLLauncherCode(const QString& code) {
    if (m_launcherHelper) return false;
    auto* helper = new QNBaseLauncherHelper;
    helper->modalWindow = view() ? view()->window() : nullptr;
    helper->loginDelegate = this;
    // Stored before the start, so that the helper can already be found and released if it reports
    // back during the call.
    m_launcherHelper = helper;
    const bool started = helper->fastLoginWithURLLauncherCode(code);
    // Without this a failed start would leave the helper in place, and mayStartJoin would refuse
    // every later attempt.
    if (!started) dropHelpers();
    return started;
}

bool QNLoginViewController::fastLoginButtonPress(const QString& userName, const QString& password) {
    if (m_loginHelper) return false;
    auto* helper = new QNBaseLoginHelper;
    helper->modalWindow = view() ? view()->window() : nullptr;
    helper->loginDelegate = this;
    m_loginHelper = helper;
    const bool started = helper->fastLoginButtonPress(nullptr, userName, password);
    if (!started) dropHelpers();
    return started;
}

// Cuts the helper's links to the window and this object first, then deletes it through the event
// loop, because this can run inside a call made by that same helper. A repeated call finds null
// pointers and does nothing.
void QNLoginViewController::dropHelpers() {
    for (QNBaseLoginEvent* helper : {static_cast<QNBaseLoginEvent*>(m_loginHelper.data()),
                                     static_cast<QNBaseLoginEvent*>(m_launcherHelper.data())}) {
        if (!helper) continue;
        helper->modalWindow.clear();
        helper->loginDelegate = nullptr;
        helper->deleteLater();
    }
    m_loginHelper.clear();
    m_launcherHelper.clear();
}

void QNLoginViewController::stopLoadingButtonDidPress() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // A non-zero user ID means the join has already succeeded, so there is nothing left to
    // abandon.
    if (center->myUserID() != 0) return;
    const auto cancel = [](std::optional<nk::HttpClient::RequestId>& operation) {
        if (operation) nk::HttpClient::shared().cancel(*operation);
        operation.reset();
    };
    // The request IDs live in the helpers, so they are cancelled before dropHelpers clears the
    // pointers.
    if (m_loginHelper) cancel(m_loginHelper->loginOperation);
    if (m_launcherHelper) {
        cancel(m_launcherHelper->infoOperation);
        cancel(m_launcherHelper->loginOperation);
    }
    dropHelpers();
    center->setCancelLogin(true);
    center->installBroadcastManagerEventDelegate(nullptr);
    QNMeetingManager::sharedInstance()->invalidate();
    showUserLoginView();
    hideUserJoiningView();
    QNMeetingDelegate::sharedInstance()->launcherState = 0;
}

void QNLoginViewController::showUserLoginView() {
    QNMeetingLoginView* form = baseView()->loginView();
    fade(form, 1.0, 0.3, [form = QPointer<QNMeetingLoginView>(form)] {
        if (form) form->setVisible(true);
    });
    // Shown at once, because hideUserLoginView leaves the form hidden and a fade on a hidden
    // widget would not be seen.
    form->setVisible(true);
}

// The form stays visible until its 0.5 second fade ends; a press in that time is stopped by
// mayStartJoin.
void QNLoginViewController::hideUserLoginView() {
    QNMeetingLoginView* form = baseView()->loginView();
    fade(form, 0.0, 0.5, [form = QPointer<QNMeetingLoginView>(form)] {
        if (form) form->setVisible(false);
    });
}

void QNLoginViewController::showUserJoiningView() {
    QNMeetingJoiningView* joining = baseView()->joiningView();
    joining->startAnimation();
    // Made transparent before it is shown, otherwise it could flash at full strength before the
    // fade. It then needs the focus so that Escape reaches its keyPressEvent.
    joining->setAlphaValue(0.0);
    joining->setVisible(true);
    joining->raise();
    joining->setFocus();
    fade(joining, 1.0, 0.3, [] {});
    if (QNLoginWindowController* controller = loginWindowController()) controller->setTitleButtonsEnabled(false);
}

void QNLoginViewController::hideUserJoiningView() {
    QNMeetingJoiningView* joining = baseView()->joiningView();
    joining->stopAnimation();
    fade(joining, 0.0, 0.5, [joining = QPointer<QNMeetingJoiningView>(joining)] {
        if (joining) joining->setVisible(false);
    });
    // Closing is allowed again as soon as the fade starts, not when it ends.
    if (QNLoginWindowController* controller = loginWindowController()) controller->setTitleButtonsEnabled(true);
}

// The state type is ignored: progress, time-out and error texts all go to the same label.
bool QNLoginViewController::showWindowStateLabel(QNBaseLoginEvent*, const QString& text, qint64) {
    if (QNMeetingLoginBaseView* base = baseView()) base->joiningView()->labelState()->setText(text);
    return true;
}

bool QNLoginViewController::failedHideJoinMeetingView(QNBaseLoginEvent*, const QVariant&) {
    stopLoadingButtonDidPress();
    // Needed when the user ID is already non-zero: the stop then returns at once, before its own
    // dropHelpers. Otherwise this second call has no effect.
    dropHelpers();
    return true;
}

bool QNLoginViewController::successHideJoinMeetingView(QNBaseLoginEvent*, const QVariant&) {
    dropHelpers();
    hideUserJoiningView();
    if (QNLoginWindowController* controller = loginWindowController()) {
        // The window's windowShouldClose answers with this flag, so it must be true before
        // close().
        controller->setTitleButtonsEnabled(true);
        if (controller->window()) controller->window()->close();
    }
    if (meetingWindowShower()) meetingWindowShower()();
    return true;
}

// Releases the helpers only; the joining view and the window stay as they are.
bool QNLoginViewController::didReceiveJoinResultSuccess(QNBaseLoginEvent*, const QVariantMap&) {
    dropHelpers();
    return true;
}
