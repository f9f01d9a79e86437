/*
 * Lets the participant choose which of the engine's access points to use. readEngine fills the
 * list and two ids, the one in force and the one chosen, and it has to run before the table is
 * built, because building ends in reloadData. A choice in a row comes back as a notification,
 * which changes only the chosen id and refreshes the rows. OK compares the two ids and asks the
 * manager to switch only when they differ.
 */
#include "meeting/settings/QNMeetingNetworkView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/settings/QNSettingNetworkCell.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseView.h"
#include "ui/QNTableView.h"
#include "ui/QNViewGeometry.h"

#include <QHeaderView>
#include <QStandardItemModel>

QNMeetingNetworkView::QNMeetingNetworkView(const QRectF& frame, QWidget* parent) : QNDialogBaseView(frame, parent) {
    initAllVariable();
    readEngine();
    installAllSubviews();
    // Registered after the table is built, so a choice finds rows to refresh.
    nk::NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(MeetingNotificationName::settingNetworkCellSelectTouchUpInside), this,
        [this](const nk::Notification& n) { networkCellSelectTouchUpInside(n.object.value_or(QVariantMap())); });
}

void QNMeetingNetworkView::readEngine() {
    QNMeetingManager* manager = QNMeetingCenter::sharedInstance()->broadcastManager();
    // Without a manager, or when the call leaves the list unset, the optional stays empty and the
    // table simply has no rows.
    std::optional<QList<VLIDCInfo>> list;
    QString current;
    if (manager) {
        manager->getIDCList(&list);
        manager->getCurrentIDC(&current);
    }
    m_networkLists = list.value_or(QList<VLIDCInfo>());
    // No current access point is the empty id, which names no row.
    m_originIDCId = current.isNull() ? QString(QLatin1String("")) : current;
    // Both ids start out equal, which is how OK recognises a choice that was not touched.
    m_currentIDCId = m_originIDCId;
    nk::log::write(QStringLiteral("idcID = %1").arg(m_originIDCId));
    nk::log::write(QStringLiteral("self.networkLists = %1 rows").arg(m_networkLists.size()));
    nk::log::write(QStringLiteral("self.currentIDCId = %1").arg(m_currentIDCId));
    for (const VLIDCInfo& info : m_networkLists) {
        nk::log::write(QStringLiteral("info.idcID = %1").arg(info.idcID));
        nk::log::write(QStringLiteral("info.idcName = %1").arg(info.idcName));
    }
}

void QNMeetingNetworkView::installAllSubviews() {
    if (isInit()) return;
    // The list spans the whole width between the title and the tools row.
    leftContainer = 0;
    QNMeetingBaseView::installAllSubviews();
    const QRectF content = containerView()->bounds();
    m_settingTableView = MyCommonView::scrollTableViewWithRect(content, QString());
    m_settingTableView->setParent(containerView());
    m_settingTableView->verticalHeader()->hide();
    m_settingTableView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The rows get the same fixed height as the cells, so each cell fills its row exactly.
    m_settingTableView->verticalHeader()->setDefaultSectionSize(int(QNSettingNetworkCell::kRowHeight));
    m_settingTableView->setSelectionMode(QAbstractItemView::NoSelection);
    // The cast gives null if the table has another kind of model; reloadData then does nothing and
    // cellAtRow finds no cell.
    m_model = qobject_cast<QStandardItemModel*>(m_settingTableView->model());
    m_settingTableView->show();
    layoutAllSubviews();
    reloadData();
}

void QNMeetingNetworkView::layoutAllSubviews() {
    QNMeetingBaseView::layoutAllSubviews();
    // A layout pass that comes before the table is created ends here.
    if (!m_settingTableView) return;
    m_settingTableView->setGeometry(
        nk::ui::toPixelRect(nk::ui::qtRectForFrame(containerView(), containerView()->bounds())));
    // The cells sit in column 0, which takes the whole width cut to whole pixels: 480.6 becomes
    // 480.
    m_settingTableView->setColumnWidth(0, int(containerView()->bounds().width()));
}

void QNMeetingNetworkView::reloadData() {
    if (!m_model) return;
    // Cells are kept and refilled: a reload runs inside a cell's own button
    // action, which must outlive it.
    if (m_model->rowCount() != m_networkLists.size()) m_model->setRowCount(int(m_networkLists.size()));
    const double width = containerView()->bounds().width();
    for (int row = 0; row < m_networkLists.size(); ++row) {
        QNSettingNetworkCell* cell = cellAtRow(row);
        if (!cell) {
            cell = new QNSettingNetworkCell(QRectF(0, 0, width, QNSettingNetworkCell::kRowHeight));
            // setIndexWidget gives the cell to the view, which deletes it along with its row. That
            // is why no pointer is kept here and cellAtRow asks the view each time.
            m_settingTableView->setIndexWidget(m_model->index(row, 0), cell);
            m_settingTableView->QTableView::setRowHeight(row, int(QNSettingNetworkCell::kRowHeight));
        }
        const VLIDCInfo& info = m_networkLists.at(row);
        cell->setIdcInfo(info);
        // Every row is judged again, so the old tick goes as the new one comes: with rows a, b, c
        // and b chosen, only row 1 is ticked.
        cell->setSelectButtonStateFor(info.idcID == m_currentIDCId);
        // Rows alternate white and grey 246, starting with white.
        cell->setBackgroundColor(row % 2 == 0 ? QColor(255, 255, 255) : QColor(246, 246, 246));
    }
}

QNSettingNetworkCell* QNMeetingNetworkView::cellAtRow(int row) const {
    // Callers get null for a row outside the model and for one that has no cell yet; reloadData
    // relies on the second case to know when to create one.
    if (!m_model || row < 0 || row >= m_model->rowCount()) return nullptr;
    return qobject_cast<QNSettingNetworkCell*>(m_settingTableView->indexWidget(m_model->index(row, 0)));
}

void QNMeetingNetworkView::networkCellSelectTouchUpInside(const QVariantMap& object) {
    const QString idcID = object.value(QStringLiteral("idcID")).toString();
    nk::log::write(QStringLiteral("idcInfo.idcID = %1").arg(idcID));
    nk::log::write(QStringLiteral("idcInfo.idcName = %1").arg(object.value(QStringLiteral("idcName")).toString()));
    nk::log::write(QStringLiteral("self.currentIDCId = %1").arg(m_currentIDCId));
    // Only the choice moves. m_originIDCId stays, so going back to the access point in force makes
    // OK a plain close again.
    m_currentIDCId = idcID;
    nk::log::write(QStringLiteral("self.currentIDCId = %1").arg(m_currentIDCId));
    reloadData();
}

void QNMeetingNetworkView::enterButtonDidPressed(QObject*) {
    // The checks come before the comparison, so OK needs the network and a meeting even to close
    // with an unchanged choice.
    if (!checkNetworkReachable()) return;
    if (!checkInMeeting()) return;
    if (m_currentIDCId == m_originIDCId) {
        closeWindow();
        return;
    }
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingManager* manager = center->broadcastManager();
    // A raised hand does not follow me to the other access point.
    const auto session = center->getUserSessionByID(center->myUserID());
    // The session or its user record may be missing, and then no hand is lowered. The hand goes
    // down before the switch is requested, so it stays down even if the switch is refused.
    if (session && session->userInfo() && session->userInfo()->isHandup() && manager) manager->handDown();
    // A missing manager counts as a refused switch and leads to the same message.
    const bool success = manager && manager->setCurrentIDC(m_currentIDCId);
    if (!success) {
        showDismissWarningMessage(QStringLiteral("优选网络设置失败，请先确认状态后再重试！"));
        // Neither id has changed, so pressing OK again repeats the request.
        return;
    }
    nk::log::write(QStringLiteral("success = %1").arg(success ? 1 : 0));
    closeWindow();
}

void QNMeetingNetworkView::cancelButtonDidPressed(QObject*) { closeWindow(); }
