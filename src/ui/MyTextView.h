#pragma once
// The text annotation's input: a multi-line text view that grows with its
// text in both directions without wrapping, framed by a thin grey line
// ("646464") drawn over its own drawing. Main thread.

#include <QColor>
#include <QTextEdit>

class MyTextView : public QTextEdit {
    Q_OBJECT

public:
    explicit MyTextView(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    // Six hexadecimal digits, either case; characters after them are ignored.
    static QColor getColor(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void growToText();
};
