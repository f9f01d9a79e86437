/*
 * Turns a message into a row in two steps: resetMessageInfo replaces the four header labels, and
 * layoutAllSubviews places them together with the body handed in through setMessageContent. The
 * side the row stands on is settled once per message and read by each later layout. A click on a
 * name leaves the cell as a notification carrying the target's id, while a double click on a
 * preview row is posted as a toolbar press. Labels and body are held by QPointer, so a view
 * deleted elsewhere reads as null here.
 */
#include "QNMeetingChatCell.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNChatStyle.h"
#include "meeting/chat/QNChatTextField.h"
#include "records/QNUserSession.h"
#include "records/VLChatMessageInfo.h"
#include "util/QNDispatchThreadHelp.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <algorithm>

QNMeetingChatCell::QNMeetingChatCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    // Must be set before a label is made, since the label widths are measured with it.
    m_labelFont = QNChatStyle::chatInputFontOfSize(13);
    installAllSubviews();
}

QNMeetingChatCell::~QNMeetingChatCell() = default;

void QNMeetingChatCell::installAllSubviews() {
    // The header comes with resetMessageInfo and the body from the list;
    // a chat row has no highlight frame.
}

// The stored name wins when the participant has no session, no user info or an empty current name.
// That test comes before the one for my own id, so even my name falls back to the stored one while
// my session has no name.
QString QNMeetingChatCell::displayName(qint64 userID, const QString& stored) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const std::shared_ptr<QNUserSession> session = center->getUserSessionByID(userID);
    const std::shared_ptr<VLUserInfo> info = session ? session->userInfo() : nullptr;
    if (!info || info->userName().isEmpty()) return stored;
    if (userID == center->myUserID()) return QStringLiteral("我");
    return info->userName();
}

void QNMeetingChatCell::resetMessageInfo(const std::shared_ptr<VLChatMessageInfo>& message) {
    if (!message) return;
    // Takes away the header only. The body of the previous message stays until the caller runs
    // removeAllTextViews.
    removeAllCellLabels();
    m_messageInfo = message;
    const QString sender = displayName(message->senderUserID(), message->senderUserName());
    // Receiver id 0 means the whole meeting and is not looked up as a participant.
    const QString receiver = message->receiveUserID() == 0
                                 ? QStringLiteral("所有人")
                                 : displayName(message->receiveUserID(), message->receiveUserName());
    // Both conditions must hold: a message marked as sent by me, but under an id other than my
    // present one, counts as somebody else's and stands at the left.
    m_isSenderFromMe = message->messageType() == VLChatMessageInfo::kSentByMe &&
                       message->senderUserID() == QNMeetingCenter::sharedInstance()->myUserID();

    m_strToLabel = textFieldWithString(QStringLiteral("对"));
    m_strSayLabel = textFieldWithString(QStringLiteral("说："));
    m_senderLabel = nameFieldWithString(sender);
    m_receiveLabel = nameFieldWithString(receiver);
    m_senderLabel->setTextColor(QNChatStyle::headerGrey());
    m_receiveLabel->setTextColor(QNChatStyle::accentColor());
    // The tag tells cellClickUserName which id to take from the message: 1 for the sender, 2 for
    // the receiver.
    if (namesAreLinks()) {
        m_senderLabel->setTag(1);
        m_senderLabel->setUserID(message->senderUserID());
        m_receiveLabel->setTag(2);
        m_receiveLabel->setUserID(message->receiveUserID());
    }
    // Qt keeps a child hidden when it is added to a parent that is already visible, so a row on
    // screen would show no header without this.
    for (QWidget* view : {static_cast<QWidget*>(m_strToLabel.data()), static_cast<QWidget*>(m_strSayLabel.data()),
                          static_cast<QWidget*>(m_senderLabel.data()), static_cast<QWidget*>(m_receiveLabel.data())})
        view->show();
    layoutAllSubviews();
}

QLabel* QNMeetingChatCell::textFieldWithString(const QString& text) {
    const QString s = text.isNull() ? QStringLiteral(" ") : text;
    const QSizeF size = QNChatStyle::labelSize(m_labelFont, s);
    auto* label = new QLabel(s, this);
    // The measured width plus 4 is the label's natural width, which layoutAllSubviews later adds
    // up to see whether the header fits.
    label->setGeometry(0, 0, qRound(size.width() + 4), int(titleHeight));
    label->setFont(m_labelFont);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // Clicks on the plain words pass through to the row, so they act like clicks on its empty
    // area.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QNChatStyle::headerGrey());
    label->setPalette(p);
    return label;
}

QNChatTextField* QNMeetingChatCell::nameFieldWithString(const QString& text) {
    const QString s = text.isNull() ? QStringLiteral(" ") : text;
    const QSizeF size = QNChatStyle::labelSize(m_labelFont, s);
    auto* field = new QNChatTextField(QRect(0, 0, qRound(size.width() + 4), qRound(size.height() + 2)), this);
    field->setTextFont(m_labelFont);
    field->setTextColor(QNChatStyle::headerGrey());
    field->setStringValue(s);
    // The answer is virtual, and a subclass's override is reached only because names are made in
    // resetMessageInfo. Called from this class's constructor, it would give the base answer, and a
    // preview would get links.
    if (namesAreLinks()) {
        field->setHasEnterUnderlineStyle(true);
        field->setTarget(this, [this](QNChatTextField* sender) { cellClickUserName(sender); });
    }
    return field;
}

void QNMeetingChatCell::layoutAllSubviews() {
    if (!m_messageInfo) return;
    const double W = frame().width(), L = leftSpace;
    auto widthOf = [](QWidget* v) { return v ? double(v->width()) : 0.0; };
    double sender = widthOf(m_senderLabel), to = widthOf(m_strToLabel), receiver = widthOf(m_receiveLabel),
           say = widthOf(m_strSayLabel);
    const double total = sender + to + receiver + say;
    const double available = W - 2 * L;
    // Example: W 300 leaves 260 between the margins. Labels of 150, 17, 100 and 30 make 297, so
    // the overflow is 37 and the sender's name shrinks to 113. A name gives up width only down to
    // 20.
    const double overflow = total >= available ? total - available : 0;
    // The wider name gives up the overflow; the plain words never do.
    if (total > available && sender > receiver) sender = std::max(sender - overflow, 20.0);
    if (total > available && receiver > sender) receiver = std::max(receiver - overflow, 20.0);
    auto place = [](QWidget* v, double x, double w) {
        if (v) v->setGeometry(qRound(x), 4, qRound(w), v->height());
    };
    // My rows are filled from the right edge backwards, last word first, so the reading order
    // stays the same as on the left. With W 300 and a last word of 30, that word starts at 250.
    if (m_isSenderFromMe) {
        double x = W - L;
        x -= say; place(m_strSayLabel, x, say);
        x -= receiver; place(m_receiveLabel, x, receiver);
        x -= to; place(m_strToLabel, x, to);
        x -= sender; place(m_senderLabel, x, sender);
    } else {
        double x = L;
        place(m_senderLabel, x, sender); x += sender;
        place(m_strToLabel, x, to); x += to;
        place(m_receiveLabel, x, receiver); x += receiver;
        place(m_strSayLabel, x, say);
    }
    // The body is moved but not resized, so it must have its final width by now. For my message, a
    // body of 120 in a row of 300 starts at 160.
    if (m_messageContent) {
        const int w = m_messageContent->width();
        const double x = m_isSenderFromMe ? W - w - L : L;
        m_messageContent->move(qRound(x), int(bodyTop));
    }
}

// Also right for a cell without a header yet: the pointers are null then, and deleting null does
// nothing.
void QNMeetingChatCell::removeAllCellLabels() {
    for (QWidget* view : {static_cast<QWidget*>(m_strToLabel.data()), static_cast<QWidget*>(m_strSayLabel.data()),
                          static_cast<QWidget*>(m_senderLabel.data()), static_cast<QWidget*>(m_receiveLabel.data())})
        delete view;
    m_strToLabel = nullptr;
    m_strSayLabel = nullptr;
    m_senderLabel = nullptr;
    m_receiveLabel = nullptr;
}

void QNMeetingChatCell::removeAllTextViews() {
    delete m_messageContent.data();
    m_messageContent = nullptr;
}

void QNMeetingChatCell::cellClickUserName(QNChatTextField* sender) {
    if (m_isOnlyPreview || !sender) return;
    // Stays 0 without a message or with another tag, which is the same id as a click on the
    // receiver "所有人" gives.
    qint64 target = 0;
    if (m_messageInfo && sender->tag() == 1) target = m_messageInfo->senderUserID();
    if (m_messageInfo && sender->tag() == 2) target = m_messageInfo->receiveUserID();
    // The block may run after the row has been rebuilt or deleted. The weak pointers then leave
    // out the field and message entries, while the target id, read beforehand, is sent in any
    // case.
    QPointer<QNMeetingChatCell> self(this);
    QPointer<QNChatTextField> field(sender);
    QNDispatchThreadHelp::callInMainThread([self, field, target] {
        QVariantMap payload;
        if (field) {
            payload.insert(QStringLiteral("textField"), QVariant::fromValue(static_cast<QObject*>(field.data())));
            payload.insert(QStringLiteral("textUserName"), field->stringValue());
        }
        if (self && self->m_messageInfo) payload.insert(QStringLiteral("messageInfo"), QVariant::fromValue(self->m_messageInfo));
        payload.insert(QStringLiteral("selectTargetID"), QString::number(target));
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::chatCellClickUserName), payload, std::nullopt, false);
    });
}

void QNMeetingChatCell::mousePressEvent(QMouseEvent* event) {
    // A single click on the row does nothing, and nothing below sees it.
    event->accept();
}

// Qt sends this in place of the second press. A normal row hands it to the base class as a press,
// going past this class's own mousePressEvent, which would swallow it.
void QNMeetingChatCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_isOnlyPreview) {
        QNTableCellView::mousePressEvent(event);
        return;
    }
    event->accept();
    // In a preview a double click stands for a press of the toolbar's chat
    // item (tag 6), when there is a main window with that item.
    if (!m_paneContext.hasToolbarChatItem()) return;
    const QVariantMap payload{{QStringLiteral("itemTag"), QStringLiteral("6")}};
    // The payload is captured by value and the cell not at all, so the block needs no check that
    // the row still exists.
    QNDispatchThreadHelp::callInMainThread([payload] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::toolBarLeftButtonDidPressed), payload, std::nullopt,
            false);
    });
}
