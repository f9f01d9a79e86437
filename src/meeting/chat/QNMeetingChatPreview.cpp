/*
 * Makes the row that the popover shows for one message: a plain outer view with a chat cell inside
 * that follows its size. The cell gets its own copy of the message, then its header, then a
 * freshly built body, and a last layout places them. Header building and placement are the chat
 * cell's; only links and mouse handling differ.
 */
#include "QNMeetingChatPreview.h"

#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNChatStyle.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"
#include "ui/QNView.h"

#include <QTextDocument>

// Both mouse handlers call the table cell directly and go past the chat cell, so here a press is
// not swallowed and a double click posts no toolbar press.
void QNMeetingChatPreview::mousePressEvent(QMouseEvent* event) { QNTableCellView::mousePressEvent(event); }

void QNMeetingChatPreview::mouseDoubleClickEvent(QMouseEvent* event) { QNTableCellView::mousePressEvent(event); }

namespace {

// The popover sets the frame of what it is given; the preview follows it.
class PreviewRow : public QNView {
public:
    PreviewRow(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {}
    // Null until makePreviewRow sets it, so an earlier layout does nothing. The cell is a child
    // widget and is deleted with the row.
    QNMeetingChatPreview* preview = nullptr;
    void layoutAllSubviews() override {
        if (preview) preview->setFrame(QRectF(QPointF(0, 0), frame().size()));
    }
};

}  // namespace

// One instance serves the process, so a pane context set on it holds for the rows made afterwards,
// not for those already made.
QNMeetingChatPreviewProvider& QNMeetingChatPreviewProvider::shared() {
    static QNMeetingChatPreviewProvider provider;
    return provider;
}

QSizeF QNMeetingChatPreviewProvider::richTextSize(const VLChatMessageInfo& message, double width) {
    return QNChatStyle::bodySize(message, width);
}

QNView* QNMeetingChatPreviewProvider::makePreviewRow(const VLChatMessageInfo& message, const QRectF& frame,
                                                     const QRectF& textFrame, QWidget* parent) {
    auto* row = new PreviewRow(frame, parent);
    auto* preview = new QNMeetingChatPreview(QRectF(QPointF(0, 0), frame.size()), row);
    row->preview = preview;
    preview->setIsOnlyPreview(true);
    preview->setPaneContext(m_paneContext);
    // The cell keeps a shared pointer while the caller lends only a reference, so the row needs
    // its own copy to outlive the message. A field added to the record reaches the preview only if
    // it is copied here too.
    auto info = std::make_shared<VLChatMessageInfo>();
    info->setStrID(message.strID());
    info->setIdValue(message.idValue());
    info->setMessageType(message.messageType());
    info->setSendDate(message.sendDate());
    info->setSenderUserID(message.senderUserID());
    info->setSenderUserName(message.senderUserName());
    info->setReceiveUserID(message.receiveUserID());
    info->setReceiveUserName(message.receiveUserName());
    info->setChatMessage(message.chatMessage());
    info->setChatContent(message.chatContent());
    info->setContentStyle(message.contentStyle());
    preview->resetMessageInfo(info);
    preview->removeAllTextViews();
    auto* body = new QNCellTextView(textFrame.toRect(), preview);
    body->setBodyDocument(QNMeetingChatView::getChatAttributeString(message.chatContent(), message.contentStyle()));
    body->show();
    preview->setMessageContent(body);
    // The layout inside resetMessageInfo ran before this body existed. This one moves the body
    // under the header, to the left or right by sender.
    preview->layoutAllSubviews();
    return row;
}
