#pragma once
// What the text field cell and the pop-up button cell share: the content
// rectangle left between the four spaces and the two end views, and the
// replacing of an end view. Rectangles in y-up terms. Main thread.

#include <QPointer>
#include <QRectF>

class QWidget;

namespace nk::ui {

// `bounds` less the spaces (top from the high-y side); a visible end view's
// rectangle, when not empty, then sets x (left) or trims the width (right).
QRectF cellContentRect(const QRectF& bounds, double top, double left, double right, double bottom,
                       const QRectF* leftView, const QRectF* rightView);
// Takes the current view out of its parent (it is re-attached at the next
// drawing) and stores the new one; nothing when it is the same view.
void replaceEndView(QPointer<QWidget>& current, QWidget* next);

}  // namespace nk::ui
