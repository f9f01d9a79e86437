/*
 * Adds no behaviour to QNShowVideoView; the constructor only forwards its arguments.
 */
#include "meeting/video/QNShowLodView.h"

QNShowLodView::QNShowLodView(const QRectF& frame, QWidget* parent) : QNShowVideoView(frame, parent) {}
