/*
 * Sizes toasts from their text, places them over a control view and starts their timed life.
 * showSpace and showFraction each compute a frame, configure a QNDismissAlertView and pass it to
 * showDismissAlertWithView, which parents it, fades it in and schedules its fade-out. Each
 * toasts() function holds one shared style, whose placesByRule decides whether the toast's own
 * rule replaces the frame computed here.
 */
#include "QNDismissAlertController.h"

#include "ui/QNCoreAnimation.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNMessageClock.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cmath>

QFont QNDismissToasts::defaultFont() const { return NSContorlUtility::systemFont(m_style.fontSize); }

QRectF QNDismissToasts::alertFrameRectWithMessage(const QString& text, const QFont* font, const QWidget* controlView,
                                                  double topSpace, bool isBottomMode) const {
    const QFont f = font ? *font : defaultFont();
    const QSizeF size = NSContorlUtility::sizeForText(text, f);
    const double w = size.width(), h = size.height();
    const QSizeF B = controlView ? QSizeF(controlView->size()) : QSizeF(0, 0);
    // The box grows with the text height: a 100 x 16 text gives S = 24, W = 100 + 48 + 24 = 172
    // and H = 32, so in a 400-wide view x is 114.
    const double S = std::isnan(h) ? 24 : std::max(24.0, h);
    const double W = w + 3 * h + S, H = 2 * h;
    const double x = (B.width() - W) / 2;
    const bool flipped = controlView && nk::ui::isFlippedContainer(controlView);
    // In a flipped container y counts from the top, so the space is y itself; otherwise it is
    // subtracted, and a 300-high view with H = 32 and a space of 10 gives 258. Bottom mode swaps
    // the two formulas.
    double y = flipped ? topSpace : B.height() - H - topSpace;
    if (isBottomMode) y = flipped ? B.height() - H - topSpace : topSpace;
    return QRectF(x, y, W, H);
}

QNDismissAlertView* QNDismissToasts::showSpace(const QString& text, const QFont* font, const QColor& textColor,
                                               const QColor& backColor, QWidget* controlView, double topSpace,
                                               bool isBottomMode, double duration) const {
    if (!controlView || text.isEmpty()) return nullptr;
    const QFont f = font ? *font : defaultFont();
    auto* toast = new QNDismissAlertView(alertFrameRectWithMessage(text, &f, controlView, topSpace, isBottomMode));
    // The mode and the space are stored on the toast too, because it computes its place again from
    // them when the control view is resized.
    toast->isTopMode = !isBottomMode;
    toast->isBottomMode = isBottomMode;
    toast->topSpace = topSpace;
    toast->setControlView(controlView);
    toast->setText(text);
    toast->setTextColor(textColor);
    toast->setIsDrawFill(true);
    toast->setRectFill(backColor);
    toast->setTextFont(&f);
    return showDismissAlertWithView(toast, controlView, duration);
}

QNDismissAlertView* QNDismissToasts::showFraction(const QString& text, const QFont* font, const QColor& textColor,
                                                  const QColor& backColor, QWidget* controlView, float verticalAt,
                                                  double duration) const {
    // NaN is tested apart because the comparisons in std::clamp would let it through.
    const float fraction = std::isnan(verticalAt) ? 1.0f : std::clamp(verticalAt, 0.0f, 1.0f);
    const QFont f = font ? *font : defaultFont();
    const double h = NSContorlUtility::sizeForText(text, f).height();
    const double Bh = controlView ? controlView->height() : 0;
    // This height uses the style's margin, not the 2 * h of the final box: h = 16 and margin 10
    // give 36 against 32. In a 236-high view the fraction 0.5 then gives t = 100.
    const double Hn = h + 2 * m_style.margin;
    const double t = (Bh - Hn) * fraction;
    const bool flipped = controlView && nk::ui::isFlippedContainer(controlView);
    const double s = flipped ? t : std::max(0.0, Bh - t - Hn);
    auto* toast = new QNDismissAlertView(alertFrameRectWithMessage(text, &f, controlView, s));
    // With both modes off, the toast's own rule places it by verticalAt.
    toast->isTopMode = false;
    toast->isBottomMode = false;
    toast->verticalAt = fraction;
    toast->setControlView(controlView);
    toast->setText(text);
    toast->setTextColor(textColor);
    toast->setIsDrawFill(true);
    toast->setRectFill(backColor);
    toast->setTextFont(&f);
    return showDismissAlertWithView(toast, controlView, duration);
}

QNDismissAlertView* QNDismissToasts::showDismissAlertWithView(QNDismissAlertView* toast, QWidget* controlView,
                                                              double duration) const {
    toast->setAlphaValue(0.05);
    if (controlView) {
        // The frame is read first and set again afterwards because QWidget::setParent moves a
        // widget to (0, 0) of its new parent. It also hides the widget, hence the show.
        const QRectF frame = toast->frame();
        toast->setParent(controlView);
        toast->setFrame(frame);
        toast->show();
        toast->raise();
    }
    // Without placesByRule the frame computed by the caller stays, until a resize of the control
    // view makes the toast apply its own rule.
    if (m_style.placesByRule) toast->layoutMyViewByParentViewDidChangeSize();
    else toast->layoutAllSubviews();
    toast->update();
    // The toast may be deleted before the fade or the wait is over, so the closures hold it
    // weakly. The duration is counted from the completion of the fade-in, and the timer's id goes
    // to the toast for its close button to cancel.
    QPointer<QNDismissAlertView> weak(toast);
    QNMessageClock::current().animate(
        0.3, [weak]() { QNCoreAnimation::animateAlpha(weak, 1.0); },
        [weak, duration]() {
            if (!weak) return;
            weak->setPendingFadeOut(QNMessageClock::current().after(weak, duration, [weak]() {
                if (weak) weak->fadeOutAway();
            }));
        });
    return toast;
}

const QNDismissToasts& QNDismissAlertController::toasts() {
    static const QNDismissToasts t({13, QColor(254, 254, 254, 254), QColor(92, 139, 237, 207), 10, true});
    return t;
}

const QNDismissToasts& QNDismissMainController::toasts() {
    static const QNDismissToasts t({19, QColor(254, 254, 254, 224), QColor(0, 0, 0, 166), 12, false});
    return t;
}

