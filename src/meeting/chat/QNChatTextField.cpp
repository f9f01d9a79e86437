/*
 * Draws a one-line name and turns hover and click into an underline and a callback. The Qt event
 * handlers forward to mouseEntered(), mouseExited() and mouseDown(), which hold the rules. Hover
 * and click each ask canShowUnderlineStyle() afresh, so no state has to be updated when a
 * participant leaves. One static pointer, shared by the fields, names the one entered last.
 */
#include "QNChatTextField.h"

#include "center/QNMeetingCenter.h"
#include "meeting/chat/QNChatStyle.h"
#include "util/NSContorlUtility.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace {

QPointer<QNChatTextField>& hovered() {
    static QPointer<QNChatTextField> field;
    return field;
}

}  // namespace

QNChatTextField::QNChatTextField(const QRect& frame, QWidget* parent) : QWidget(parent) {
    setGeometry(frame);
    setAttribute(Qt::WA_Hover);
}

QNChatTextField::~QNChatTextField() {
    if (hovered() == this) hovered() = nullptr;
}

QNChatTextField* QNChatTextField::mouserEnterCell() { return hovered().data(); }

void QNChatTextField::setStringValue(const QString& text) {
    m_text = text;
    hideUnderlineStyleSingle();
}

QColor QNChatTextField::textColor() const {
    return m_textColor.isValid() ? m_textColor : QNChatStyle::accentColor();
}

QFont QNChatTextField::textFont() const { return m_hasFont ? m_font : NSContorlUtility::systemFont(13); }

void QNChatTextField::showUnderlineStyleSingle() {
    m_underlined = true;
    update();
}

void QNChatTextField::hideUnderlineStyleSingle() {
    m_underlined = false;
    update();
}

bool QNChatTextField::canShowUnderlineStyle() const {
    if (m_userID == 0) return true;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // Tested before the session lookup, so my own id is refused whether or not the center has a
    // session for it.
    if (m_userID == center->myUserID()) return false;
    return center->getUserSessionByID(m_userID) != nullptr;
}

void QNChatTextField::mouseEntered() {
    if (m_hasEnterUnderlineStyle && canShowUnderlineStyle()) showUnderlineStyleSingle();
    QPointer<QNChatTextField>& last = hovered();
    if (last != this) {
        // The field left last may never have seen the pointer go.
        if (last) last->mouseExited();
        // last refers to the shared pointer itself, which mouseExited() has just set to null, so
        // the new field is stored after that call.
        last = this;
    }
}

void QNChatTextField::mouseExited() {
    hideUnderlineStyleSingle();
    if (hovered() == this) hovered() = nullptr;
}

void QNChatTextField::mouseDown() {
    if (!m_hasEnterUnderlineStyle || !canShowUnderlineStyle()) return;
    if (!window() || !window()->isActiveWindow()) return;
    // m_target reads null once the target is destroyed, so an action that captured the target is
    // not run after its end.
    if (!m_target || !m_action) return;
    m_action(this);
}

void QNChatTextField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = textFont();
    font.setUnderline(m_underlined);
    p.setFont(font);
    p.setPen(textColor());
    const QString text = m_text.isEmpty() ? QStringLiteral(" ") : m_text;
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

void QNChatTextField::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseEntered();
}

void QNChatTextField::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseExited();
}

void QNChatTextField::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) mouseDown();
}

void QNChatTextField::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding counts as leaving: a field hidden under the pointer does not reappear underlined or
    // remain the hovered one.
    mouseExited();
}
