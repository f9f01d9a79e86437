#pragma once
// One chat message in the main window's chat preview popover: the chat row
// with the same header and body placement, its names plain (no link, no
// action) and no click handling of its own. Also the chat subsystem's
// answer to src/ui's QNChatPreviewProvider (the popover's body measure and
// its preview row), which the chat panel installs. Main thread.

#include "meeting/chat/QNMeetingChatCell.h"
#include "ui/QNChatPreviewProvider.h"

class QNMeetingChatPreview : public QNMeetingChatCell {
    Q_OBJECT

public:
    using QNMeetingChatCell::QNMeetingChatCell;

protected:
    bool namesAreLinks() const override { return false; }
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class QNMeetingChatPreviewProvider : public QNChatPreviewProvider {
public:
    static QNMeetingChatPreviewProvider& shared();

    QSizeF richTextSize(const VLChatMessageInfo& message, double width) override;
    // A QNView at `frame` holding the preview across its whole size, the
    // body at `textFrame`.
    QNView* makePreviewRow(const VLChatMessageInfo& message, const QRectF& frame, const QRectF& textFrame,
                           QWidget* parent) override;
    // The window whose chat notice the rows are made for.
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }

private:
    QNPaneContext m_paneContext;
};
