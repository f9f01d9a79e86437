/*
 * Builds a badge with a label inside it once, then fits both around the formatted time. Setting a
 * date stores it, refreshes the cached string and the label, and lays out last, because the layout
 * reads both the date and the string. Without a valid date the badge is hidden, which takes its
 * child label with it.
 */
#include "QNMeetingTimeCell.h"

#include "meeting/chat/QNChatStyle.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "util/NSContorlUtility.h"

#include <QLocale>

QNMeetingTimeCell::QNMeetingTimeCell(const QRectF& frame, QWidget* parent) : QNTableCellView(frame, parent) {
    installAllSubviews();
}

void QNMeetingTimeCell::installAllSubviews() {
    // The constructor makes the first call; a later one must not put a second badge and label over
    // the first.
    if (m_installed) return;
    m_installed = true;
    const QRectF b(QPointF(0, 0), frame().size());
    m_backTextView = new QNBaseView(b, this);
    m_backTextView->setXRadius(4);
    m_backTextView->setYRadius(4);
    QColor fill = QNChatStyle::accentColor();
    fill.setAlpha(254);
    m_backTextView->setRectFill(fill);
    m_backTextView->setIsDrawFill(true);
    m_backTextView->setIsMouseEnabled(false);
    m_timeTextLabel = new QNBaseLabel(b, m_backTextView);
    m_timeTextLabel->setText(QString());
    m_timeTextLabel->setTextColor(QColor(237, 237, 237, 254));
    m_timeTextLabel->setTextAlignment(2);
    m_timeTextLabel->setIsMouseEnabled(false);
    m_timeTextLabel->setFont(NSContorlUtility::systemFont(11));
    // No date is set yet, so this first layout hides the badge.
    layoutAllSubviews();
}

QString QNMeetingTimeCell::getTimeCellString() const {
    if (!m_timeCellDate.isValid()) return QString();
    return QLocale(QLocale::Chinese, QLocale::China).toString(m_timeCellDate, QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

void QNMeetingTimeCell::setTimeCellDate(const QDateTime& date) {
    m_timeCellDate = date;
    if (date.isValid()) {
        m_timeCellString = getTimeCellString();
        m_timeTextLabel->setText(m_timeCellString);
    } else {
        m_timeCellString = QString();
        m_timeTextLabel->setText(QString());
    }
    layoutAllSubviews();
}

void QNMeetingTimeCell::layoutAllSubviews() {
    if (!m_backTextView) return;
    if (!m_timeCellDate.isValid()) {
        m_backTextView->hide();
        return;
    }
    m_backTextView->show();
    if (m_timeCellString.isEmpty()) m_timeCellString = getTimeCellString();
    // A text of 100 x 13 gives a badge of 120 x 17, which sits at (90, 5.5) in a 300 x 28 row. The
    // label is 104 x 15 and is placed in the badge's own coordinates, at (8, 1).
    const QSizeF t = QNChatStyle::labelSize(m_timeTextLabel->font(), m_timeCellString);
    const QSizeF badge(t.width() + 20, t.height() + 4);
    const QSizeF cell = frame().size();
    m_backTextView->setFrame(QRectF(QPointF((cell.width() - badge.width()) * 0.5, (cell.height() - badge.height()) * 0.5), badge));
    const QSizeF label(t.width() + 4, t.height() + 2);
    m_timeTextLabel->setFrame(QRectF(QPointF((badge.width() - label.width()) * 0.5, (badge.height() - label.height()) * 0.5), label));
}
