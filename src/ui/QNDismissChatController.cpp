/*
 * Measures a chat message, builds a preview body around a row from QNChatPreviewProvider and shows
 * it as a popover. showDismissPopoverMessage checks its input, links a new controller with the
 * body and leaves timing, closing and registration to the inherited presentBody. The constants
 * that add up to the body's height also place the text frame, so a change to them affects both.
 */
#include "QNDismissChatController.h"

#include "records/VLChatMessageInfo.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNChatPreviewProvider.h"
#include "ui/QNView.h"

#include <cmath>

namespace {

// The chat cell's class values.
constexpr double kTitleHeight = 22, kLineSpace = 4, kBottomSpace = 6, kLeftSpace = 20;

}  // namespace

QSizeF QNDismissChatView::textViewHeightForMessageInfo(const VLChatMessageInfo& message, double textMaxWidth) {
    // The limit is a whole number of at least 180: 250.7 becomes 250, while 90 and NaN become 180.
    const double limit = std::isnan(textMaxWidth) ? 180 : std::max(180.0, std::floor(textMaxWidth));
    const QSizeF size = QNChatPreviewProvider::current().richTextSize(message, limit);
    return QSizeF(size.width(), size.height() + 4);
}

QSizeF QNDismissChatView::chatViewHeightForMessageInfo(const VLChatMessageInfo& message) {
    const double T = textViewHeightForMessageInfo(message, 180).height();
    // A rich text 16 high gives T = 20 with its extra 4, and a total of 22 + 4 + 20 + 4 + 6 = 56.
    return QSizeF(180, kTitleHeight + kLineSpace + T + kLineSpace + kBottomSpace);
}

QNDismissChatView* QNDismissChatView::initWithMessage(const std::shared_ptr<VLChatMessageInfo>& message) {
    if (!message) return nullptr;
    const QSizeF S = chatViewHeightForMessageInfo(*message);
    // A 180 x 56 chat view makes a 240 x 72 body. The row takes 200 x 64 of it, which leaves the
    // right-hand strip to the close button.
    auto* body = new QNDismissChatView(QRectF(0, 0, S.width() + 60, S.height() + 16));
    const QSizeF text = textViewHeightForMessageInfo(*message, 180);
    body->m_textViewFrame = QRectF(kLeftSpace, kTitleHeight + kLineSpace, text.width() + 10, text.height());
    const QRectF b = body->bounds();
    body->m_chatCellView = QNChatPreviewProvider::current().makePreviewRow(
        *message, QRectF(0, 0, b.width() - 40, b.height() - 8), body->m_textViewFrame, body);
    // The row is created after the button and would stack above it. The layout is repeated because
    // the one run during construction had no row to place.
    body->closeButton()->raise();
    body->layoutAllSubviews();
    return body;
}

QNDismissChatView::QNDismissChatView(const QRectF& frame) : QNDismissPopoverView(frame) {
    // The row draws the message; the body shows no text of its own.
    textLabel()->hide();
}

void QNDismissChatView::layoutAllSubviews() {
    QNDismissPopoverView::layoutAllSubviews();
    const QRectF b = bounds();
    if (m_chatCellView) m_chatCellView->setFrame(QRectF(0, 0, b.width() - 40, b.height() - 8));
}

void QNDismissChatView::remove() {
    if (parentWidget()) {
        hide();
        setParent(nullptr);
    }
    // Unlike the base version, this leaves the window's opacity alone. The body is deleted even if
    // it has no parent.
    deleteLater();
}

QNDismissChatController* QNDismissChatController::showDismissPopoverMessage(
    const std::shared_ptr<VLChatMessageInfo>& message, const QColor& backColor, const QColor& borderColor,
    QWidget* positionView, quint32 direction, bool anchors, bool closesResignsKey, bool closesBecomesInactive,
    double duration) {
    // Tested before anything is allocated, so a refusal leaves nothing to free. It also ensures
    // that initWithMessage, which returns null only for a null message, gives a body below.
    if (!positionView || !message || !message->chatMessage()) return nullptr;
    auto* controller = new QNDismissChatController();
    QNDismissChatView* body = QNDismissChatView::initWithMessage(message);
    body->popoverController = controller;
    // An invalid colour keeps the body's own. Both must be set before presentBody, which copies
    // them to the popover window.
    if (borderColor.isValid()) body->popoverBorderColor = borderColor;
    if (backColor.isValid()) body->popoverBackgroundColor = backColor;
    controller->presentBody(body, positionView, direction, anchors, closesResignsKey, closesBecomesInactive, duration);
    return controller;
}
