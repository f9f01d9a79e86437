/*
 * Paints a row of five bars, the first of them in the lit colour, from a stored level. The reset
 * methods change the level or user and request a redraw if the picture or user differs. drawRect
 * paints the optional rounded background and then the bars, which currentStepOffsetValue counts
 * and stepRect places.
 */
#include "meeting/video/QNVideoWaveValueView.h"

#include <QPainter>
#include <QPainterPath>

QNVideoWaveValueView::QNVideoWaveValueView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    setIsMouseEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QNVideoWaveValueView::initVariable() {
    m_waveValue = 0;
    m_userID = 0;
    xRadius = 4.0;
    yRadius = 4.0;
    isDrawFill = false;
    isDrawStroke = false;
    // A default QColor is invalid and drawRect skips it, so turning on isDrawFill or isDrawStroke
    // also needs a colour.
    rectFill = QColor();
    rectStroke = QColor();
    rectStrokeWidth = 1.0;
    stepWidth = 4.0;
    stepSpace = 4.0;
    stepHeight = 10.0;
    stepRectFill = QColor(157, 157, 157);
    stepCheckFill = QColor(92, 196, 0);
}

void QNVideoWaveValueView::resetUserWaveValue(qint64 value) {
    // The meter shows lit bars, not the level: a level that lights as many
    // bars as the last changes nothing on screen.
    const qint64 lit = currentStepOffsetValue();
    // Going from 25 to 38 keeps two bars lit and draws nothing; going on to 41 lights a third and
    // redraws.
    m_waveValue = value;
    if (currentStepOffsetValue() != lit) setNeedsDisplay();
}

void QNVideoWaveValueView::resetUserID(qint64 userID) {
    // Worked out before the level is cleared, or the lit bars of the previous user would go
    // unnoticed.
    const bool changed = userID != m_userID || currentStepOffsetValue() != 0;
    m_userID = userID;
    m_waveValue = 0;
    if (changed) setNeedsDisplay();
}

qint64 QNVideoWaveValueView::currentStepOffsetValue() const {
    const qint64 v = m_waveValue;
    if (v <= 0) return 0;
    if (v <= 20) return 1;
    if (v <= 40) return 2;
    if (v <= 60) return 3;
    if (v <= 80) return 4;
    return 5;
}

QRectF QNVideoWaveValueView::stepRect(int index) const {
    const QRectF b = bounds();
    // With the default sizes the row is 5 * 4 + 4 * 4 = 36 wide, so in a width of 40 it starts at
    // 2 and bar 2 at 18.
    const double rowWidth = 5 * stepWidth + 4 * stepSpace;
    const double x0 = (b.width() - rowWidth) / 2;
    const double y0 = (b.height() - stepHeight) / 2;
    return QRectF(x0 + index * (stepWidth + stepSpace), y0, stepWidth, stepHeight);
}

void QNVideoWaveValueView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    const QRectF b = bounds();
    if (b.isEmpty()) return;
    QPainterPath path;
    path.addRoundedRect(b, xRadius, yRadius);
    if (isDrawFill && rectFill.isValid()) painter.fillPath(path, rectFill);
    if (isDrawStroke && rectStroke.isValid()) painter.strokePath(path, QPen(rectStroke, rectStrokeWidth));
    drawStepItemInRect(painter, dirty);
}

void QNVideoWaveValueView::drawStepItemInRect(QPainter& painter, const QRectF&) {
    const qint64 lit = currentStepOffsetValue();
    for (int i = 0; i < 5; ++i) {
        const QColor colour = i < lit ? stepCheckFill : stepRectFill;
        if (colour.isValid()) painter.fillRect(stepRect(i), colour);
    }
}
