#include "meeting/documents/QNDocSelectPageView.h"

#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocumentListTable.h"
#include "meeting/multiview/QNPostLater.h"

namespace {
constexpr double kRowHeight = 21.0;
}

QNDocSelectPageView::QNDocSelectPageView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

void QNDocSelectPageView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNDocumentListTable(this, kRowHeight);
    m_table->clicked = [this](int row) { didSelectRow(row); };
    layoutAllSubviews();
}

void QNDocSelectPageView::layoutAllSubviews() {
    if (m_table) m_table->fill();
}

QNTableView* QNDocSelectPageView::selectTableView() const { return m_table ? m_table->tableView() : nullptr; }

int QNDocSelectPageView::numberOfRowsInTableView(QNTableView*) const { return int(m_itemList.size()); }

void QNDocSelectPageView::resetPageCount(qint64 count, qint64 page) {
    if (count <= 0) {
        m_pageCount = 0;
        m_pageSelect = 0;
        m_itemList.clear();
        m_itemInfos.clear();
        reloadData();
        return;
    }
    if (count != m_pageCount) {
        m_pageCount = count;
        m_itemList.clear();
        m_itemInfos.clear();
        for (qint64 i = 0; i < count; ++i) {
            const QString key = QString::number(i);
            m_itemList << key;
            m_itemInfos.insert(key, QVariantMap{{QStringLiteral("itemValue"), key},
                                                {QStringLiteral("itemTag"), key},
                                                {QStringLiteral("itemTitle"), QStringLiteral("%1/%2").arg(i + 1).arg(count)}});
        }
        reloadData();
    }
    if (page != m_pageSelect) {
        m_pageSelect = page;
        if (m_table) m_table->selectRow(int(page));
    }
}

void QNDocSelectPageView::resetSelectPage(qint64 page) {
    if (m_pageCount <= 0 || page == m_pageSelect) return;
    m_pageSelect = page;
    if (m_table) m_table->selectRow(int(page));
}

QString QNDocSelectPageView::titleWithPageSelect() const {
    return QStringLiteral("%1/%2").arg(m_pageSelect + 1).arg(m_pageCount);
}

void QNDocSelectPageView::reloadData() {
    if (!m_table) return;
    QList<QNDocumentListTable::Row> rows;
    for (const QString& key : m_itemList) rows.append({m_itemInfos.value(key).toMap().value(QStringLiteral("itemTitle")).toString(), {}});
    m_table->setRows(rows);
    m_table->selectRow(int(m_pageSelect));
}

void QNDocSelectPageView::didSelectRow(int row) {
    if (row < 0 || row >= m_itemList.size()) return;
    const QVariantMap record = m_itemInfos.value(m_itemList.at(row)).toMap();
    m_selectItemID = QString::number(row);
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    docs->DocGotoPage(quint64(m_docID), quint64(row), docs->getIsSync2Other());
    QVariantMap info = record;
    info.insert(QStringLiteral("docID"), QString::number(m_docID));
    info.insert(QStringLiteral("pageID"), QString::number(row));
    info.insert(QStringLiteral("step"), QStringLiteral("0"));
    nk::meeting::postLater(MeetingNotificationName::docPageSelectorCellDidSelectToPage, info);
}
