#pragma once
// What the chat preview popover needs of the chat subsystem: the size of a
// message's rich text at a width limit, and a preview row laying the
// message out like a chat-panel row. The chat subsystem registers the real
// provider at start-up; until then a stand-in measures the plain text and
// shows sender, receiver and text in labels. Main thread.

#include <QRectF>
#include <QSizeF>

class QNView;
class QWidget;
class VLChatMessageInfo;

class QNChatPreviewProvider {
public:
    virtual ~QNChatPreviewProvider() = default;
    // The bounding size of the message's rich text wrapped at `width`.
    virtual QSizeF richTextSize(const VLChatMessageInfo& message, double width) = 0;
    // A preview-only row for the message at `frame`, its text view at
    // `textFrame` (both in the row's parent's terms and the row's own).
    virtual QNView* makePreviewRow(const VLChatMessageInfo& message, const QRectF& frame, const QRectF& textFrame,
                                   QWidget* parent) = 0;

    static QNChatPreviewProvider& current();
    // Null restores the stand-in.
    static void registerProvider(QNChatPreviewProvider* provider);
};
