/*
 * Checks happen on the way in, so apply can divide and place without testing anything. A frame the
 * constructor refuses leaves the empty default QRectF.
 */
#include "meeting/video/QNHostedFrame.h"

#include "platform/Geometry.h"
#include "platform/QNCheckFloat.h"
#include "ui/QNViewGeometry.h"

#include <QWidget>
#include <cmath>

QNHostedFrame::QNHostedFrame(const QRectF& frame) {
    if (nk::geometry::acceptFrame(frame)) m_frame = frame;
}

bool QNHostedFrame::setFrame(const QRectF& frame) {
    if (!nk::geometry::acceptFrame(frame)) return false;
    m_frame = frame;
    return true;
}

bool QNHostedFrame::setSize(const QSizeF& size) {
    if (QNCheckFloat::errorSize(size)) return false;
    m_frame.setSize(size);
    return true;
}

bool QNHostedFrame::setHostScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return false;
    m_hostScale = scale;
    return true;
}

void QNHostedFrame::apply(QWidget* widget) const {
    const double s = m_hostScale;
    // Origin and size are both divided: with a scale of 2, a frame of (0, 0, 640, 360) is shown as
    // (0, 0, 320, 180).
    const QRectF shown(m_frame.x() / s, m_frame.y() / s, m_frame.width() / s, m_frame.height() / s);
    widget->setGeometry(nk::ui::toPixelRect(nk::ui::qtRectForFrame(widget->parentWidget(), shown)));
}
