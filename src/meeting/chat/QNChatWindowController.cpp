/*
 * Runs the shared chat window: creates it on first request, fills it with the chat panel, bounds
 * its size and turns window events into notifications. The controller filters its window's events,
 * passes new sizes on to the panel, and compares old with new window states so that a notification
 * marks a transition. m_normalGeometry links these steps: resizes in the normal state refresh it,
 * and entering full screen reads it. The filter ends in the base class's filter, whatever was
 * handled before.
 */
#include "QNChatWindowController.h"

#include "dispatch/QNMeetingDelegate.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "platform/TestReset.h"
#include "ui/QNMeetingWindow.h"
#include "util/QNDispatchThreadHelp.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

constexpr const auto& kChatWindowKey = nk::registrykeys::kChat;

QPointer<QNChatWindowController>& sharedController() {
    static QPointer<QNChatWindowController> controller;
    return controller;
}

}  // namespace

QNMeetingChatView* QNChatViewController::chatView() const { return qobject_cast<QNMeetingChatView*>(m_chatView.data()); }

void QNChatViewController::setChatView(QNMeetingChatView* view) { m_chatView = view; }

QNChatWindowController* QNChatWindowController::shareChatWindowController() {
    QPointer<QNChatWindowController>& shared = sharedController();
    // The pointer turns null when the controller is deleted, so the next call makes a new one
    // instead of returning a dangling address.
    if (!shared) {
        // A static, because the controller can be made several times in a process while the reset
        // must be registered once.
        static const bool registered = [] {
            nk::addTestReset("QNChatWindowController", nk::TestResetKind::Singleton, [] {
                delete sharedController().data();
                sharedController() = nullptr;
            });
            return true;
        }();
        (void)registered;
        shared = new QNChatWindowController(defualtRect());
    }
    return shared.data();
}

void QNChatWindowController::registerChatWindowController() {
    QNMeetingDelegate::registerWindowController<QNChatWindowController>(
        QString::fromLatin1(kChatWindowKey), [] { return shareChatWindowController(); }, false);
}

QNChatWindowController::QNChatWindowController(const QRectF& contentRect)
    : MyMeetingWindowController(contentRect.isEmpty() ? defualtRect() : contentRect, WindowClass::QNMeetingWindow) {
    // The base initializer runs before this local exists, so the fallback is worked out twice.
    // Keep both alike, or window and panel start with different sizes.
    const QRectF r = contentRect.isEmpty() ? defualtRect() : contentRect;
    QNEventWindow* w = window();
    w->setWindowTitle(QNMeetingChatView::viewTitleString());
    // Level 1 is a normal window: no stays-on-top hint.
    auto* panel = new QNMeetingChatView(QRectF(QPointF(0, 0), r.size()));
    auto controller = std::make_unique<QNChatViewController>();
    controller->setChatView(panel);
    setContent(panel, std::move(controller));
    applySizeLimits();
    w->installEventFilter(this);
    // A first value for the case that full screen is entered before a resize has been seen;
    // initialFrame would otherwise receive an empty rectangle.
    m_normalGeometry = w->geometry();
}

QNMeetingChatView* QNChatWindowController::chatView() const { return qobject_cast<QNMeetingChatView*>(contentView()); }

void QNChatWindowController::applySizeLimits() {
    QNEventWindow* w = window();
    if (!w) return;
    // Window limits include what lies left of and above the content. If the default content were
    // 400 by 500 and the origin (0, 30), the minimum would be 400 by 530.
    const QPoint origin = w->contentOrigin();
    const QSize minimum(int(defualtRect().width()) + origin.x(), int(defualtRect().height()) + origin.y());
    w->setMinimumSize(minimum);
    QScreen* screen = w->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Without a usable screen area the limit is lifted, including one set for an earlier screen.
    // Otherwise expandedTo() keeps the maximum from falling below the minimum: an area of 1024 by
    // 500 with a minimum of 400 by 530 gives 1024 by 530.
    if (available.isEmpty()) w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    else w->setMaximumSize(available.size().expandedTo(minimum));
}

QString QNChatWindowController::sizeText(const QSize& size) {
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

QString QNChatWindowController::rectText(const QRect& rect) {
    // A rectangle at (0, 25) of 1440 by 875 becomes "{{0, 25}, {1440, 875}}".
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

void QNChatWindowController::postWindowNotification(const char* name, const QVariantMap& extra, bool withView) {
    QVariantMap payload = extra;
    // Inserted after extra was copied, so this entry wins over one of the same name in extra.
    payload.insert(QStringLiteral("windowController"), QVariant::fromValue(static_cast<QObject*>(this)));
    if (withView) {
        QWidget* view = QNMeetingDelegate::sharedInstance()->chatView();
        payload.insert(QStringLiteral("meetingView"), QVariant::fromValue(static_cast<QObject*>(view)));
    }
    const QString notification = QString::fromLatin1(name);
    QNDispatchThreadHelp::callInMainThread([notification, payload] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(notification, payload, std::nullopt, false);
    });
}

bool QNChatWindowController::eventFilter(QObject* watched, QEvent* event) {
    QNEventWindow* w = window();
    // Past this line w is not null, because watched never is; the cases below rely on that.
    if (watched != w) return MyMeetingWindowController::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Resize: {
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        if (QNMeetingChatView* panel = chatView()) {
            const QPoint origin = w->contentOrigin();
            // The reverse of the sum in applySizeLimits(): a window of 400 by 530 with origin (0,
            // 30) leaves the panel 400 by 500.
            panel->setFrame(QRectF(0, 0, size.width() - origin.x(), size.height() - origin.y()));
        }
        // Sizes taken on while maximized or in full screen must not replace the remembered normal
        // frame.
        if (!(w->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized))) m_normalGeometry = w->geometry();
        postWindowNotification(MeetingNotificationName::chatingWindowWillResize,
                               {{QStringLiteral("frameSize"), sizeText(size)}});
        break;
    }
    case QEvent::WindowStateChange: {
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        const Qt::WindowStates now = w->windowState();
        // A change that keeps the full-screen bit, such as an added minimized bit, sends neither
        // notification.
        if ((now & Qt::WindowFullScreen) && !(before & Qt::WindowFullScreen)) {
            // Set before the notification is posted, so listeners find it in place.
            w->initialFrame = QRectF(m_normalGeometry);
            postWindowNotification(MeetingNotificationName::chatingWindowWillEnterFullScreen, {});
        } else if (!(now & Qt::WindowFullScreen) && (before & Qt::WindowFullScreen)) {
            postWindowNotification(MeetingNotificationName::chatingWindowWillExitFullScreen, {});
        }
        // Tested apart from full screen because one event can carry both changes: going from full
        // screen straight to maximized posts the exit first and then the standard frame.
        if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized)) {
            const QRect standard = w->screen() ? w->screen()->availableGeometry() : w->geometry();
            postWindowNotification(MeetingNotificationName::chatingWindowWillUseStandardFrame,
                                   {{QStringLiteral("newFrame"), rectText(standard)}});
        }
        break;
    }
    case QEvent::Show:
        // The native handle may not exist before the window is shown, so the screen signal is
        // connected here and not in the constructor.
        if (QWindow* handle = w->windowHandle()) {
            // Connected once: the handle lives as long as the window.
            if (!handle->property("nkChatScreenWatch").toBool()) {
                handle->setProperty("nkChatScreenWatch", true);
                connect(handle, &QWindow::screenChanged, this, [this] {
                    applySizeLimits();
                    // A hidden window gets its new limits without a notification.
                    if (window() && window()->isVisible())
                        postWindowNotification(MeetingNotificationName::chatingWindowDidChangeScreen, {}, false);
                });
            }
        }
        applySizeLimits();
        break;
    default:
        break;
    }
    return MyMeetingWindowController::eventFilter(watched, event);
}

void QNChatWindowController::windowWillClose() {
    // Both calls pass on what returnCode() holds at closing, so a result has to be set before the
    // window closes.
    closeModalByReturnCode(returnCode());
    closeSheetByReturnCode(returnCode());
}
