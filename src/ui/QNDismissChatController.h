#pragma once
// The chat message preview: a popover message whose body lays one received
// chat message out like a chat-panel row (through QNChatPreviewProvider).
// Its life cycle and registry are those of the popover messages. Main thread.

#include "ui/QNDismissPopoverController.h"

#include <memory>

class QNView;
class VLChatMessageInfo;

class QNDismissChatView : public QNDismissPopoverView {
    Q_OBJECT

public:
    // Null without an envelope.
    static QNDismissChatView* initWithMessage(const std::shared_ptr<VLChatMessageInfo>& message);
    static QSizeF textViewHeightForMessageInfo(const VLChatMessageInfo& message, double textMaxWidth);
    static QSizeF chatViewHeightForMessageInfo(const VLChatMessageInfo& message);

    QNView* chatCellView() const { return m_chatCellView; }
    QRectF textViewFrame() const { return m_textViewFrame; }
    void layoutAllSubviews() override;
    // Takes the body out of its superview only.
    void remove() override;

private:
    explicit QNDismissChatView(const QRectF& frame);

    QNView* m_chatCellView = nullptr;
    QRectF m_textViewFrame;
};

class QNDismissChatController : public QNDismissPopoverController {
    Q_OBJECT

public:
    // Null without a position view, an envelope or its chat message.
    static QNDismissChatController* showDismissPopoverMessage(
        const std::shared_ptr<VLChatMessageInfo>& message, const QColor& backColor, const QColor& borderColor,
        QWidget* positionView, quint32 preferredArrowDirection, bool anchorsToPositionView, bool closesResignsKey,
        bool closesBecomesInactive, double duration);
    // The shorter forms: the default bubble colours unless given; closing
    // when the bubble's window resigns key unless told otherwise, never when
    // the application becomes inactive.
    static QNDismissChatController* showDismissPopoverMessage(const std::shared_ptr<VLChatMessageInfo>& message,
                                                              QWidget* positionView, quint32 preferredArrowDirection,
                                                              bool anchorsToPositionView, double duration) {
        return showDismissPopoverMessage(message, QColor(), QColor(), positionView, preferredArrowDirection,
                                         anchorsToPositionView, true, false, duration);
    }
    static QNDismissChatController* showDismissPopoverMessage(const std::shared_ptr<VLChatMessageInfo>& message,
                                                              const QColor& backColor, const QColor& borderColor,
                                                              QWidget* positionView, quint32 preferredArrowDirection,
                                                              bool anchorsToPositionView, double duration) {
        return showDismissPopoverMessage(message, backColor, borderColor, positionView, preferredArrowDirection,
                                         anchorsToPositionView, true, false, duration);
    }
    static QNDismissChatController* showDismissPopoverMessage(const std::shared_ptr<VLChatMessageInfo>& message,
                                                              const QColor& backColor, const QColor& borderColor,
                                                              QWidget* positionView, quint32 preferredArrowDirection,
                                                              bool anchorsToPositionView, bool closesResignsKey,
                                                              double duration) {
        return showDismissPopoverMessage(message, backColor, borderColor, positionView, preferredArrowDirection,
                                         anchorsToPositionView, closesResignsKey, false, duration);
    }
};
