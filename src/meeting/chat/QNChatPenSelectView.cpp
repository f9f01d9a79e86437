#include "QNChatPenSelectView.h"

#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenuItem.h"
#include "ui/QNPopUpButton.h"

QNChatPenSelectView::QNChatPenSelectView(const QRectF& frame, QWidget* parent) : QNPenSelectView(frame, parent) {
    // The base built its text group while it was being constructed, when no
    // override of ours could run: the toggles go in front of it here.
    m_textBtnList.insert(0, textItemButton(17));
    m_textBtnList.insert(1, textItemButton(18));
    setShowState(2);
    layoutAllSubviews();
}

QNImageSourcePtr QNChatPenSelectView::sourceWithName(const QString& name) {
    return MyCommonView::sourceWithName(name, QStringLiteral("png"));
}

QNBaseButton* QNChatPenSelectView::textItemButton(qint64 tag) {
    const QString name = tag == 17 ? QStringLiteral("bold_normal")
                         : tag == 18 ? QStringLiteral("wordType_normal")
                                     : QString();
    auto* button = new QNBaseButton(QRectF(0, 0, 20, 24), this);
    button->setTag(tag);
    if (const QNImageSourcePtr source = name.isEmpty() ? nullptr : sourceWithName(name)) {
        button->setImageNormal(source->imageDataWithIndex(0));
        button->setImageStateOn(source->imageDataWithIndex(0));
    }
    button->setImagePosition(QNBaseButton::NSImageOnly);
    button->setTarget(this, [this](QNBaseButton* b) { textItemButtonPressed(b); });
    return button;
}

void QNChatPenSelectView::textItemButtonPressed(QNBaseButton* button) {
    if (button) button->setState(button->state() == 1 ? 0 : 1);
}

void QNChatPenSelectView::menuItemCommonSelector(QNMenuItem* item) {
    // The font size is the picker's own: nothing is saved or announced.
    if (item && m_textPopUp) m_textPopUp->setFace(item->text());
}

void QNChatPenSelectView::lineItemButtonPressed(QNBaseButton* button) {
    for (QNBaseButton* b : lineBtnList()) b->setState(b == button ? 1 : 0);
}

void QNChatPenSelectView::colorItemButtonPressed(QNBaseButton* button) {
    for (QNBaseButton* b : colorBtnList()) b->setState(b == button ? 1 : 0);
}
