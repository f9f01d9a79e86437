/*
 * Draws twelve spokes and moves the brightest one on by a step at each 80 ms tick, a full turn in
 * 960 ms.
 */
#include "QNProgressIndicator.h"

#include <QPainter>

#include <algorithm>

QNProgressIndicator::QNProgressIndicator(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this]() {
        m_step = (m_step + 1) % 12;
        update();
    });
}

void QNProgressIndicator::startAnimation() { m_timer.start(); }

void QNProgressIndicator::stopAnimation() {
    m_timer.stop();
    update();
}

void QNProgressIndicator::paintEvent(QPaintEvent*) {
    if (!isAnimating() && !m_displayedWhenStopped) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    const double r = std::min(width(), height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
        // Steps since this spoke was the brightest: at m_step 3, spoke 3 has age 0 and alpha 255,
        // spoke 4 has age 11 and alpha 57.
        const int age = (m_step - i + 12) % 12;
        QColor c = m_color;
        c.setAlpha(255 - age * 18);
        p.setPen(QPen(c, std::max(1.5, r / 6), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
        p.rotate(30);
    }
}
