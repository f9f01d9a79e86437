/*
 * Puts up a message bubble and hands the highlight frame over from the previous one. Both show
 * functions create the new popover first and then pass it to adopt, which detaches and closes the
 * old one, restarts the frame in the new colour and keeps the new popover weakly.
 */
#include "QNPopoverMessageHost.h"

#include "records/VLChatMessageInfo.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNDismissChatController.h"
#include "ui/QNDismissPopoverController.h"

MyFlashLightView* QNPopoverMessageHost::makeFlashlight(QWidget* view) {
    auto* flash = new MyFlashLightView(QRectF(0, 0, view->width(), view->height()), view);
    flash->setXInsetValue(1.5);
    flash->setYInsetValue(1.5);
    flash->setStrokeLightWidth(1.5);
    flash->setLightMaxCount(9);
    flash->raise();
    return flash;
}

void QNPopoverMessageHost::show(QWidget* anchor, MyFlashLightView* flashlight, const QString& text,
                                const QColor& colour, quint32 direction, const std::function<void()>& closeOld,
                                bool closesBecomesInactive, bool takesFocus) {
    // Returns before adopt, so an empty text also leaves a message already up untouched.
    if (text.isEmpty()) return;
    QNDismissPopoverController* next = QNDismissPopoverController::showDismissPopoverMessage(
        text, nullptr, QColor(), colour, colour, anchor, direction, true, true, closesBecomesInactive, 3.0, takesFocus);
    adopt(next, flashlight, colour, closeOld);
}

void QNPopoverMessageHost::showChat(QWidget* anchor, MyFlashLightView* flashlight,
                                    const std::shared_ptr<VLChatMessageInfo>& message, quint32 direction,
                                    const std::function<void()>& closeOld) {
    if (!message || !message->chatMessage()) return;
    QNDismissChatController* next = QNDismissChatController::showDismissPopoverMessage(
        message, chatBackColor(), chatBorderColor(), anchor, direction, true, true, true, 3.0);
    adopt(next, flashlight, chatBorderColor(), closeOld);
}

void QNPopoverMessageHost::adopt(QNDismissPopoverController* next, MyFlashLightView* flashlight, const QColor& blink,
                                 const std::function<void()>& closeOld) {
    if (m_controller) {
        // The old popover must let go of the frame before closeOld runs, otherwise its closing
        // could still reach the frame that the new message is about to use.
        if (flashlight && m_controller->flashlightView == flashlight) m_controller->flashlightView = nullptr;
        if (closeOld) closeOld();
        m_controller = nullptr;
    }
    if (flashlight) {
        flashlight->setStrokeLight(blink);
        flashlight->startAnimation();
        if (next) next->flashlightView = flashlight;
    }
    m_controller = next;
}

void QNPopoverMessageHost::close() {
    // The pointer is weak: a popover already destroyed reads as null and there is nothing to
    // close.
    if (!m_controller) return;
    m_controller->closePopover();
    m_controller = nullptr;
}
