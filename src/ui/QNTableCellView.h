#pragma once
// The base of our list cells (set on a table with setIndexWidget): a mouse
// gate (enabled flag, forwarding target, next responder) without a window
// test, an event delegate told of the presses and releases the cell handles
// itself, a background colour, and short popover messages of three kinds
// with a blinking highlight frame. Unflipped. Main thread.

#include "ui/QNFrameWidget.h"
#include "ui/QNPopoverMessageHost.h"

#include <QColor>

class MyFlashLightView;
class QNTableCellView;

class QNTableCellViewEventDelegate {
public:
    virtual ~QNTableCellViewEventDelegate() = default;
    virtual void mouseDown(QNTableCellView*, QMouseEvent*) {}
    virtual void rightMouseDown(QNTableCellView*, QMouseEvent*) {}
    virtual void mouseUp(QNTableCellView*, QMouseEvent*) {}
    virtual void rightMouseUp(QNTableCellView*, QMouseEvent*) {}
};

class QNTableCellView : public QNFrameWidget {
    Q_OBJECT

public:
    explicit QNTableCellView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNTableCellView() override;

    bool isInit() const { return m_isInit; }
    virtual void installAllSubviews();
    void layoutAllSubviews() override;
    virtual void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor layerBackground() const { return m_layerBackground; }
    QColor defualtBackColor;
    void setEventDelegate(QNTableCellViewEventDelegate* d) { m_eventDelegate = d; }

    virtual bool isCanShowDismissPopoverMessage() const { return true; }
    virtual void closePopoverIfNeeded(QObject* sender = nullptr);
    void showDismissPopoverNormalMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverErrorsMessage(const QString& text, quint32 arrowDirection);
    void showDismissPopoverForciblyMessage(const QString& text, quint32 arrowDirection);
    MyFlashLightView* flashlightView() const { return m_flashlightView; }
    QNDismissPopoverController* popoverController() const { return m_messages.controller(); }

    void drawRect(QPainter& painter, const QRectF& dirty) override;

protected:
    void gate(MouseOp op, QEvent* event) override;

private:
    void showKind(const QString& text, const QColor& colour, quint32 direction);

    bool m_isInit = false;
    QColor m_backgroundColor;
    QColor m_layerBackground;
    QNTableCellViewEventDelegate* m_eventDelegate = nullptr;
    MyFlashLightView* m_flashlightView = nullptr;
    QNPopoverMessageHost m_messages;
};
