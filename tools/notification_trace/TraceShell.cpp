#include "TraceShell.h"

#include "dispatch/DispatchShellCalls.h"
#include "dispatch/QNMeetingDelegate.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNMeetingAlertView.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace {

std::function<void(const QString&)> s_print;

class AlertAnswerer : public QObject {
public:
    // Returns false on every path, so the watched widget still receives its event.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        QPointer<QNMeetingAlertView> view = widget->findChild<QNMeetingAlertView*>();
        // A window hidden and shown again sends another Show; the property keeps its alert from
        // being printed and answered twice.
        if (!view || view->property("traceAnswered").toBool()) return false;
        view->setProperty("traceAnswered", true);
        const QString title = view->messageView() ? view->messageView()->text() : QString();
        const QString body = view->informativeView() ? view->informativeView()->text() : QString();
        s_print(QStringLiteral("alert %1 | %2").arg(title, body));
        // Show arrives while the alert is still opening, so the press waits for the event loop.
        // With the view as context, the timer is dropped if the view dies first.
        QTimer::singleShot(0, view.data(), [view] {
            if (view) view->defaultButtonDidPressed(nullptr);
        });
        return false;
    }

};

class TraceUpdater : public UpgradeNoticeCalls {
public:
    void OnUpgradeNotify(const QString& downloadUrl) override { s_print(QStringLiteral("updater ") + downloadUrl); }
};

std::unique_ptr<AlertAnswerer> s_answerer;
TraceUpdater s_updater;
std::unique_ptr<QWidget> s_loginWindow;

}  // namespace

void installTraceShell(std::function<void(const QString&)> print) {
    s_print = std::move(print);
    s_answerer = std::make_unique<AlertAnswerer>();
    qApp->installEventFilter(s_answerer.get());
    UpgradeNoticeCalls::install(&s_updater);
    // Alerts before a join open over the login window: a plain one stands in.
    s_loginWindow = std::make_unique<QWidget>();
    QNMeetingDelegate::WindowFactory login;
    login.create = [] { return static_cast<QObject*>(s_loginWindow.get()); };
    login.window = [](QObject* c) { return static_cast<QWidget*>(c); };
    // s_loginWindow keeps ownership of the widget; the factory only hands out its pointer.
    login.owned = false;
    QNMeetingDelegate::registerWindowController(QStringLiteral("MyLoginWindowControllerKey"), login);
    s_loginWindow->show();
}

// The controller and its factory go before the widget they refer to is destroyed.
void removeTraceShell() {
    UpgradeNoticeCalls::install(nullptr);
    if (s_answerer) qApp->removeEventFilter(s_answerer.get());
    s_answerer.reset();
    QNMeetingDelegate::sharedInstance()->removeWindowControllerWithKey(QStringLiteral("MyLoginWindowControllerKey"));
    QNMeetingDelegate::registerWindowController(QStringLiteral("MyLoginWindowControllerKey"), {});
    s_loginWindow.reset();
}
