/*
 * Sets the inherited look fields once and builds the two side views by hand, while the title is
 * read from the menu item at each call.
 */
#include "QNChatPopupButtonCell.h"

#include "meeting/chat/QNTriangleView.h"
#include "ui/QNBaseView.h"
#include "util/NSContorlUtility.h"

#include <QAction>

QNChatPopupButtonCell::QNChatPopupButtonCell() {
    const QColor blue(74, 144, 226);
    xRadius = yRadius = 2;
    topSpace = bottomSpace = 1;
    leftSpace = rightSpace = 0;
    isDrawFill = isDrawStroke = true;
    backgroundColor = blue;
    rectStroke = blue;
    parentEnabled = true;
    drawFocusRingMask = true;
    leftViewMode = rightViewMode = 3;
    baseFont = NSContorlUtility::systemFont(12.5);
    textColor = Qt::white;
    shadowOffset = QSizeF(0, -1);
    textAlignment = 0;
    numberOfLines = 1;
    lineBreakMode = 4;

    // The spacer and the holder start without a parent, so the cell must free them unless a
    // control adopts them.
    auto* spacer = new QWidget();
    spacer->resize(13, 8);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* holder = new QNBaseView(QRectF(0, 0, 15, 8));
    holder->setIsMouseEnabled(false);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Height 6.6 at 0.7 leaves 0.7 below in the 8-high holder, which centres the arrow. It is the
    // holder's child and is deleted with it.
    auto* arrow = new QNTriangleView(QRectF(0, 0.7, 9.9, 6.6), holder);
    arrow->setIsDrawFill(true);
    arrow->setRectFill(QColor(237, 237, 237));
    arrow->setArrowDirection(4);
    arrow->setIsMouseEnabled(false);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->show();
    m_ownLeft = spacer;
    m_ownRight = holder;
    m_arrow = arrow;
    setLeftView(spacer);
    setRightView(holder);
}

QNChatPopupButtonCell::~QNChatPopupButtonCell() {
    // A view with a parent is deleted by that parent, and one already destroyed reads as null;
    // deleting only the rest avoids a double delete.
    for (const QPointer<QWidget>& v : {m_ownLeft, m_ownRight})
        if (v && !v->parentWidget()) delete v.data();
}

QString QNChatPopupButtonCell::title() const { return m_menuItem ? m_menuItem->text() : QString(); }
