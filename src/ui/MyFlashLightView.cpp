#include "MyFlashLightView.h"

#include "platform/MainDispatcher.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNShapePath.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

MyFlashLightView::MyFlashLightView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    MyFlashLightView::initVariable();
    setWantsLayer(true);
    installAllSubviews();
    setBounds(QRectF(0, 0, frame.width(), frame.height()));
    m_isFadeOutMode = true;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    setAlphaValue(0.5);
}

void MyFlashLightView::initVariable() {
    QNView::initVariable();
    // The keyboard-focus indicator colour.
    m_strokeLight = QGuiApplication::palette().color(QPalette::Highlight);
    m_strokeLightWidth = 3.0;
    m_isDrawStroke = true;
    m_isDrawFill = false;
    m_xRadius = m_yRadius = 1.0;
    m_xInset = m_yInset = 0;
    m_isFadeOutMode = true;
    m_isLightState = false;
    m_lightMaxCount = 9;
    m_timeInterval = 1.0 / 3.0;
    m_count = 0;
    setIsMouseEnabled(false);
    setIsCallNextResponder(false);
    setCallNextResponder(nullptr);
}

void MyFlashLightView::startAnimation() {
    installLightTestTimer();
    m_isLightState = true;
    if (m_isFadeOutMode) showFlashLightView();
    update();
}

void MyFlashLightView::stopAnimation() {
    if (!m_timer) return;
    uninstallLightTestTimer();
    m_isLightState = false;
    if (m_isFadeOutMode) hideFlashLightView();
    update();
}

void MyFlashLightView::installLightTestTimer() {
    uninstallLightTestTimer();
    m_count = 0;
    m_timer = new QTimer(this);
    m_timer->setInterval(int(m_timeInterval * 1000.0 + 0.5));
    // Qt timers also fire inside menus and modal loops, as this one must.
    QPointer<MyFlashLightView> weak(this);
    connect(m_timer, &QTimer::timeout, this, [weak]() {
        nk::MainDispatcher::post([weak]() {
            if (weak) weak->testLightTestTimerFunc();
        });
    });
    m_timer->start();
}

void MyFlashLightView::uninstallLightTestTimer() {
    if (!m_timer) return;
    m_timer->stop();
    m_timer->deleteLater();
    m_timer = nullptr;
}

void MyFlashLightView::testLightTestTimerFunc() {
    ++m_count;
    m_isLightState = !m_isLightState;
    if (m_isFadeOutMode) {
        if (m_isLightState) showFlashLightView();
        else hideFlashLightView();
    }
    update();
    if (m_count > m_lightMaxCount) {
        uninstallLightTestTimer();
        m_isLightState = false;
        if (m_isFadeOutMode) hideFlashLightView();
        update();
    }
}

void MyFlashLightView::showFlashLightView() {
    QPointer<MyFlashLightView> weak(this);
    QNCoreAnimation::animateWithDuration(
        m_timeInterval, [weak]() { QNCoreAnimation::animateAlpha(weak, 1.0); },
        [weak](bool) { if (weak) weak->show(); });
}

void MyFlashLightView::hideFlashLightView() {
    QPointer<MyFlashLightView> weak(this);
    QNCoreAnimation::animateWithDuration(
        m_timeInterval, [weak]() { QNCoreAnimation::animateAlpha(weak, 0.5); },
        [weak](bool) { if (weak) weak->hide(); });
}

QPainterPath MyFlashLightView::framePath() const {
    const QRectF b = bounds();
    const QRectF r = b.adjusted(m_xInset, m_yInset, -m_xInset, -m_yInset);
    if (b.width() >= 2.0 && b.height() >= 2.0 && (m_xRadius >= 2.0 || m_yRadius >= 2.0))
        return QNShapePath::arcPath(QNShapePath::arcShape(r, m_xRadius, m_yRadius));
    return QNShapePath::roundedRectPath(r, m_xRadius, m_yRadius);
}

void MyFlashLightView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (!parentWidget() || bounds().isEmpty()) return;
    if (m_isFadeOutMode || m_isLightState) drawRectStyle(painter);
}

void MyFlashLightView::drawRectStyle(QPainter& painter) {
    if (!parentWidget() || bounds().isEmpty()) return;
    const QPainterPath path = framePath();
    if (m_isDrawFill && m_rectLight.isValid()) painter.fillPath(path, m_rectLight);
    if (m_isDrawStroke && m_strokeLight.isValid()) painter.strokePath(path, QPen(m_strokeLight, m_strokeLightWidth));
}
