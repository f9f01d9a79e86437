#include "HoverButton.h"

#include <QPalette>

void setTitleColor(QAbstractButton* button, const QColor& color) {
    if (!button || !color.isValid()) return;
    QPalette palette = button->palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, color);
    button->setPalette(palette);
}

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover, true); }

void HoverButton::setButtonTitleColor(const QColor& color) { setTitleColor(this, color); }

void HoverButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    m_imageTmp = icon();
    setIcon(m_alternate);
}

// A leave before any entry puts back the saved image, which is then none.
void HoverButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    setIcon(m_imageTmp);
}
