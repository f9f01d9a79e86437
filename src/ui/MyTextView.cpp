#include "MyTextView.h"

#include "ui/MyCommonView.h"
#include "ui/QNViewGeometry.h"

#include <QPainter>
#include <QTextDocument>

MyTextView::MyTextView(const QRectF& frame, QWidget* parent) : QTextEdit(parent) {
    setGeometry(nk::ui::toPixelRect(frame));
    setLineWrapMode(QTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(document(), &QTextDocument::contentsChanged, this, &MyTextView::growToText);
}

QColor MyTextView::getColor(const QString& text) { return MyCommonView::hexStringColor(text); }

void MyTextView::growToText() {
    const QSizeF content = document()->size();
    const int frame = 2 * frameWidth() + 2;
    // Grows to the right and downward; never shrinks below its first frame.
    const QSize wanted(std::max(width(), int(content.width()) + frame), std::max(height(), int(content.height()) + frame));
    if (wanted != size()) resize(wanted);
}

void MyTextView::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QPen(getColor(QStringLiteral("646464")), 1.0));
    painter.drawRect(QRectF(viewport()->rect()).adjusted(0, 0, -1, -1));
}
