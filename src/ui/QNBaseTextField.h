#pragma once
// The single-line text entry of the client: a QLineEdit drawn by our cell
// (rounded background, border, focus border, end views), reporting editing
// to an optional delegate and raw events to an optional event delegate, and
// posting "QNTextFieldTextDidBeginEditingNotification",
// "QNTextFieldTextDidChangeNotification" and
// "QNTextFieldTextDidEndEditingNotification". Key presses are logged as
// events only, never with their characters; a secure field echoes as a
// password field. Main thread.

#include "ui/QNBaseTextFieldCell.h"

#include <QLineEdit>

class QNTextFieldDelegate;
class QNTextFieldEventDelegate;

class QNBaseTextField : public QLineEdit {
    Q_OBJECT

public:
    explicit QNBaseTextField(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    QNBaseTextFieldCell& cell() { return m_cell; }
    const QNBaseTextFieldCell& cell() const { return m_cell; }

    // The frame in the parent's terms (y up inside our unflipped views).
    QRectF frame() const { return m_frame; }
    virtual void setFrame(const QRectF& frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), m_frame.size()); }

    void setText(const QString& text);
    void setPlaceholder(const QString& placeholder);
    QString placeholder() const { return m_cell.placeholder; }
    void setFont(const QFont& font);
    void setTextColor(const QColor& color);
    QColor textColor() const { return m_cell.textColor; }
    void setEnabled(bool on);
    void setXRadius(double r);
    void setYRadius(double r);
    void setIsDrawFill(bool on);
    bool isDrawFill() const { return m_cell.isDrawFill || m_cell.drawsBackground; }
    void setIsDrawStroke(bool on);
    bool isDrawStroke() const { return m_cell.isDrawStroke || m_cell.bordered; }
    void setRectFill(const QColor& c);
    void setRectStroke(const QColor& c);
    void setRectStrokeWidth(double w);
    double rectStrokeWidth() const { return m_rectStrokeWidth; }
    void setFocusRingColor(const QColor& c);
    void setDrawFocusRingMask(bool on);
    void setBorderStyle(qint64 style);
    qint64 borderStyle() const { return m_borderStyle; }
    void setLeftView(QWidget* view);
    void setRightView(QWidget* view);
    void setClearsOnBeginEditing(bool on) { m_clearsOnBeginEditing = on; }
    void setCanSetFirstResponder(bool on);
    bool canSetFirstResponder() const { return m_canSetFirstResponder; }
    // Echoes every character as a password field does.
    void setIsSecure(bool on);
    bool isSecure() const { return echoMode() == QLineEdit::Password; }

    void setCallDelegate(QNTextFieldDelegate* delegate) { m_delegate = delegate; }
    void setEventDelegate(QNTextFieldEventDelegate* delegate) { m_eventDelegate = delegate; }

    bool isEditing() const { return m_cell.editing; }
    bool canBecomeFirstResponder() const;
    // Takes the keyboard focus unless refused; true when it took it.
    bool becomeFirstResponder();
    bool endTextEditing(bool force);
    bool hitMouseInView() const;

    // The text rectangle in Qt's terms, where the line edit draws the text.
    QRect textRectInWidget() const;
    // Our own rounded rectangle of the field (for users and subclasses).
    QPainterPath drawRectInRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    void textDidBeginEditing();
    // After every change of the text, typed or set.
    virtual void textDidChange();
    void textDidEndEditing();

private:
    void applyGeometry();
    void applyMargins();
    bool windowActive() const;

    QNBaseTextFieldCell m_cell;
    QRectF m_frame;
    double m_rectStrokeWidth = 1.0;
    qint64 m_borderStyle = 0;
    bool m_clearsOnBeginEditing = false;
    bool m_canSetFirstResponder = true;
    bool m_refocusing = false;
    QNTextFieldDelegate* m_delegate = nullptr;
    QNTextFieldEventDelegate* m_eventDelegate = nullptr;
};
