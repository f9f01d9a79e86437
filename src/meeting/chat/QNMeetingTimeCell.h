#pragma once
// A time row of the chat list: a small blue badge centred in the row with
// the time in light text, "yyyy/MM/dd HH:mm:ss" whatever the user's locale.
// No date hides the badge. Flipped (y down). Main thread.

#include "ui/QNTableCellView.h"

#include <QDateTime>

class QNBaseLabel;
class QNBaseView;

class QNMeetingTimeCell : public QNTableCellView {
    Q_OBJECT

public:
    static constexpr double cellHeight = 28.0;

    explicit QNMeetingTimeCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    bool isFlipped() const override { return true; }
    void installAllSubviews() override;
    void layoutAllSubviews() override;

    QString timeID() const { return m_timeID; }
    void setTimeID(const QString& id) { m_timeID = id; }
    QDateTime timeCellDate() const { return m_timeCellDate; }
    void setTimeCellDate(const QDateTime& date);
    QString timeCellString() const { return m_timeCellString; }
    // The formatted date; null without one.
    QString getTimeCellString() const;

    QNBaseView* backTextView() const { return m_backTextView; }
    QNBaseLabel* timeTextLabel() const { return m_timeTextLabel; }

private:
    bool m_installed = false;
    QString m_timeID;
    QDateTime m_timeCellDate;
    QString m_timeCellString;
    QNBaseView* m_backTextView = nullptr;
    QNBaseLabel* m_timeTextLabel = nullptr;
};
