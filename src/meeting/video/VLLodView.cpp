/*
 * Shows a play bar for a media item: a slider cell works out and paints the played part and the
 * knob, and a panel holds a pause button, the slider and a time label. The OnLod calls bring the
 * item in, settingLodItem stores its id and times, and update passes them to label and slider.
 * Start, pause and stop also report the new state to m_recoveryDelegate if there is one. Times
 * stay in milliseconds and become seconds just for the label.
 */
#include "meeting/video/VLLodView.h"

#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"

#include <LqRoutine/UserInfo.h>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

// ---- the slider cell ----

QNImageDataPtr VLVideoSliderCell::image(const char* name) {
    QNImageDataPtr& slot = qstrcmp(name, "i.process.left.bg") == 0 ? m_left
                           : qstrcmp(name, "i.process.right") == 0 ? m_right
                                                                    : m_knob;
    // A slot without a usable image is loaded again at the next call, so a failed load is not
    // remembered.
    if (!slot || !slot->hasImage()) slot = MyCommonView::imageWithName(QString::fromLatin1(name), QStringLiteral("png"));
    return slot;
}

double VLVideoSliderCell::playedWidth(double width) const {
    // Without a maximum nothing is played.
    if (maxValue == 0) return 0;
    return width * std::trunc(value) / maxValue;
}

QRectF VLVideoSliderCell::knobRectFlipped(const QRectF& bounds, const QSizeF& knobSize) const {
    QRectF r(0, 0, knobSize.width(), knobSize.height());
    // The track is shortened by half a knob at both ends, so the knob's centre can reach the ends
    // of the range. With a knob 12 wide, bounds 200 wide and the value halfway, the track runs
    // from 6 to 194, the centre falls at 100 and the left edge at 100 - 6 + 1 = 95.
    const double inset = std::ceil(r.width() / 2);
    const QRectF b = bounds.adjusted(inset, 0, -inset, 0);
    // Two separate steps, with the maximum applied last, stay defined even if the maximum is below
    // the minimum, which std::clamp does not allow.
    double v = std::max(value, minValue);
    v = std::min(v, maxValue);
    // A range of width 0 keeps the knob at its start.
    const double f = maxValue == minValue ? 0.0 : (v - minValue) / (maxValue - minValue);
    const double x = b.x() + f * b.width();
    r.moveLeft(r.x() + x - (r.x() + r.width() * 0.5) + 1.0);
    return r;
}

QRectF VLVideoSliderCell::knobRectFlipped(const QRectF& bounds) {
    const QNImageDataPtr knob = image("i.process.knob");
    return knobRectFlipped(bounds, knob ? QSizeF(knob->scaleWidth, knob->scaleHeight) : QSizeF());
}

void VLVideoSliderCell::drawBarInside(QPainter& painter, const QRectF& rect) {
    const double w = rect.width();
    // A value outside the range draws the bar whole in one of its images.
    const double played = std::clamp(playedWidth(w), 0.0, std::max(w, 0.0));
    // The two images are stretched to meet at the played width, in a strip 9 high from y 0
    // whatever the height of the rectangle. A part of no width is skipped.
    if (const QNImageDataPtr left = image("i.process.left.bg"); left && left->hasImage() && played > 0)
        painter.drawImage(QRectF(0, 0, played, 9), left->imageData);
    if (const QNImageDataPtr right = image("i.process.right"); right && right->hasImage() && w - played > 0)
        painter.drawImage(QRectF(played, 0, w - played, 9), right->imageData);
}

void VLVideoSliderCell::drawKnob(QPainter& painter, const QRectF& knobRect) {
    const QNImageDataPtr knob = image("i.process.knob");
    if (knob && knob->hasImage())
        painter.drawImage(QRectF(knobRect.topLeft(), QSizeF(knob->scaleWidth, knob->scaleHeight)), knob->imageData);
}

void VLVideoSlider::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    // The bar goes first, as the knob lies over it.
    m_cell.drawBarInside(painter, bounds());
    m_cell.drawKnob(painter, m_cell.knobRectFlipped(bounds()));
}

// ---- the panel ----

VLLodView::VLLodView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    const QRectF b = bounds();
    m_playPanel = new QNView(QRectF(0, 0, b.width(), 40), this);
    m_pauseButton = new QNBaseButton(QRectF(10, 10, 20, 20), m_playPanel);
    // The button keeps the callback; the guarded pointer turns null once this view is destroyed,
    // so a late click does nothing.
    QPointer<VLLodView> self(this);
    m_pauseButton->setTarget(this, [self](QNBaseButton*) {
        if (self) self->playPause();
    });
    // The 190 is 40 on the left and 150 on the right for the label and its margins: in a width of
    // 400 the slider runs from 40 to 250 and the label from 260 to 390. Narrow frames give a width
    // of 0, not a negative one.
    m_playtimeline = new VLVideoSlider(QRectF(40, 15, std::max(0.0, b.width() - 190), 12), m_playPanel);
    m_playtimeline->setMinValue(0);
    m_playtime = new QNBaseLabel(QRectF(std::max(0.0, b.width() - 140), 10, 130, 20), m_playPanel);
    m_playtime->setText(timeText(0, 0));
    // Hidden until OnLodStart finds a user with controls or OnLodPause shows it.
    m_playPanel->setHidden(true);
}

QString VLLodView::timeText(uint32_t currentMs, int32_t totalMs) {
    // Parts of a second are dropped: 3725900 ms gives 3725 s, shown as 01:02:05.
    const uint32_t s = currentMs / 1000;
    const int32_t t = totalMs / 1000;
    return QString::asprintf("%02u:%02u:%02u / %02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60, t / 3600, (t / 60) % 60,
                             t % 60);
}

void VLLodView::settingLodItem(const LiveodItem* item) {
    if (!item) return;
    m_playingId = item->strID;
    m_currentTime = int32_t(item->dwCurrentTime);
    m_totalTime = int32_t(item->dwTotalTime);
    m_repeat = item->nPlayTimes;
}

void VLLodView::update(uint32_t currentMs) {
    // The total comes from m_totalTime, so settingLodItem must have run for the item first, as the
    // OnLod methods do.
    m_playtime->setText(timeText(currentMs, m_totalTime));
    m_playtimeline->setMaxValue(m_totalTime);
    m_playtimeline->setIntValue(qint64(currentMs));
    m_isLod = true;
}

void VLLodView::setPauseImage(const QString& name) {
    m_pauseImageName = name;
    m_pauseButton->setImageNormal(MyCommonView::imageWithName(name, QStringLiteral("png")));
}

void VLLodView::playPause() {
    if (m_isPause) {
        m_isPause = false;
        m_imLoding = true;
    } else {
        m_isPause = true;
    }
}

void VLLodView::OnLodFailed(const std::string&) {
    if (m_recoveryDelegate) m_recoveryDelegate->lodFailed();
}

void VLLodView::OnLodStart(const LiveodItem* item) {
    if (!item) return;
    settingLodItem(item);
    m_isPause = false;
    // Without a user the controls stay hidden, as for one who is neither host nor panelist.
    const bool controls = m_myUser && (m_myUser->IsHost() || m_myUser->IsPanelist());
    m_playPanel->setHidden(!controls);
    m_playtimeline->setMinValue(0);
    m_playtimeline->setMaxValue(m_totalTime);
    update(item->dwCurrentTime);
    setPauseImage(QStringLiteral("startNormal"));
    if (m_recoveryDelegate) {
        m_recoveryDelegate->onLodStart(true);
        m_recoveryDelegate->lodChangeStageStatus(QStringLiteral("start"));
    }
    m_lodStatus = QStringLiteral("start");
}

void VLLodView::OnLodPlaying(const LiveodItem* item) {
    if (!item) return;
    settingLodItem(item);
    m_isPause = false;
    update(item->dwCurrentTime);
}

void VLLodView::OnLodPause(const LiveodItem* item) {
    if (!item) return;
    settingLodItem(item);
    update(item->dwCurrentTime);
    m_isPause = true;
    setPauseImage(QStringLiteral("pauseNormal"));
    m_playPanel->setHidden(false);
    if (m_recoveryDelegate) m_recoveryDelegate->lodChangeStageStatus(QStringLiteral("pause"));
    m_lodStatus = QStringLiteral("pause");
    // Must follow update(), which sets this flag to true.
    m_isLod = false;
}

void VLLodView::OnLodStop(const LiveodItem*) {
    // The item is not read, so a null one stops as well. The delegate is told while m_playingId
    // still names the stopped item; the fields are reset afterwards.
    if (m_recoveryDelegate) {
        m_recoveryDelegate->onLodStart(false);
        m_recoveryDelegate->lodChangeStageStatus(QStringLiteral("stop"));
    }
    m_lodStatus = QStringLiteral("stop");
    m_playPanel->setHidden(true);
    m_playingId.clear();
    m_isPause = false;
    m_isLod = false;
}
