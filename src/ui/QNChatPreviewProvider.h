#pragma once
// What the chat preview popover needs of the chat subsystem: the size of a
// message's rich text at a width limit, and a preview row laying the
// message out like a chat-panel row. The chat panel installs the real
// provider (QNChatPreviewProvider::install); the stand-in, this class's own
// operations, measures the plain text and shows sender, receiver and text
// in labels. Main thread.

#include "platform/CallSlot.h"

#include <QRectF>
#include <QSizeF>

class QNView;
class QWidget;
class VLChatMessageInfo;

class QNChatPreviewProvider : public nk::CallSlot<QNChatPreviewProvider> {
public:
    virtual ~QNChatPreviewProvider() = default;
    // The bounding size of the message's rich text wrapped at `width`.
    virtual QSizeF richTextSize(const VLChatMessageInfo& message, double width);
    // A preview-only row for the message at `frame`, its text view at
    // `textFrame` (in the row's flipped terms, as a chat cell places it).
    virtual QNView* makePreviewRow(const VLChatMessageInfo& message, const QRectF& frame, const QRectF& textFrame,
                                   QWidget* parent);
};
