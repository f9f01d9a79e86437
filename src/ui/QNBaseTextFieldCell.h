#pragma once
// The look and geometry of our text field: a rounded border path inset one
// point inside the bounds (filled, the control colour while disabled, and
// stroked, in the focus colour while edited in an active window), a left
// and a right end view at the two ends, and a one-line text rectangle
// between them, vertically centred. Rectangles are in the field's y-up
// terms. Not a widget: the field owns it and paints through it. Main thread.

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QNBaseTextFieldCell {
public:
    // When an end view takes room from the text.
    enum ViewMode : qint64 { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

    QNBaseTextFieldCell();
    ~QNBaseTextFieldCell();
    QNBaseTextFieldCell(const QNBaseTextFieldCell&) = delete;
    QNBaseTextFieldCell& operator=(const QNBaseTextFieldCell&) = delete;

    QRectF textDrawingRectForBounds(const QRectF& bounds) const;
    QRectF titleRectForBounds(const QRectF& b) const { return textDrawingRectForBounds(b); }
    QRectF borderRectForBounds(const QRectF& b) const { return b; }
    QRectF leftViewRectForBounds(const QRectF& bounds) const;
    QRectF rightViewRectForBounds(const QRectF& bounds) const;
    QRectF clearButtonRectForBounds(const QRectF&) const { return QRectF(); }
    QRectF focusRingMaskBoundsForFrame(const QRectF& bounds) const { return bounds.adjusted(1, 1, -1, -1); }
    // The border path over `bounds` and its line width (1.5 on Retina screens).
    QPainterPath borderPath(const QRectF& bounds) const;
    static double lineWidth(bool retina) { return retina ? 1.5 : 1.0; }
    // A capsule of `rect` (radius half the smaller side).
    static QPainterPath bezierPathArcWithRect(const QRectF& rect);
    bool isLeftViewVisible() const { return isVisibleIn(m_leftView, leftViewMode); }
    bool isRightViewVisible() const { return isVisibleIn(m_rightView, rightViewMode); }
    // The height of one line of the value, else the placeholder, else "空".
    double measuredTextHeight() const;

    // Attaches the end views to `field` and places them (frames in Qt terms).
    void updateSubviewsWithFrame(const QRectF& bounds, QWidget* field);
    // Fill and stroke of the border path; `active` is the window test.
    void drawWithFrame(QPainter& painter, const QRectF& bounds, bool retina, bool active) const;
    // The stroke colour now, or invalid for none.
    QColor strokeColour(bool active) const;

    QWidget* leftView() const { return m_leftView.data(); }
    QWidget* rightView() const { return m_rightView.data(); }
    // Replacing a view takes the old one out of the field at once.
    void setLeftView(QWidget* view);
    void setRightView(QWidget* view);

    double xRadius = 2.0, yRadius = 2.0;
    double topSpace = 0, leftSpace = 0, rightSpace = 0, bottomSpace = 0;
    bool isDrawFill = false;
    bool isDrawStroke = false;
    bool drawsBackground = true;
    bool bordered = false;
    QColor rectFill = Qt::white;
    QColor backgroundColor = Qt::white;
    QColor rectStroke;
    bool parentEnabled = true;
    bool isCellFocus = false;
    bool drawFocusRingMask = true;
    QColor focusRingColor;
    qint64 borderStyle = 0;
    bool editing = false;
    qint64 leftViewMode = Always, rightViewMode = Always;
    qint64 clearButtonMode = 0;
    QString text;
    QString placeholder;
    QFont font;
    QColor textColor = Qt::black;

private:
    bool isVisibleIn(const QPointer<QWidget>& view, qint64 mode) const;

    QPointer<QWidget> m_leftView;
    QPointer<QWidget> m_rightView;
    // The 4 x 4 views made at creation; the field owns them once attached.
    QPointer<QWidget> m_defaultLeft, m_defaultRight;
};
