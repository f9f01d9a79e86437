/*
 * Turns pointer positions into a value and the value into a drawn track, played part and knob.
 * Mouse events go through handleMouse to pressAt, dragTo and release; dragTo stores the value and,
 * at a limited rate, queues a notification. Progress updates write the same m_value, so whichever
 * came last decides what is drawn. Each value or range setter only asks for a redraw, and the
 * rectangles are worked out afresh from the current bounds.
 */
#include "meeting/video/MyLodSliderView.h"

#include "meeting/MeetingNotificationNames.h"
#include "platform/Clock.h"
#include "ui/MyCommonView.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

// Posts closer together than this are skipped.
constexpr qint64 kPostIntervalMs = 80;

}  // namespace

MyLodSliderView::MyLodSliderView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    setWantsLayer(true);
    m_isMouseDown = false;
    m_isSliderMouseEnabled = true;
    installAllSubviews();
}

void MyLodSliderView::initVariable() {
    m_min = 0;
    m_max = 1;
    m_value = 0;
    m_lineSize = 2.0;
    m_rightColor = QColor(200, 200, 200);
    m_loadedColor = QColor::fromRgbF(0.4f, 0.4f, 0.4f);
    m_knobTopFixSpace = 1.0;
    m_knobLeftFixSpace = 4.0;
    m_knobRightFixSpace = 4.0;
    m_knobBottomFixSpace = 4.0;
}

void MyLodSliderView::installAllSubviews() { QNView::installAllSubviews(); }

void MyLodSliderView::setLiveodItemTotalTime(quint64 total, quint64 current) {
    m_min = 0;
    m_max = 1;
    // A fraction of the total, so the range is put back to 0..1 above: 50 of 200 gives 0.25. A
    // current time beyond the total is held at 1.
    m_value = total == 0 ? 0.0 : std::clamp(double(current) / double(total), 0.0, 1.0);
    setNeedsDisplay();
}

void MyLodSliderView::setDoubleValue(double value) {
    m_value = value;
    setNeedsDisplay();
}

void MyLodSliderView::setMinValue(double value) {
    m_min = value;
    setNeedsDisplay();
}

void MyLodSliderView::setMaxValue(double value) {
    m_max = value;
    setNeedsDisplay();
}

QNImageDataPtr MyLodSliderView::theKnobImage() {
    // Cached once a picture is there; until then each call tries to load again, and callers must
    // cope with a result that has none.
    if (m_imageKnob && m_imageKnob->hasImage()) return m_imageKnob;
    m_imageKnob = MyCommonView::imageWithName(QString::fromUtf8("Document-lod-进度滑块@2x"), QStringLiteral("png"));
    return m_imageKnob;
}

double MyLodSliderView::valueForPosition(double x) const {
    const double left = m_knobLeftFixSpace;
    const double right = bounds().width() - m_knobRightFixSpace;
    // These two returns also cover a slider too narrow for its margins: right is then not beyond
    // left, so the division below is never reached with a zero span.
    if (x <= left) return m_min;
    if (x >= right) return m_max;
    // With a width of 208 and margins of 4, x = 54 in a range of 0..1 gives (54 - 4) / 200 = 0.25.
    const double value = m_min + (m_max - m_min) * (x - left) / (right - left);
    // Ordering the limits keeps std::clamp valid when the minimum is set above the maximum.
    return std::clamp(value, std::min(m_min, m_max), std::max(m_min, m_max));
}

void MyLodSliderView::pressAt(const QPointF& point) {
    if (!m_isSliderMouseEnabled) return;
    // Only the press has to be inside; a drag under way may leave the slider and then gives the
    // end values.
    if (!bounds().contains(point)) return;
    m_isMouseDown = true;
    dragTo(point);
}

void MyLodSliderView::dragTo(const QPointF& point) {
    // Disabling the slider in mid-drag ignores the moves but keeps m_isMouseDown, so enabling it
    // before the release resumes the drag.
    if (!m_isSliderMouseEnabled || !m_isMouseDown) return;
    const double value = valueForPosition(point.x());
    setDoubleValue(value);
    const qint64 now = nk::Clock::current().nowMs();
    // After a post at 0 ms a move at 80 ms is skipped and one at 81 ms is posted. The knob follows
    // either way, as the value is already stored. The time carries over to the next drag.
    if (!m_lastPostDate || now - *m_lastPostDate > kPostIntervalMs) {
        myLodSliderBarValueChanged(value);
        m_lastPostDate = now;
    }
    setNeedsDisplay();
}

void MyLodSliderView::release() { m_isMouseDown = false; }

void MyLodSliderView::myLodSliderBarValueChanged(double value) {
    QPointer<MyLodSliderView> self(this);
    QNDispatchThreadHelp::callInMainThread([self, value] {
        // If the slider is gone by now, the notification still goes out with a null object, so
        // receivers have to test it.
        QVariantMap object{{QStringLiteral("MyLodSliderBar"), QVariant::fromValue<QObject*>(self.data())},
                           {QStringLiteral("MyLodSliderBarValue"), doubleString(value)}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::lodSliderBarValueChanged), object);
    });
}

void MyLodSliderView::handleMouse(MouseOp op, QEvent* event) {
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    switch (op) {
    case MouseOp::Down:
        if (mouse) pressAt(fromQt(mouse->position()));
        return;
    case MouseOp::Dragged:
        if (mouse) dragTo(fromQt(mouse->position()));
        return;
    case MouseOp::Up:
        release();
        return;
    default:
        QNView::handleMouse(op, event);
    }
}

QRectF MyLodSliderView::trackRect() const {
    const QRectF b = bounds();
    const QRectF area(m_knobLeftFixSpace, m_knobBottomFixSpace,
                      b.width() - m_knobLeftFixSpace - m_knobRightFixSpace,
                      b.height() - m_knobTopFixSpace - m_knobBottomFixSpace);
    // Centres the line between the margins, not in the bounds: at a height of 20 the area runs
    // from 4 to 19, so a line of 2 starts at 10.5.
    const double y = area.y() + area.height() / 2 - m_lineSize / 2;
    return QRectF(area.x(), y, area.width(), m_lineSize);
}

namespace {

// The knob's travel and the played fraction of it; 0 for a maximum of 0.
double travelPart(double value, double maximum, double travel) {
    // Avoids dividing by zero. Otherwise a value above the maximum counts as the maximum: 0.25 of
    // 1 over a travel of 192 gives 48.
    if (maximum == 0) return 0;
    return travel * std::min(value, maximum) / maximum;
}

}  // namespace

QRectF MyLodSliderView::playedRect() const {
    QRectF track = trackRect();
    // Being const, this cannot load the knob image, so the width counts as 0 until theKnobImage
    // has run.
    const double kW = m_imageKnob ? m_imageKnob->scaleWidth : 0;
    const double travel = bounds().width() - kW;
    track.setWidth(std::max(0.0, travelPart(m_value, m_max, travel)));
    return track;
}

QRectF MyLodSliderView::knobRect() {
    const QNImageDataPtr knob = theKnobImage();
    const double kW = knob ? knob->scaleWidth : 0;
    const double kH = knob ? knob->scaleHeight : 0;
    // Leaving out the knob's width keeps it inside the bounds: 208 wide with a knob of 16, it
    // spans 192 to 208 at the maximum.
    const double travel = bounds().width() - kW;
    return QRectF(travelPart(m_value, m_max, travel), (bounds().height() - kH) / 2 - 0.5, kW, kH);
}

void MyLodSliderView::drawRect(QPainter& painter, const QRectF&) {
    const QRectF b = bounds();
    if (isHidden() || !parentWidget() || b.isEmpty()) return;
    if (b.width() <= 1 || b.height() <= 1) return;
    // Taken before playedRect because it loads the knob image whose width that method uses.
    const QRectF knob = knobRect();
    painter.fillRect(trackRect(), m_rightColor);
    const QRectF played = playedRect();
    if (played.width() > 0) painter.fillRect(played, m_loadedColor);
    const QNImageDataPtr image = theKnobImage();
    // Without a picture the track and played part are still drawn, just with no knob.
    if (image && image->hasImage()) drawImageUpright(painter, knob, image->imageData);
}
