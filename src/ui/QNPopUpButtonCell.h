#pragma once
// The look of our pop-up buttons: a rounded rectangle filled and stroked in
// grey, the selected title drawn in label style, an optional item image, a
// left spacer and a right triangle placed inside the control. Rectangles
// are in the control's y-up terms. Not a widget: the pop-up button owns it
// and paints through it. Main thread.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QPainter;
class QWidget;

class QNPopUpButtonCell {
public:
    QNPopUpButtonCell();
    ~QNPopUpButtonCell();
    QNPopUpButtonCell(const QNPopUpButtonCell&) = delete;
    QNPopUpButtonCell& operator=(const QNPopUpButtonCell&) = delete;

    QRectF leftViewRectForBounds(const QRectF& bounds) const;
    QRectF rightViewRectForBounds(const QRectF& bounds) const;
    QRectF theDrawingRectForBounds(const QRectF& bounds) const;
    QRectF titleRectForBounds(const QRectF& bounds) const;
    QRectF imageRectForBounds(const QRectF& bounds) const;
    QRectF clearButtonRectForBounds(const QRectF&) const { return QRectF(); }
    // The bounds inset by 2.5 horizontally: where title, image and views go.
    static QRectF interiorFrame(const QRectF& bounds) { return bounds.adjusted(2.5, 0, -2.5, 0); }
    // The text rectangle of `title` inside `rect`, vertically centred.
    QRectF textRectInRect(const QRectF& rect, const QString& title) const;
    bool isLeftViewVisible() const { return m_leftView && leftViewMode >= 1 && leftViewMode <= 3; }
    bool isRightViewVisible() const { return m_rightView && rightViewMode >= 1 && rightViewMode <= 3; }

    QWidget* leftView() const { return m_leftView.data(); }
    QWidget* rightView() const { return m_rightView.data(); }
    void setLeftView(QWidget* view);
    void setRightView(QWidget* view);

    // Draws the frame, title, image and places the views inside `control`,
    // whose painter is already in y-up terms.
    void drawWithFrame(QPainter& painter, QWidget* control, const QRectF& bounds, const QString& title,
                       bool highlighted) const;
    void updateSubviewsWithFrame(const QRectF& interior, QWidget* control) const;

    double xRadius = 2, yRadius = 2;
    double topSpace = 1, leftSpace = 0, rightSpace = 0, bottomSpace = 1;
    bool isDrawFill = true, isDrawStroke = true, bordered = false;
    QColor backgroundColor = Qt::white;
    bool parentEnabled = true;
    QColor rectStroke;
    bool isCellFocus = false;
    bool drawFocusRingMask = true;
    qint64 leftViewMode = 3, rightViewMode = 3;
    QFont baseFont;
    QColor textColor = Qt::black;
    QColor highlightedTextColor;
    QColor shadowColor;
    QSizeF shadowOffset{0, -1};
    quint32 textAlignment = 0;
    qint64 numberOfLines = 1;
    quint32 lineBreakMode = 4;
    QImage image;  // the selected item's image, if any

private:
    QPointer<QWidget> m_leftView, m_rightView;
    QPointer<QWidget> m_defaultLeft, m_defaultRight;
};
