/*
 * Adds a progress indicator to an image button and keeps it centred. m_running is the state that
 * startAnimation and stopAnimation switch and that mouseDown consults before passing a press to
 * the base class.
 */
#include "QNStateButton.h"

#include "ui/QNProgressIndicator.h"
#include "ui/QNViewGeometry.h"

QNStateButton::QNStateButton(const QRectF& frame, QWidget* parent) : QNBaseButton(frame, parent) {
    m_indicatorFrame = QRectF(0, 0, 20, 20);
    m_progressIndicator = indicatorView(m_indicatorFrame);
    m_progressIndicator->setParent(this);
    m_progressIndicator->hide();
    m_running = false;
    setProgressDisplayedWhenStopped(false);
    layoutAllSubviews();
}

QNProgressIndicator* QNStateButton::indicatorView(const QRectF& frame) {
    auto* indicator = new QNProgressIndicator();
    indicator->setGeometry(nk::ui::toPixelRect(frame));
    return indicator;
}

void QNStateButton::setProgressDisplayedWhenStopped(bool on) {
    if (m_progressIndicator) m_progressIndicator->setDisplayedWhenStopped(on);
}

void QNStateButton::startAnimation() {
    // Starts are not counted: after several of them a single stop ends the animation.
    if (m_running) return;
    m_running = true;
    m_progressIndicator->startAnimation();
    update();
}

void QNStateButton::stopAnimation() {
    if (!m_running) return;
    m_running = false;
    m_progressIndicator->stopAnimation();
    update();
}

void QNStateButton::layoutAllSubviews() {
    if (bounds().isEmpty()) return;
    QNBaseButton::layoutAllSubviews();
    if (!m_progressIndicator) return;
    const QSizeF s = m_indicatorFrame.size();
    // A 60 by 30 button puts the 20 by 20 indicator at (20, 5). The frame stays in the button's
    // own coordinates and is converted only for setGeometry.
    m_indicatorFrame.moveTo((bounds().width() - s.width()) / 2, (bounds().height() - s.height()) / 2);
    m_progressIndicator->setGeometry(nk::ui::toPixelRect(toQt(m_indicatorFrame)));
}

void QNStateButton::mouseDown(QMouseEvent* e) {
    if (!isMouseEnabled()) {
        if (e) toNextResponder(MouseOp::Down, e);
        return;
    }
    // A press on a disabled or running button ends here; unlike the case above, it is not sent to
    // the next responder.
    if (isEnabled() && !m_running) QNBaseButton::mouseDown(e);
}

void QNStateButton::drawRectInfo(QPainter& painter, const QRectF&) {
    if (currentDrawImage() && !imageRegion().isEmpty()) drawShowImageInRectangle(painter, imageRegion());
    if (!currentShowTitle().isNull() && !titleRegion().isEmpty()) drawShowTitleInRectangle(painter, titleRegion());
}
