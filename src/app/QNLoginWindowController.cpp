/*
 * Builds the login window and decides when it may close. The base class makes the window, then the
 * content view and its view controller are attached, and last the size and the close rule are set.
 * The view controller switches m_titleButtonsEnabled during a join, and windowShouldClose reads
 * it.
 */
#include "QNLoginWindowController.h"

#include "app/QNLoginViewController.h"
#include "app/QNMeetingLoginBaseView.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "ui/QNEventWindow.h"

#include <QtMath>

QNLoginWindowController* QNLoginWindowController::createLoginWindowController() {
    return new QNLoginWindowController(defualtRect());
}

QNLoginWindowController::QNLoginWindowController(const QRectF& frame)
    : MyMeetingWindowController(frame.isEmpty() ? defualtRect() : frame, WindowClass::QNEventWindow) {
    // The login window stays at the normal level.
    if (window()) window()->setWindowLevel(0);
    // Makes the same choice as the base class call above, so window and content agree in size; the
    // frame's origin is not used for the content.
    const QRectF content = frame.isEmpty() ? defualtRect() : frame;
    auto* view = new QNMeetingLoginBaseView(QRectF(QPointF(0, 0), content.size()));
    setContent(view, std::make_unique<QNLoginViewController>());
    if (QNEventWindow* w = window()) {
        // Rounded up so that no part of the content is cut off: the default 1007.9999999999999 x
        // 715.4 gives 1008 x 716.
        w->setFixedSize(qCeil(content.width()), qCeil(content.height()));
        w->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        w->setAutoFillBackground(true);
        w->windowShouldClose = [this] { return m_titleButtonsEnabled; };
        w->centreOn(nullptr);
    }
}

QNLoginWindowController::~QNLoginWindowController() {
    nk::log::write(QStringLiteral("QNLoginWindowController is dealloc"));
}

QNMeetingLoginBaseView* QNLoginWindowController::loginBaseView() const {
    return qobject_cast<QNMeetingLoginBaseView*>(contentView());
}

QNLoginViewController* QNLoginWindowController::loginViewController() const {
    return qobject_cast<QNLoginViewController*>(viewController());
}

void QNLoginWindowController::setTitleButtonsEnabled(bool enabled) { m_titleButtonsEnabled = enabled; }

QSizeF QNLoginWindowController::windowWillResize(const QSizeF& proposed, const QSizeF& visibleArea) {
    const QSizeF minimum = defualtRect().size();
    const auto clamp = [](double value, double low, double high) {
        // NaN is tested first because std::max would pass it through. A high of 0 means no upper
        // limit. The upper limit is applied last and wins: a proposed 900 x 600 grows to the
        // default size on a 1920 x 1080 area, but becomes 800 x 600 on an 800 x 600 area.
        double out = qIsNaN(value) ? low : std::max(value, low);
        if (high > 0) out = std::min(out, high);
        return out;
    };
    const bool hasArea = !visibleArea.isEmpty();
    return QSizeF(clamp(proposed.width(), minimum.width(), hasArea ? visibleArea.width() : 0),
                  clamp(proposed.height(), minimum.height(), hasArea ? visibleArea.height() : 0));
}

void QNLoginWindowController::windowWillClose() {
    MyMeetingWindowController::windowWillClose();
    if (windowDidCloseHandler) {
        // The handler may drop this controller, so it is posted rather than called inside the
        // controller's own method, and it is copied so that the call does not depend on the
        // member.
        auto handler = windowDidCloseHandler;
        nk::MainDispatcher::post(this, [handler] { handler(); });
    }
}
