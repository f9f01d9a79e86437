#pragma once
// Frames at the Qt boundary: our views keep AppKit-style frames (origin
// lower-left, y up inside a non-flipped parent) and Qt widgets are y down.
// Every QRectF to QRect conversion goes through toPixelRect, which refuses
// NaN or infinite values. Main thread.

#include <QRect>
#include <QRectF>

class QWidget;

namespace nk::ui {

// True when children of `parent` measure their frames from the top: a flipped
// view, and every plain Qt widget (Qt's own sense).
bool isFlippedContainer(const QWidget* parent);
// The Qt geometry of a child of `parent` whose frame is `frame`. A top-level
// frame is in the global y-up space of the screens.
QRectF qtRectForFrame(const QWidget* parent, const QRectF& frame);
// The frame of a child placed at `qtRect` inside `parent`.
QRectF frameForQtRect(const QWidget* parent, const QRectF& qtRect);
// Whole pixels: edges rounded; an empty rectangle for NaN or infinite values.
QRect toPixelRect(const QRectF& rect);
// Places each child responder of `parent` again from its frame.
void reapplyChildFrames(QWidget* parent);

}  // namespace nk::ui
