/*
 * Measures and shows a chat message as plain text. Both operations take the text from plainText
 * and use the same 12-point font, so a change to one must be made to the other or the measured
 * size no longer fits the label.
 */
#include "QNChatPreviewProvider.h"

#include "records/VLChatMessageInfo.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNView.h"
#include "util/NSContorlUtility.h"

namespace {

// The text runs of the message, emoticons left out.
QString plainText(const VLChatMessageInfo& message) {
    QString out;
    // The suffix test is case-sensitive and sees whole runs, so ordinary text ending in .png is
    // dropped too.
    for (const QString& run : message.chatContent())
        if (!run.endsWith(QLatin1String(".png"))) out += run;
    return out;
}

}  // namespace

QSizeF QNChatPreviewProvider::richTextSize(const VLChatMessageInfo& message, double width) {
    return QNAlertTextHelper::textSizeWithBoundsWidth(width, plainText(message), NSContorlUtility::systemFont(12));
}

QNView* QNChatPreviewProvider::makePreviewRow(const VLChatMessageInfo& message, const QRectF& frame,
                                              const QRectF& textFrame, QWidget* parent) {
    // The row belongs to the parent and the labels to the row; with a null parent the caller must
    // delete the row.
    auto* row = new QNView(frame, parent);
    auto* header = new QNBaseLabel(QRectF(20, frame.height() - 22, frame.width() - 20, 22), row);
    header->setFont(NSContorlUtility::systemFont(12));
    header->setTextColor(QColor(3, 100, 189));
    header->setText(QStringLiteral("%1 对 %2 说：").arg(message.senderUserName(), message.receiveUserName()));
    // Turns the y-down text frame into y-up terms: in a row 100 high, a text at 24 of height 40
    // starts at 36.
    const QRectF text(textFrame.x(), frame.height() - textFrame.y() - textFrame.height(), textFrame.width(),
                      textFrame.height());
    auto* body = new QNBaseLabel(text, row);
    body->setNumberOfLines(0);
    body->setLineBreakMode(QNBaseLabel::WordWrap);
    body->setFont(NSContorlUtility::systemFont(12));
    body->setText(plainText(message));
    return row;
}
