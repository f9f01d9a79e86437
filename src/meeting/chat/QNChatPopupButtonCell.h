#pragma once
// The look of the chat target selector: a pill filled and outlined in the
// chat blue (74, 144, 226), the title (the chosen target) in white 12.5
// point text cut at the tail, an empty 13-point spacer on the left and a
// small down triangle (237, 237, 237) on the right. The geometry is the
// pop-up cell's; the title comes from the menu item the owner gives it.
// The side views it made are its own until a control takes them in.
// Main thread.

#include "meeting/chat/QNTriangleView.h"
#include "ui/QNPopUpButtonCell.h"

#include <QPointer>

class QAction;

class QNChatPopupButtonCell : public QNPopUpButtonCell {
public:
    QNChatPopupButtonCell();
    ~QNChatPopupButtonCell();

    // The item whose title the cell shows (not owned).
    QAction* menuItem() const { return m_menuItem.data(); }
    void setMenuItem(QAction* item) { m_menuItem = item; }
    QString title() const;
    QNTriangleView* arrowView() const { return m_arrow.data(); }

private:
    QPointer<QAction> m_menuItem;
    QPointer<QWidget> m_ownLeft, m_ownRight;
    QPointer<QNTriangleView> m_arrow;
};
