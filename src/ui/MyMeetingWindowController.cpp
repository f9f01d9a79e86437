#include "MyMeetingWindowController.h"

#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNEventWindow.h"
#include "ui/QNMeetingModalController.h"
#include "ui/QNMeetingWindow.h"
#include "ui/QNView.h"

#include <memory>

MyMeetingWindowController::MyMeetingWindowController(const QRectF& frame, WindowClass windowClass) {
    const QRectF r = frame.isEmpty() ? defualtRect() : frame;
    if (windowClass == WindowClass::QNMeetingWindow) m_window = new QNMeetingWindow();
    else m_window = new QNEventWindow();
    const QPoint origin = m_window->contentOrigin();
    m_window->resize(int(r.width()) + origin.x(), int(r.height()) + origin.y());
    m_window->setAutoFillBackground(true);
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_window->setPalette(palette);
    m_window->windowShouldClose = []() { return true; };
    // Dialogs and alerts stay above the window they are shown over.
    m_window->setWindowLevel(1);
    QPointer<MyMeetingWindowController> self(this);
    m_window->windowWillCloseHandler = [self]() {
        if (self) self->windowWillClose();
    };
}

MyMeetingWindowController::~MyMeetingWindowController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
    m_currentModalInstance.reset();
    m_currentSheetInstance.reset();
    m_viewController.reset();
    if (m_window) m_window->deleteLater();
}

void MyMeetingWindowController::setContent(QNView* contentView, std::unique_ptr<QNCoreViewController> viewController) {
    m_contentView = contentView;
    m_viewController = std::move(viewController);
    if (m_viewController) {
        m_viewController->setView(contentView);
        m_viewController->setWindowController(this);
    }
    if (contentView && m_window) {
        const QPoint origin = m_window->contentOrigin();
        contentView->setParent(m_window);
        contentView->move(origin);
        m_window->resize(contentView->size() + QSize(origin.x(), origin.y()));
        if (auto* meeting = qobject_cast<QNMeetingWindow*>(m_window.data())) meeting->layoutAllSubviews();
        contentView->show();
    }
}

bool MyMeetingWindowController::isBusy() const {
    return m_showMode != 0 || m_currentModalInstance || m_currentSheetInstance;
}

bool MyMeetingWindowController::showNormalForWindow(QWidget* parent) {
    if (!m_contentView || !m_viewController) return false;
    if (m_window) {
        if (parent) m_window->setLevelParent(parent);
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
    return true;
}

bool MyMeetingWindowController::show(QWidget* parent, Completion completion, ShowMode mode) {
    if (!parent || !m_contentView || !m_viewController || isBusy()) return false;
    if (mode == Modal) m_modalForWindow = parent;
    m_completionHandle = std::move(completion);
    auto& slot = mode == Modal ? m_currentModalInstance : m_currentSheetInstance;
    if (mode == Modal) slot = std::make_unique<QNMeetingModalController>(this, m_viewController.get());
    else slot = std::make_unique<QNMeetingSheetController>(this, m_viewController.get());
    // After the run's controller set its window flags: they make the native
    // window anew, and the parent is named on the one that is shown.
    if (m_window) m_window->setLevelParent(parent);
    m_showMode |= mode;
    QPointer<MyMeetingWindowController> self(this);
    const bool shown = slot->modelSheetWindowController(parent, [self](qint64 code) {
        if (!self) return;
        Completion handler = std::move(self->m_completionHandle);
        self->m_completionHandle = nullptr;
        if (handler) handler(code);
    });
    if (!shown && self) {
        // A show that could not begin leaves the controller free for the next one.
        m_showMode &= ~qint64(mode);
        slot.reset();
        m_modalForWindow = nullptr;
        m_completionHandle = nullptr;
    }
    return shown;
}

bool MyMeetingWindowController::showModalForWindow(QWidget* parent, Completion completion) {
    return show(parent, std::move(completion), Modal);
}

bool MyMeetingWindowController::showSheetForWindow(QWidget* parent, Completion completion) {
    return show(parent, std::move(completion), Sheet);
}

qint64 MyMeetingWindowController::doModal(QWidget* parent) {
    qint64 result = -1000;
    const bool shown = showModalForWindow(parent, [&result](qint64 code) { result = code; });
    return shown ? result : -1;
}

qint8 MyMeetingWindowController::doSheet(QWidget* parent, Completion completion) {
    const bool shown = showSheetForWindow(parent, [completion](qint64 code) {
        if (completion) completion(code);
    });
    return shown ? 1 : -1;
}

bool MyMeetingWindowController::closeModalByReturnCode(qint64 code) {
    if (m_currentModalInstance || (m_showMode & Modal)) {
        // The binder may be inside its own begin call (the modal loop): it
        // goes on the next turn of the event loop.
        std::shared_ptr<QNMeetingShowBinder> binder(m_currentModalInstance.release());
        if (binder) {
            binder->closeSheetWindowController(code);
            // The closure owns it, so it goes even when the event is dropped at exit.
            nk::MainDispatcher::post([binder]() mutable { binder.reset(); });
        }
        m_showMode &= ~qint64(Modal);
        m_modalForWindow = nullptr;
    }
    return true;
}

bool MyMeetingWindowController::closeSheetByReturnCode(qint64 code) {
    if (m_currentSheetInstance || (m_showMode & Sheet)) {
        // The binder may be inside its own begin call (the modal loop): it
        // goes on the next turn of the event loop.
        std::shared_ptr<QNMeetingShowBinder> binder(m_currentSheetInstance.release());
        if (binder) {
            binder->closeSheetWindowController(code);
            // The closure owns it, so it goes even when the event is dropped at exit.
            nk::MainDispatcher::post([binder]() mutable { binder.reset(); });
        }
        m_showMode &= ~qint64(Sheet);
        m_modalForWindow = nullptr;
    }
    return true;
}

bool MyMeetingWindowController::closeWindowByReturnCode(qint64 code) {
    m_returnCode = code;
    if (isBusy()) {
        closeModalByReturnCode(m_returnCode);
        closeSheetByReturnCode(m_returnCode);
    } else if (m_window && m_window->isVisible()) {
        m_window->close();
    }
    return true;
}

void MyMeetingWindowController::windowWillClose() {
    closeModalByReturnCode(m_returnCode);
    closeSheetByReturnCode(m_returnCode);
    QPointer<MyMeetingWindowController> self(this);
    nk::MainDispatcher::post(this, [self]() {
        if (self) self->releaseWindow();
    });
}

void MyMeetingWindowController::releaseWindow() {
    if (m_window) {
        m_window->windowWillCloseHandler = nullptr;
        m_window->deleteLater();
        m_window = nullptr;
    }
    m_viewController.reset();
    emit windowReleased();
}
