/*
 * Stacks two picture buttons into one control, each made of a background with a foreground button
 * inside. The constructor builds both pairs, layoutAllSubviews() gives them fixed frames, and both
 * foreground buttons report through stateButtonDidPress() to the delegate, if one is set.
 */
#include "QNMeetingMutableButton.h"

#include "ui/QNBaseButton.h"

QNMeetingMutableButton::QNMeetingMutableButton(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    installAllSubviews();
}

void QNMeetingMutableButton::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_baseContainer = new QNView(QRectF(QPointF(0, 0), containerSize()), this);
    // The members are passed by reference, so the pair is stored as it is created. The foreground
    // is a child of its background and is placed in its coordinates.
    const auto part = [this](QNBaseButton*& background, QNBaseButton*& button) {
        background = new QNBaseButton(QRectF(), m_baseContainer);
        background->setImagePosition(QNBaseButton::NSImageOnly);
        background->setIsImageScale(true);
        button = new QNBaseButton(QRectF(), background);
        button->setIsCallNextResponder(true);
        button->setCallNextResponder(background);
        button->setTarget(this, [this](QNBaseButton* sender) { stateButtonDidPress(sender); });
    };
    part(m_topBackground, m_topButton);
    part(m_bottomBackground, m_bottomButton);
    layoutAllSubviews();
}

void QNMeetingMutableButton::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    if (!m_baseContainer) return;
    const QRectF b = bounds();
    const QSizeF size = containerSize();
    // Empty bounds leave the container where it was, at first at (0, 0).
    if (!b.isEmpty())
        m_baseContainer->setFrame(
            QRectF((b.width() - size.width()) / 2, (b.height() - size.height()) / 2, size.width(), size.height()));
    // y up: the upper part at the container's top, the lower at its bottom.
    m_topBackground->setFrame(QRectF(0, size.height() - 180, 180, 180));
    // 33 is what the 180 high upper part leaves of 213, so the two meet without gap or overlap.
    m_bottomBackground->setFrame(QRectF(0, 0, 180, 33));
    m_topButton->setFrame(QRectF(0, 0, 180, 180));
    m_bottomButton->setFrame(QRectF(0, 0, 180, 33));
}

bool QNMeetingMutableButton::isEnabled() const {
    // With just one part disabled the control still counts as enabled.
    return (m_topButton && m_topButton->isEnabled()) || (m_bottomButton && m_bottomButton->isEnabled());
}

void QNMeetingMutableButton::setEnabled(bool on) {
    for (QNBaseButton* button : {m_topButton, m_topBackground, m_bottomButton, m_bottomBackground})
        if (button) button->setEnabled(on);
}

void QNMeetingMutableButton::stateButtonDidPress(QNBaseButton* sender) {
    if (m_delegate) m_delegate->homeMutableButton(this, sender);
}
