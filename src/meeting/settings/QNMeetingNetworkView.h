#pragma once
// The preferred network dialog's pane ("优选网络"): the engine's access
// points, read once when the pane is built, one row each with the current
// one ticked. Choosing a row only changes the choice; OK checks the
// network and that I am in a meeting, closes without an engine call when
// the choice is unchanged, and otherwise lowers my raised hand and asks the
// engine to switch (a refused switch keeps the dialog open with the
// choice). Cancel sends nothing. No current access point is the empty id,
// which names no row. Unflipped. Main thread.

#include "bridge/VLIDCInfo.h"
#include "meeting/shared/QNDialogBaseView.h"

#include <QList>

class QNSettingNetworkCell;
class QNTableView;
class QStandardItemModel;

class QNMeetingNetworkView : public QNDialogBaseView {
    Q_OBJECT
public:
    explicit QNMeetingNetworkView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QString viewTitleString() const override { return QStringLiteral("优选网络"); }
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void enterButtonDidPressed(QObject* sender) override;
    void cancelButtonDidPressed(QObject* sender) override;
    // The chosen row's access point, from its cell's notification.
    void networkCellSelectTouchUpInside(const QVariantMap& object);
    // Builds the rows again from networkLists and currentIDCId.
    void reloadData();

    const QList<VLIDCInfo>& networkLists() const { return m_networkLists; }
    QString originIDCId() const { return m_originIDCId; }
    QString currentIDCId() const { return m_currentIDCId; }
    QNTableView* settingTableView() const { return m_settingTableView; }
    int numberOfRows() const { return int(m_networkLists.size()); }
    QNSettingNetworkCell* cellAtRow(int row) const;

private:
    void readEngine();

    QList<VLIDCInfo> m_networkLists;
    QString m_originIDCId;
    QString m_currentIDCId;
    QNTableView* m_settingTableView = nullptr;
    QStandardItemModel* m_model = nullptr;
};
