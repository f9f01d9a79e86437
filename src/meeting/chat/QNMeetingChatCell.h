#pragma once
// The row of one chat message: a one-line header (sender, "对", receiver,
// "说："), the names as links, and under it the body the list puts in.
// My own messages stand at the right edge, all others at the left. The
// class values are the layout units the list, the body measuring and the
// chat preview share. Flipped (y down). Main thread.

#include "meeting/shared/QNPaneContext.h"
#include "ui/QNTableCellView.h"

#include <QFont>
#include <QPointer>
#include <memory>

#include <QLabel>
#include <QTextEdit>

#include "meeting/chat/QNChatTextField.h"

class VLChatMessageInfo;

class QNMeetingChatCell : public QNTableCellView {
    Q_OBJECT

public:
    static constexpr double lineSpace = 4.0;
    static constexpr double titleHeight = 22.0;
    static constexpr double leftSpace = 20.0;
    static constexpr double bottomSpace = 6.0;
    static constexpr double maxRadioWidth = 0.8;
    // Where the body starts, under the header.
    static constexpr double bodyTop = titleHeight + lineSpace;

    explicit QNMeetingChatCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNMeetingChatCell() override;

    bool isFlipped() const override { return true; }
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    bool isOnlyPreview() const { return m_isOnlyPreview; }
    void setIsOnlyPreview(bool on) { m_isOnlyPreview = on; }
    // The window a preview row stands in: a double click on the row stands
    // for a press of that window's toolbar chat item.
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }
    bool isSenderFromMe() const { return m_isSenderFromMe; }
    QFont labelFont() const { return m_labelFont; }
    std::shared_ptr<VLChatMessageInfo> messageInfo() const { return m_messageInfo; }

    QLabel* strToLabel() const { return m_strToLabel; }
    QLabel* strSayLabel() const { return m_strSayLabel; }
    QNChatTextField* senderLabel() const { return m_senderLabel; }
    QNChatTextField* receiveLabel() const { return m_receiveLabel; }
    QTextEdit* messageContent() const { return m_messageContent; }
    // Only replaces the reference: the caller adds the view and removes the
    // old one first (removeAllTextViews).
    void setMessageContent(QTextEdit* view) { m_messageContent = view; }

    // Rebuilds the header for `message` and lays the cell out; null changes nothing.
    void resetMessageInfo(const std::shared_ptr<VLChatMessageInfo>& message);
    void removeAllCellLabels();
    void removeAllTextViews();

    // The header's plain word and name views.
    QLabel* textFieldWithString(const QString& text);
    virtual QNChatTextField* nameFieldWithString(const QString& text);
    // The names' action: posts the clicked participant (or everyone).
    void cellClickUserName(QNChatTextField* sender);

    // The header text for a participant: "我" for me, the present
    // participant's current name, else the name the message stored.
    static QString displayName(qint64 userID, const QString& stored);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Whether the names are links (tag, user id, action).
    virtual bool namesAreLinks() const { return true; }

private:
    bool m_isOnlyPreview = false;
    QNPaneContext m_paneContext;
    bool m_isSenderFromMe = false;
    QFont m_labelFont;
    QPointer<QLabel> m_strToLabel;
    QPointer<QLabel> m_strSayLabel;
    QPointer<QNChatTextField> m_senderLabel;
    QPointer<QNChatTextField> m_receiveLabel;
    QPointer<QTextEdit> m_messageContent;
    std::shared_ptr<VLChatMessageInfo> m_messageInfo;
};
