#pragma once
// The small audio level meter of a video tile: five equal bars, of which
// the leftmost light up with the participant's level (0 to 100). It only
// draws. Setting waveValue or userID through the plain setters stores the
// value without a redraw; the reset operations redraw when the lit bars
// change. Main thread.

#include "ui/QNView.h"

#include <QColor>

class QNVideoWaveValueView : public QNView {
    Q_OBJECT
public:
    explicit QNVideoWaveValueView(const QRectF& frame, QWidget* parent = nullptr);

    void initVariable() override;

    qint64 waveValue() const { return m_waveValue; }
    void setWaveValue(qint64 value) { m_waveValue = value; }
    qint64 userID() const { return m_userID; }
    void setUserID(qint64 userID) { m_userID = userID; }
    void resetUserWaveValue(qint64 value);
    void resetUserID(qint64 userID);
    // Lit bars for the level: 0 for 0 or less, then one per 20, at most 5.
    qint64 currentStepOffsetValue() const;
    // The rectangle of bar `index` (0 to 4) in the meter's coordinates (y up).
    QRectF stepRect(int index) const;

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    void drawStepItemInRect(QPainter& painter, const QRectF& dirty);

    double xRadius = 4.0;
    double yRadius = 4.0;
    bool isDrawFill = false;
    bool isDrawStroke = false;
    QColor rectFill;
    QColor rectStroke;
    double rectStrokeWidth = 1.0;
    double stepWidth = 4.0;
    double stepSpace = 4.0;
    double stepHeight = 10.0;
    QColor stepRectFill;
    QColor stepCheckFill;

private:
    qint64 m_waveValue = 0;
    qint64 m_userID = 0;
};
