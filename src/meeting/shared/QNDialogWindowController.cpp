#include "meeting/shared/QNDialogWindowController.h"

#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNBaseView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMeetingHeaderView.h"
#include "ui/QNMeetingWindow.h"

QNDialogViewController::~QNDialogViewController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(m_className)));
}

QNDialogWindowControllerBase::QNDialogWindowControllerBase(const char* className, const QString& registryKey,
                                                           const QRectF& defaultRect, CloseRule rule,
                                                           const QRectF& frame)
    : MyMeetingWindowController(frame.isEmpty() ? defaultRect : frame, WindowClass::QNMeetingWindow),
      m_className(className), m_registryKey(registryKey), m_defaultRect(defaultRect), m_closeRule(rule) {
    if (QNEventWindow* w = window()) {
        // The title is drawn by the pane in its title band, not by the window.
        w->setWindowTitle(QString());
        w->windowShouldClose = [this]() { return windowShouldClose(); };
    }
}

QNDialogWindowControllerBase::~QNDialogWindowControllerBase() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(m_className)));
}

void QNDialogWindowControllerBase::awakeFromNib(QNView* pane, std::unique_ptr<QNDialogViewController> viewController) {
    QNEventWindow* w = window();
    if (!w || !pane) return;
    // setContent gives the pane to the window and the view controller its
    // view, which runs viewDidLoad once, here.
    setContent(pane, std::move(viewController));
    w->setFixedSize(w->size());
    if (auto* meetingWindow = qobject_cast<QNMeetingWindow*>(w)) {
        const QColor background = windowBackgroundColor(pane);
        if (background.isValid()) meetingWindow->setBackgroundColor(background);
    }
}

QColor QNDialogWindowControllerBase::windowBackgroundColor(QNView* pane) const {
    auto* dialogPane = qobject_cast<QNMeetingBaseView*>(pane);
    QNBaseView* title = dialogPane ? dialogPane->titleContainer() : nullptr;
    return title ? title->backgroundColor() : QColor();
}

void QNDialogWindowControllerBase::windowDidLoad() {
    auto* meetingWindow = qobject_cast<QNMeetingWindow*>(window());
    windowCloseButton = meetingWindow && meetingWindow->headerView() ? meetingWindow->headerView()->closeButton()
                                                                     : nullptr;
    memberDidLoad();
}

bool QNDialogWindowControllerBase::windowShouldClose() {
    return true;
}

void QNDialogWindowControllerBase::windowWillClose() {
    paneWillClose();
    if (m_closeRule == CloseRule::Keep) {
        // Only a running modal loop or sheet ends: window, pane and view
        // controller stay for the next request.
        closeModalByReturnCode(returnCode());
        closeSheetByReturnCode(returnCode());
        return;
    }
    MyMeetingWindowController::windowWillClose();
    // After the close has been handled: the registry lets go of the
    // dialog, and with it of the window, pane and view controller.
    const QString key = m_registryKey;
    QPointer<QNDialogWindowControllerBase> self(this);
    nk::MainDispatcher::post([self, key]() {
        if (!self) return;
        // Only this dialog's own entry goes (a dialog built outside the
        // registry has none).
        QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
        if (registry->hasWindowController(key) && registry->getWindowControllerWithKey(key) == self.data())
            registry->removeWindowControllerWithKey(key);
    });
}

QSize QNDialogWindowControllerBase::windowWillResize(const QSize&) const {
    const QNEventWindow* w = window();
    if (!w) return QSize(0, 0);
    const QPoint origin = w->contentOrigin();
    return QSize(int(m_defaultRect.width()) + origin.x(), int(m_defaultRect.height()) + origin.y());
}
