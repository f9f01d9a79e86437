#pragma once
// A tab widget that draws a one-point grey line along each side of its
// bounds whose flag is set, over its own drawing. Made with no arguments it
// draws the left, right and bottom lines; with a frame, none. Main thread.

#include <QTabWidget>

class QNTabView : public QTabWidget {
    Q_OBJECT

public:
    QNTabView();
    explicit QNTabView(const QRectF& frame, QWidget* parent = nullptr);

    bool isDrawLineTop = false, isDrawLineLeft = false, isDrawLineRight = false, isDrawLineBottom = false;
    bool isWindowActive() const;
    // The segments of the set lines, in the view's y-up terms.
    QList<QLineF> lineSegments() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
