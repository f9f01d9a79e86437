#pragma once
// Geometry at the toolkit boundary. Our views keep AppKit-style frames
// (origin lower-left, y up); Qt is y down. Frames and bounds with a NaN or
// infinite edge are refused here, before any conversion to integer pixels.
// Stateless; any thread. Nothing allocates unless a refusal is logged.

#include <QPointF>
#include <QRectF>
#include <QString>

namespace nk::geometry {

// True when `frame` may be applied. Otherwise logs
// "the real test frame is error: {{x, y}, {w, h}}" and answers false: the
// caller keeps its previous frame.
bool acceptFrame(const QRectF& frame);
// The same for bounds, logging "the real test bounds is error: ...".
bool acceptBounds(const QRectF& bounds);

// The rectangle's text form, "{{x, y}, {w, h}}".
QString stringFromRect(const QRectF& r);

// Between y-up and y-down coordinates inside a space of the given height
// (the same formula serves both directions).
QRectF flipRect(const QRectF& r, double spaceHeight);
QPointF flipPoint(const QPointF& p, double spaceHeight);

}  // namespace nk::geometry
