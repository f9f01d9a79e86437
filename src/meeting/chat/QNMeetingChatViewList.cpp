// The chat panel's list model and its table: reception of the three message
// notifications, the time rows, the row heights and the row views, kept in
// a bounded cache of the rows last in view.

#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNCellTextView.h"
#include "meeting/chat/QNChatStyle.h"
#include "meeting/chat/QNMeetingChatCell.h"
#include "meeting/chat/QNMeetingChatItem.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/chat/QNMeetingTimeCell.h"
#include "records/VLChatMessageInfo.h"
#include "util/QNDispatchThreadHelp.h"

#include <QPointer>
#include <QTextDocument>

// ---- reception ----

void QNMeetingChatView::receiveMessage(const nk::Notification& notification, bool isPublic) {
    // A notification without a payload is dropped here; one whose payload lacks the record, or
    // holds another type, converts to a null pointer and is dropped two lines below.
    if (!notification.object) return;
    const auto info = notification.object->value(QStringLiteral("messageInfo")).value<std::shared_ptr<VLChatMessageInfo>>();
    if (!info) return;
    // The message is in the lists before the main window is told of it, so a listener that looks
    // at the panel finds it there.
    insertMessageToShowList(info, isPublic);
    updateMeetingViewToolChatState(info, isPublic);
}

void QNMeetingChatView::didReceivePublicMessage(const nk::Notification& n) { receiveMessage(n, true); }

void QNMeetingChatView::didReceivePrivateMessage(const nk::Notification& n) { receiveMessage(n, false); }

// Panelist messages travel as not public, so the payload's "isPublic" is "0" for them just as for
// private ones.
void QNMeetingChatView::didReceivePanelistMessage(const nk::Notification& n) { receiveMessage(n, false); }

// Feeds two lists: m_chatAllList holds the messages alone, m_chatShowList the table's rows with
// time rows between them. A row number is therefore no index into m_chatAllList: the first message
// is number 0 there but row 1 in the table, under its time row.
void QNMeetingChatView::insertMessageToShowList(const std::shared_ptr<VLChatMessageInfo>& message, bool isPublic) {
    Q_UNUSED(isPublic);
    if (!message) return;
    // Must be read before the append; afterwards last() would be the message itself and the gap
    // would come out as 0.
    const std::shared_ptr<VLChatMessageInfo> previous = m_chatAllList.isEmpty() ? nullptr : m_chatAllList.last();
    m_chatAllList.append(message);
    const QDateTime current = message->sendDate();
    // An invalid date stands for "no message before", which is why the first message gets a time
    // row. After one sent at 10:00:00.000, a message at 10:01:00.001 gets one too.
    const QDateTime before = previous ? previous->sendDate() : QDateTime();
    // Strictly more than a minute: exactly 60 s, or an earlier date, adds none.
    if (!before.isValid() || before.msecsTo(current) > 60000) {
        auto time = std::make_shared<QNMeetingChatTimeLabel>();
        // A message with id 42 gives its time row the id 41 and the string id "date_41", the key
        // under which getChatTimeItem keeps that row's view.
        time->idValue = message->idValue() - 1;
        time->strID = QStringLiteral("date_%1").arg(qint64(time->idValue));
        time->messageID = time->strID;
        time->messageType = QNMeetingChatItem::kTimeRow;
        time->messageDate = current;
        m_chatShowList.append(time);
    }
    // Appended after the time row, so that the time stands above its message. The type must agree
    // with the class made here, because the table code picks its static_cast by messageType.
    auto row = std::make_shared<QNMeetingChatMessage>();
    row->strID = message->strID();
    row->idValue = message->idValue();
    row->messageType = QNMeetingChatItem::kMessageRow;
    row->messageInfo = message;
    m_chatShowList.append(row);
    // The panel may be gone by the time the call runs; the guarded pointer turns the reload into
    // nothing then, where a captured this would dangle.
    QPointer<QNMeetingChatView> self(this);
    QNDispatchThreadHelp::callInMainThread([self] {
        if (self) self->reloadData();
    });
}

void QNMeetingChatView::updateMeetingViewToolChatState(const std::shared_ptr<VLChatMessageInfo>& message,
                                                       bool isPublic) {
    if (!message) return;
    // Captures the message's shared pointer and the flag but not the panel, so the record stays
    // alive until the call has run and the panel need not.
    QNDispatchThreadHelp::callInMainThread([message, isPublic] {
        const QVariantMap payload{{QStringLiteral("messageInfo"), QVariant::fromValue(message)},
                                  {QStringLiteral("isPublic"), isPublic ? QStringLiteral("1") : QStringLiteral("0")}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::chatViewDidReceiveChatMessageInfo), payload,
            std::nullopt, false);
    });
}

// ---- the table ----

bool QNMeetingChatView::isValidRow(QNChatListView* table, qint64 row) const {
    // Everything that indexes m_chatShowList for the table passes through this check first: only
    // the panel's own table, and rows from 0 to size − 1.
    return table && table == m_chatTableView && row >= 0 && row < m_chatShowList.size();
}

qint64 QNMeetingChatView::numberOfRowsInTableView(QNChatListView* table) {
    return table && table == m_chatTableView ? m_chatShowList.size() : 0;
}

// Row frames take the panel's width, while cachedBodySize measures by the table's own width.
double QNMeetingChatView::tableViewWidthOfRow(QNChatListView*, qint64) const { return bounds().width(); }

QSizeF QNMeetingChatView::cachedBodySize(const VLChatMessageInfo& message, QNChatListView* table) {
    const double width = table ? table->width() : 0;
    // A new entry starts with width -1, which no real table width equals, so the first request
    // always measures.
    BodySize& entry = m_bodySizes[message.strID()];
    // One size is kept per message. At a table width of 400 later requests reuse it; once the
    // table is 500 wide the next request measures again and overwrites it. The exact comparison
    // works because the stored value is the unchanged width of the last measure.
    if (entry.width != width) {
        entry.width = width;
        entry.size = textViewHeightForMessageInfo(message, QRectF(0, 0, width, table ? table->height() : 0));
    }
    return entry.size;
}

double QNMeetingChatView::tableViewHeightOfRow(QNChatListView* table, qint64 row) {
    if (!isValidRow(table, row)) return kDefaultRowHeight;
    const auto& item = m_chatShowList.at(row);
    if (item->messageType == QNMeetingChatItem::kTimeRow) return QNMeetingTimeCell::cellHeight;
    if (item->messageType != QNMeetingChatItem::kMessageRow) return kDefaultRowHeight;
    // messageType was checked just above, and only message rows are created with kMessageRow, so
    // the cast matches the object.
    const auto* message = static_cast<const QNMeetingChatMessage*>(item.get());
    if (!message->messageInfo) return kDefaultRowHeight;
    const QSizeF text = cachedBodySize(*message->messageInfo, table);
    // The sum runs from the top of the cell down: title, gap, body with its 4 extra points, gap,
    // bottom space. It has to stay in step with where getChatMessageItem places the body, or the
    // body is cut off or overlaps the next row.
    return QNMeetingChatCell::titleHeight + QNMeetingChatCell::lineSpace + text.height() +
           QNMeetingChatCell::lineSpace + QNMeetingChatCell::bottomSpace;
}

QWidget* QNMeetingChatView::tableViewViewForRow(QNChatListView* table, qint64 row) {
    if (!isValidRow(table, row)) return nullptr;
    const qint64 type = m_chatShowList.at(row)->messageType;
    if (type == QNMeetingChatItem::kTimeRow) return getChatTimeItem(table, row);
    if (type == QNMeetingChatItem::kMessageRow) return getChatMessageItem(table, row);
    return nullptr;
}

QWidget* QNMeetingChatView::cachedCell(const QString& key) {
    auto it = m_cellIndex.find(key);
    if (it == m_cellIndex.end()) return nullptr;
    // A hit moves to the front, which makes the list order the order of last use that keepCell
    // relies on. splice relinks the node without invalidating iterators, so the one stored in
    // m_cellIndex remains good.
    m_cells.splice(m_cells.begin(), m_cells, it.value());
    return m_cells.front().second;
}

// The key must not be cached yet; both callers try cachedCell first. A second entry under one key
// would take over the index and leave the older node unreachable by lookup.
void QNMeetingChatView::keepCell(const QString& key, QWidget* cell) {
    m_cells.emplace_front(key, cell);
    m_cellIndex.insert(key, m_cells.begin());
    // Past the bound, the views least recently asked for go, but never one
    // in view nor the one just made.
    QList<QWidget*> inView;
    if (m_chatTableView)
        for (qint64 row : m_chatTableView->rowsInView()) inView << m_chatTableView->viewOfRowInView(row);
    auto it = m_cells.end();
    // Walks from the oldest entry towards the front. With 97 entries and the last one out of view,
    // that one is deleted, 96 remain and the loop ends. When the older entries are all in view,
    // the cache stays above its bound.
    while (int(m_cells.size()) > kCellCacheSize) {
        if (it == m_cells.begin()) break;
        --it;
        // The front entry is the cell just made. It has not been returned to the table yet, so
        // inView cannot be relied on to list it, and the caller goes on using it.
        if (it == m_cells.begin()) break;
        if (inView.contains(it->second)) continue;
        // The key lives in the list node, so the index entry goes before the node is erased.
        m_cellIndex.remove(it->first);
        delete it->second;
        it = m_cells.erase(it);
    }
}

QNMeetingTimeCell* QNMeetingChatView::getChatTimeItem(QNChatListView* table, qint64 row) {
    if (!isValidRow(table, row) || m_chatShowList.at(row)->messageType != QNMeetingChatItem::kTimeRow) return nullptr;
    const auto* item = static_cast<const QNMeetingChatTimeLabel*>(m_chatShowList.at(row).get());
    const QRectF frame(0, 0, tableViewWidthOfRow(table, row), tableViewHeightOfRow(table, row));
    if (auto* cell = static_cast<QNMeetingTimeCell*>(cachedCell(item->strID))) {
        // Only the frame can have changed, as the string id belongs to one time row whose date
        // stays the same.
        cell->setFrame(frame);
        return cell;
    }
    auto* cell = new QNMeetingTimeCell(frame, table->documentView());
    cell->setObjectName(QStringLiteral("TimeLabelCell"));
    cell->setTimeID(item->strID);
    cell->setTimeCellDate(item->messageDate);
    cell->setFrame(frame);
    keepCell(item->strID, cell);
    return cell;
}

QNMeetingChatCell* QNMeetingChatView::getChatMessageItem(QNChatListView* table, qint64 row) {
    if (!isValidRow(table, row) || m_chatShowList.at(row)->messageType != QNMeetingChatItem::kMessageRow) return nullptr;
    const auto* item = static_cast<const QNMeetingChatMessage*>(m_chatShowList.at(row).get());
    const std::shared_ptr<VLChatMessageInfo> info = item->messageInfo;
    if (!info) return nullptr;
    const double W = tableViewWidthOfRow(table, row);
    const QRectF frame(0, 0, W, tableViewHeightOfRow(table, row));
    const QSizeF text = cachedBodySize(*info, table);
    // The body widget is 10 points wider than its measured text.
    const double bodyWidth = text.width() + 10;
    auto bodyFrame = [&](bool fromMe) {
        // My own messages sit at the right, others at the left. With W = 400 and a text 120 wide
        // the body is 130 wide, so mine starts at 400 − 130 − 20 = 250 and another's at 20.
        const double x = fromMe ? W - bodyWidth - QNMeetingChatCell::leftSpace : QNMeetingChatCell::leftSpace;
        return QRect(qRound(x), int(QNMeetingChatCell::bodyTop), qRound(bodyWidth), qRound(text.height()));
    };
    const QString key = info->strID();
    if (auto* cell = static_cast<QNMeetingChatCell*>(cachedCell(key))) {
        if (QTextEdit* body = cell->messageContent()) {
            // A cached cell keeps its document; after a width change only the wrapping, and so the
            // geometry, is new. Comparing first spares unchanged rows a needless layout on each
            // reload.
            const QRect r = bodyFrame(cell->isSenderFromMe());
            if (body->geometry() != r) body->setGeometry(r);
        }
        if (cell->frame() != frame) cell->setFrame(frame);
        return cell;
    }
    auto* cell = new QNMeetingChatCell(frame, table->documentView());
    // The record goes in before bodyFrame is worked out, since the side of the body depends on
    // what the cell answers for isSenderFromMe.
    cell->resetMessageInfo(info);
    keepCell(key, cell);
    cell->removeAllTextViews();
    auto* body = new QNCellTextView(bodyFrame(cell->isSenderFromMe()), cell);
    body->setBodyDocument(getChatAttributeString(info->chatContent(), info->contentStyle()));
    body->setGeometry(bodyFrame(cell->isSenderFromMe()));
    // Qt leaves a child hidden when it is added to a parent already visible, so the body is shown
    // explicitly.
    body->show();
    cell->setMessageContent(body);
    return cell;
}

void QNMeetingChatView::reloadData() {
    if (!m_chatTableView) return;
    m_chatTableView->reloadData();
    const qint64 rows = numberOfRowsInTableView(m_chatTableView);
    // Scrolling follows the reload so that the table already knows the new last row; an empty list
    // has no row to scroll to.
    if (rows >= 1) m_chatTableView->scrollRowToVisible(rows - 1);
}

// Goes through all rows, so messages not yet measured at the table's present width are measured
// here. An empty list or a foreign table gives 0.
double QNMeetingChatView::currentTableHeight(QNChatListView* table) {
    const qint64 rows = numberOfRowsInTableView(table);
    double total = 0;
    for (qint64 row = 0; row < rows; ++row) total += tableViewHeightOfRow(table, row);
    return total;
}
