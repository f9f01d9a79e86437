#include "meeting/documents/QNDocSelectScaleView.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNDocumentListTable.h"
#include "meeting/multiview/QNPostLater.h"

namespace {
constexpr double kRowHeight = 21.0;
}

QNDocSelectScaleView::QNDocSelectScaleView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

void QNDocSelectScaleView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_table = new QNDocumentListTable(this, kRowHeight);
    m_table->clicked = [this](int row) { didSelectRow(row); };
    layoutAllSubviews();
}

void QNDocSelectScaleView::layoutAllSubviews() {
    if (m_table) m_table->fill();
}

QNTableView* QNDocSelectScaleView::selectTableView() const { return m_table ? m_table->tableView() : nullptr; }

int QNDocSelectScaleView::numberOfRowsInTableView(QNTableView*) const { return int(m_itemList.size()); }

void QNDocSelectScaleView::reloadData() {
    if (!m_table) return;
    QList<QNDocumentListTable::Row> rows;
    for (const QString& key : m_itemList) rows.append({m_itemInfos.value(key).toMap().value(QStringLiteral("itemTitle")).toString(), {}});
    m_table->setRows(rows);
    const QString stored = QNMeetingCenter::userDefaults(QStringLiteral("save.doc.pageScale.value")).toString();
    m_table->selectRow(int(m_itemList.indexOf(stored)));
}

void QNDocSelectScaleView::didSelectRow(int row) {
    if (row < 0 || row >= m_itemList.size()) return;
    const QVariantMap info = m_itemInfos.value(m_itemList.at(row)).toMap();
    nk::meeting::postLater(MeetingNotificationName::docPageScaleCellDidScaleToPage, info);
}
