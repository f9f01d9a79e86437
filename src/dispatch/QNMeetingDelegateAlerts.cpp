// The modal and sheet alerts: every form ends in the full form, which builds
// a new alert window (QNAlertWindowController), colours its texts and shows
// it over the parent through the dialog framework's modal or sheet runner.
// The completion gets the alert view's answer code, read when the
// presentation ends.

#include "dispatch/QNMeetingDelegate.h"

#include "center/QNMeetingCenter.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QPointer>
#include <memory>

// Turns a message, an informative text and a list of button titles into one alert, and passes the
// answer to the caller's completion. The shorter forms only settle the colours, the parent and the
// choice between sheet and modal, then forward their arguments until the full form does the work.
// When no window is given, the parent is the login window while my user ID is 0 and the meeting
// window otherwise. An answer of 0 is also what callers see when the alert view is gone before its
// code can be read.
QWidget* QNMeetingDelegate::defualtModalWindow() {
    if (QNMeetingCenter::sharedInstance()->myUserID() == 0)
        return windowForKey(QString::fromLatin1(nk::registrykeys::kLogin));
    return windowForKey(QString::fromLatin1(nk::registrykeys::kMeeting));
}

// Both colours are optional: an empty one leaves that label as the alert built it. The completion
// may be empty too, since it is tested before it is called.
void QNMeetingDelegate::showWindowAlertSheetMessage(const QString& message, const std::optional<QColor>& messageColor,
                                                    const QString& informative,
                                                    const std::optional<QColor>& informativeColor,
                                                    const QStringList& buttons, Completion completion,
                                                    QWidget* window, bool isSheet) {
    QWidget* parent = window ? window : defualtModalWindow();
    // Titles are taken by position and missing ones become null strings. With two buttons, "Yes"
    // and "No", the default title is "Yes", the alternate is "No" and the other is null; a fourth
    // entry would be ignored.
    const QString defaultTitle = buttons.size() > 0 ? buttons.at(0) : QString();
    const QString alternateTitle = buttons.size() > 1 ? buttons.at(1) : QString();
    const QString otherTitle = buttons.size() > 2 ? buttons.at(2) : QString();
    QNAlertWindowController* alert =
        QNAlertWindowController::alertWithMessageText(message, informative, defaultTitle, alternateTitle, otherTitle);
    // Without an alert the call ends here and the completion does not run.
    if (!alert) return;
    // A QPointer turns null if the view is destroyed, so the wrapper below can still test it when
    // the presentation ends.
    QPointer<QNMeetingAlertView> view = alert->alertView();
    if (view) {
        // Colours go on before the alert is shown, and each label is checked because either may be
        // absent.
        if (messageColor && view->messageView()) {
            view->messageView()->setTextColor(*messageColor);
            view->messageView()->update();
        }
        if (informativeColor && view->informativeView()) {
            view->informativeView()->setTextColor(*informativeColor);
            view->informativeView()->update();
        }
    }
    // The presentation's own code is the controller's; the answer is the
    // view's, read when the presentation ends.
    auto wrapper = [view, completion](qint64) {
        // The code passed to the wrapper is ignored. The view is captured by value, so the wrapper
        // stays valid after this method has returned.
        if (completion) completion(view ? view->responesCode : 0);
    };
    const bool shown =
        isSheet ? alert->showSheetForWindow(parent, wrapper) : alert->showModalForWindow(parent, wrapper);
    // An alert that could not be shown never closes by itself: it goes now.
    if (!shown) alert->windowWillClose();
}

// Plain form: no colours are passed, so both texts keep the look the alert gives them.
void QNMeetingDelegate::showWindowAlertSheetMessage(const QString& message, const QString& informative,
                                                    const QStringList& buttons, Completion completion,
                                                    QWidget* window, bool isSheet) {
    showWindowAlertSheetMessage(message, std::nullopt, informative, std::nullopt, buttons, std::move(completion),
                                window, isSheet);
}

// Only the informative text takes the warning colour; the message keeps its own.
void QNMeetingDelegate::showWindowAlertSheetWarning(const QString& message, const QString& informative,
                                                    const QStringList& buttons, Completion completion,
                                                    QWidget* window, bool isSheet) {
    showWindowAlertSheetMessage(message, std::nullopt, informative, alertWarningColor(), buttons,
                                std::move(completion), window, isSheet);
}

// Unlike the warning form, this one colours the message as well as the informative text.
void QNMeetingDelegate::showWindowAlertSheetErrored(const QString& message, const QString& informative,
                                                    const QStringList& buttons, Completion completion,
                                                    QWidget* window, bool isSheet) {
    showWindowAlertSheetMessage(message, alertErrorColor(), informative, alertErrorColor(), buttons,
                                std::move(completion), window, isSheet);
}

// Passing false for isSheet selects the modal runner; a null window still falls back to the
// default parent.
void QNMeetingDelegate::showWindowAlertModelMessage(const QString& message, const QString& informative,
                                                    const QStringList& buttons, Completion completion,
                                                    QWidget* window) {
    showWindowAlertSheetMessage(message, informative, buttons, std::move(completion), window, false);
}

// Names the default parent explicitly, which is the same window the full form would pick for a
// null one.
void QNMeetingDelegate::showMainWindowAlertSheetMessage(const QString& message, const QString& informative,
                                                        const QStringList& buttons, Completion completion,
                                                        bool isSheet) {
    showWindowAlertSheetMessage(message, informative, buttons, std::move(completion), defualtModalWindow(), isSheet);
}

void QNMeetingDelegate::showMainWindowAlertSheetMessage(const QString& message, const QString& informative,
                                                        const QStringList& buttons, Completion completion) {
    showMainWindowAlertSheetMessage(message, informative, buttons, std::move(completion), true);
}

// Gives the answer twice: to the completion, and as the return value once the modal form has
// returned.
qint64 QNMeetingDelegate::showMainWindowAlertModelMessage(const QString& message, const QString& informative,
                                                          const QStringList& buttons, Completion completion) {
    // The answer lives in shared storage because the lambda is copied into the alert's wrapper and
    // may outlive this call; a reference to a local could dangle. It starts at 0, which is
    // returned if the lambda has not run by then.
    auto answer = std::make_shared<qint64>(0);
    showWindowAlertSheetMessage(
        message, informative, buttons,
        [answer, completion](qint64 code) {
            *answer = code;
            // The answer is stored first, so it is already set whatever the completion does.
            if (completion) completion(code);
        },
        defualtModalWindow(), false);
    return *answer;
}
