#pragma once
// The chat target selector: a pill-shaped pull-down button drawn by its
// cell, whose menu the owner sets. A press first posts the pop-up buttons'
// "will pop up" notification ({"sender": the button}), so that the owner
// can build the menu, then opens the menu above the button (edge 3, the
// maximum-y edge) until it closes. It shows short messages in an arrowed
// bubble pointing at it (normal, error, warning: each its colour, 3 s),
// with its outline blinking in that colour; a new message replaces the one
// up, and the chat window's resize, zoom and full-screen changes close it
// (only for that window). The bubble leaves the keyboard where it is.
// Unflipped. Main thread.

#include "meeting/chat/QNChatPopupButtonCell.h"
#include "ui/QNMenu.h"
#include "ui/QNPopoverMessageHost.h"
#include "ui/QNView.h"

#include <QPointer>

class MyFlashLightView;

class QNChatPopupButton : public QNView {
    Q_OBJECT

public:
    explicit QNChatPopupButton(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNChatPopupButton() override;

    void installAllSubviews() override;
    void setFrameSize(const QSizeF& size) override;

    QNChatPopupButtonCell& cell() { return m_cell; }
    const QNChatPopupButtonCell& cell() const { return m_cell; }
    double xRadius() const { return m_xRadius; }
    double yRadius() const { return m_yRadius; }
    void setXRadius(double r);
    void setYRadius(double r);
    MyFlashLightView* flashlightView() const { return m_flashlightView; }
    QNDismissPopoverController* popoverController() const { return m_messages.controller(); }

    // Not owned.
    QNMenu* menu() const { return m_menu.data(); }
    void setMenu(QNMenu* menu) { m_menu = menu; }
    bool pullsDown() const { return m_pullsDown; }
    void setPullsDown(bool on) { m_pullsDown = on; }
    // 3: the menu opens above the button.
    quint32 preferredEdge() const { return m_preferredEdge; }
    void setPreferredEdge(quint32 edge) { m_preferredEdge = edge; }
    // Posts "will pop up"; then opens the menu (if one is set) until it closes.
    void popUp();
    void postWillPopUp();
    // Where the menu's top-left corner goes on screen for a menu `menuHeight` high.
    QPoint menuPosition(int menuHeight) const;

    // Nothing for an empty text or while the button's window is hidden.
    void showDismissPopoverNormalMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverErrorsMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverForciblyMessage(const QString& text, quint32 arrowDirection);
    void closePopoverIfNeeded(QObject* sender = nullptr);

    void insertNotificationResize();
    void uninsertNotificationResize();

    void drawRect(QPainter& painter, const QRectF& dirty) override;

protected:
    void handleMouse(MouseOp op, QEvent* event) override;

private:
    void showKind(const QString& text, const QColor& colour, quint32 direction);
    void chatWindowWillChange(const QVariantMap& payload);

    QNChatPopupButtonCell m_cell;
    double m_xRadius = 0, m_yRadius = 0;
    MyFlashLightView* m_flashlightView = nullptr;
    QNPopoverMessageHost m_messages;
    QPointer<QNMenu> m_menu;
    bool m_pullsDown = true;
    quint32 m_preferredEdge = 3;
    bool m_highlighted = false;
};
