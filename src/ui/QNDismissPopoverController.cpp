/*
 * Shows a message body in a popover window for a set time and takes both down whichever side
 * closes first. The text forms all end in the longest overload, which builds the body; presentBody
 * wraps it in a window, starts the fade-in, presents it and registers the controller. Body and
 * controller are linked through popoverController, which the body clears before it asks for the
 * close, so popoverDidClose can tell whether the body has already begun to fade. Afterwards the
 * controller and the body each delete themselves.
 */
#include "QNDismissPopoverController.h"

#include "platform/Log.h"
#include "ui/MyCommonView.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNMessageClock.h"
#include "ui/QNPopoverWindow.h"

#include <cmath>

namespace {

QFont boldSystem13() {
    QFont f = NSContorlUtility::systemFont(13);
    f.setBold(true);
    return f;
}

// NaN would pass a plain less-than test, so it is caught by name: with a minimum of 180, both 120
// and NaN give 180, and 200 stays.
double atLeast(double minimum, double v) { return std::isnan(v) || v < minimum ? minimum : v; }

}  // namespace

QNDismissPopoverView::QNDismissPopoverView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    m_text = QLatin1String("");
    // During this constructor the call reaches this class's version even for a derived body, so a
    // subclass with views of its own has to lay out again once they exist.
    installAllSubviews();
}

QNDismissPopoverView::~QNDismissPopoverView() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
}

void QNDismissPopoverView::installAllSubviews() {
    // Keeps a repeated call from adding a second label and button.
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_textLabel = new QNBaseLabel(QRectF(), this);
    m_textLabel->setText(m_text);
    m_textLabel->setTextColor(QColor(255, 255, 255, 255));
    m_textLabel->setTextAlignment(0);
    m_textLabel->setNumberOfLines(0);
    m_textLabel->setLineBreakMode(QNBaseLabel::WordWrap);
    m_textLabel->setFont(boldSystem13());
    m_closeButton = new QNBaseButton(QRectF(0, 0, 22, 22), this);
    const auto image = MyCommonView::imageWithName(QString::fromUtf8("SettingPanel-icon-提示框-叉子-正常2@2x"));
    m_closeButton->setAllImages(image);
    m_closeButton->setImagePosition(QNBaseButton::NSImageOnly);
    m_closeButton->setTarget(this, [this](QNBaseButton* b) { closeButtonDidPress(b); });
    layoutAllSubviews();
}

void QNDismissPopoverView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    if (!m_textLabel) return;
    const QRectF b = bounds();
    // The margins match the 60 and 16 added when the body is sized: a 240 x 38 body leaves 180 x
    // 22 for the text and puts the button at (208, 8). Change them together, or the text no longer
    // fits its measured box.
    m_textLabel->setFrame(QRectF(20, 8, b.width() - 60, b.height() - 16));
    m_closeButton->setFrame(QRectF(b.width() - 32, b.height() - 30, 22, 22));
}

void QNDismissPopoverView::setText(const QString& text) {
    m_text = text;
    if (m_textLabel) m_textLabel->setText(text);
}

void QNDismissPopoverView::setTextColor(const QColor& c) {
    if (m_textLabel) m_textLabel->setTextColor(c);
}

void QNDismissPopoverView::setTextFont(const QFont* font) {
    // A null font keeps the current one.
    if (font && m_textLabel) m_textLabel->setFont(*font);
}

void QNDismissPopoverView::fade(double seconds, double alpha) {
    // The body may be deleted during the fade or the wait after it, so each closure tests a weak
    // pointer. remove runs 1.5 s after the fade completes.
    QPointer<QNDismissPopoverView> self(this);
    QNMessageClock::current().animate(
        seconds, [self, alpha]() { QNCoreAnimation::animateAlpha(self, alpha); },
        [self]() {
            if (self) QNMessageClock::current().after(self, 1.5, [self]() { if (self) self->remove(); });
        });
}

void QNDismissPopoverView::fadeOutAway() {
    // A click during the fade would otherwise start a second one.
    m_closeButton->setEnabled(false);
    fade(0.3, 0.05);
    // The link is copied and cleared before the close, because popoverDidClose presses the close
    // button of a body that still has it, and that would start another fade.
    if (QPointer<QNDismissPopoverController> controller = popoverController) {
        popoverController = nullptr;
        controller->closePopover(m_closeButton);
    }
}

void QNDismissPopoverView::closeButtonDidPress(QObject*) {
    m_closeButton->setEnabled(false);
    // The timed fade-out must not follow an early close; an id of 0 means none is pending.
    if (m_pendingFadeOut) QNMessageClock::current().cancel(m_pendingFadeOut);
    m_pendingFadeOut = 0;
    fade(0.3, 0.0);
    // Same order as in fadeOutAway. When popoverDidClose made this call, it has already cleared
    // the window's callbacks, so the nested close cannot lead back into it.
    if (QPointer<QNDismissPopoverController> controller = popoverController) {
        popoverController = nullptr;
        controller->closePopover(nullptr);
    }
}

void QNDismissPopoverView::remove() {
    // This has to come before the detaching: a widget without a parent is its own window, so
    // window() would no longer give the popover. The second test spares a body that is already on
    // its own.
    if (window() && window() != this) window()->setWindowOpacity(0);
    if (parentWidget()) {
        hide();
        setParent(nullptr);
    }
    // Outside the test, so a body without a parent is freed too. The deletion waits for the event
    // loop, since this runs from the body's own timer closure.
    deleteLater();
}

// One registry for the whole process, keyed by the text of the controller's address. It holds
// plain pointers and owns nothing, so an entry has to go before its controller is deleted;
// popoverDidClose sees to that.
QHash<QString, QNDismissPopoverController*>& QNDismissPopoverController::dismissPopovers() {
    static QHash<QString, QNDismissPopoverController*> registry;
    return registry;
}

int QNDismissPopoverController::liveCount() { return int(dismissPopovers().size()); }

QNDismissPopoverController::QNDismissPopoverController() { isCallClosed = false; }

QNDismissPopoverController::~QNDismissPopoverController() {
    LQSDK_LOG(QStringLiteral("%1 is dealloc").arg(QLatin1String(metaObject()->className())));
    // The window goes with the controller, but only when the event loop next handles deferred
    // deletions.
    if (m_popover) m_popover->deleteLater();
}

QNDismissPopoverController* QNDismissPopoverController::showDismissPopoverMessage(
    const QString& text, const QColor& backColor, const QColor& borderColor, QWidget* positionView,
    quint32 direction, bool anchors, double duration) {
    // The null font and the invalid text colour select the defaults in the longest overload. The
    // two flags close the popover when it resigns key, but not when the application becomes
    // inactive.
    return showDismissPopoverMessage(text, nullptr, QColor(), backColor, borderColor, positionView, direction, anchors,
                                     true, false, duration);
}

QNDismissPopoverController* QNDismissPopoverController::showDismissPopoverMessage(
    const QString& text, const QColor& backColor, const QColor& borderColor, QWidget* positionView,
    quint32 direction, bool anchors, bool closesResignsKey, double duration) {
    return showDismissPopoverMessage(text, nullptr, QColor(), backColor, borderColor, positionView, direction, anchors,
                                     closesResignsKey, false, duration);
}

QNDismissPopoverController* QNDismissPopoverController::showDismissPopoverMessage(
    const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
    const QColor& borderColor, QWidget* positionView, quint32 direction, bool anchors, double duration) {
    return showDismissPopoverMessage(text, textFont, textColor, backColor, borderColor, positionView, direction,
                                     anchors, true, false, duration);
}

QNDismissPopoverController* QNDismissPopoverController::showDismissPopoverMessage(
    const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
    const QColor& borderColor, QWidget* positionView, quint32 direction, bool anchors, bool closesResignsKey,
    double duration) {
    // The caller decides about resigning key; becoming inactive does not close the popover in this
    // form.
    return showDismissPopoverMessage(text, textFont, textColor, backColor, borderColor, positionView, direction,
                                     anchors, closesResignsKey, false, duration);
}

QNDismissPopoverController* QNDismissPopoverController::showDismissPopoverMessage(
    const QString& text, const QFont* textFont, const QColor& textColor, const QColor& backColor,
    const QColor& borderColor, QWidget* positionView, quint32 direction, bool anchors, bool closesResignsKey,
    bool closesBecomesInactive, double duration, bool takesFocus) {
    // Tested before anything is allocated, so a refusal leaves nothing to free. Callers must
    // expect null.
    if (!positionView || text.isEmpty()) return nullptr;
    // The controller has no parent and deletes itself after the close, so a plain pointer kept by
    // a caller dangles from then on.
    auto* controller = new QNDismissPopoverController();
    const QColor ink = textColor.isValid() ? textColor : QColor(237, 237, 237, 239);
    const QFont font = textFont ? *textFont : boldSystem13();
    // The text is measured with the same font that the label gets below, or the box would not fit
    // it. A result of 90 x 16 is raised to 180 x 22, which makes a 240 x 38 body.
    const QSizeF size = QNAlertTextHelper::textSizeWithBoundsWidth(180, text, font);
    const double W = atLeast(180, size.width()), H = atLeast(22, size.height());
    auto* body = new QNDismissPopoverView(QRectF(0, 0, W + 60, H + 16));
    // Linked before presentBody, so that a close at any later moment finds the controller.
    body->popoverController = controller;
    body->setText(text);
    body->setTextColor(ink);
    body->setTextFont(&font);
    // Invalid colours keep the body's own. They are set before presentBody because it copies them
    // into the window.
    if (borderColor.isValid()) body->popoverBorderColor = borderColor;
    if (backColor.isValid()) body->popoverBackgroundColor = backColor;
    controller->presentBody(body, positionView, direction, anchors, closesResignsKey, closesBecomesInactive, duration,
                            takesFocus);
    return controller;
}

void QNDismissPopoverController::presentBody(QNDismissPopoverView* body, QWidget* positionView, quint32 direction,
                                             bool anchors, bool closesResignsKey, bool closesBecomesInactive,
                                             double duration, bool takesFocus) {
    // From here on text and chat bodies take the same path. The body must already carry its
    // colours and its link to this controller.
    m_dismissView = body;
    m_viewController = std::make_unique<QNDismissViewController>(body);
    auto* popover = new QNPopoverWindow(body);
    popover->borderWidth = 0;
    popover->borderColor = body->popoverBorderColor;
    popover->backgroundColor = body->popoverBackgroundColor;
    popover->animates = true;
    popover->closesOnEscape = true;
    popover->closesWhenPopoverResignsKey = closesResignsKey;
    popover->closesWhenApplicationBecomesInactive = closesBecomesInactive;
    popover->takesFocus = takesFocus;
    popover->arrowSize = QSize(15, 12);
    // Starts almost transparent; the animation below brings it to 1.0 in 0.1 s.
    body->setAlphaValue(0.05);
    m_popover = popover;

    QPointer<QNDismissPopoverView> weak(body);
    QNMessageClock::current().animate(
        0.1, [weak]() { QNCoreAnimation::animateAlpha(weak, 1.0); },
        [weak, duration]() {
            if (!weak) return;
            // The duration starts at the completion of the fade-in, so with 3 s the fade-out
            // begins about 3.1 s after the show. The id is kept on the body so that an early close
            // can cancel the timer.
            weak->setPendingFadeOut(QNMessageClock::current().after(weak, duration, [weak]() {
                if (weak) weak->fadeOutAway();
            }));
        });
    presentPopoverFromRect(positionView->rect(), positionView, direction, anchors);
    // popoverDidClose builds the same text from the address to remove the entry, so the two
    // formats must stay alike.
    dismissPopovers().insert(QString::asprintf("%p", static_cast<void*>(this)), this);
}

void QNDismissPopoverController::presentPopoverFromRect(const QRect& rect, QWidget* view, quint32 direction,
                                                        bool anchors) {
    if (!m_popover) return;
    // The window is deleted later than the controller, so its callbacks hold the controller
    // weakly. They are set before presenting, so that the will-show call is not missed.
    QPointer<QNDismissPopoverController> self(this);
    m_popover->popoverWillShow = [self]() { if (self) self->isCallClosed = false; };
    // Closing is never refused.
    m_popover->popoverShouldClose = []() { return true; };
    m_popover->popoverWillClose = [self]() { if (self) self->isCallClosed = true; };
    m_popover->popoverDidClose = [self]() { if (self) self->popoverDidClose(); };
    m_popover->presentPopoverFromRect(rect, view, direction, anchors);
}

void QNDismissPopoverController::closePopover(QObject*) {
    // The body and the window can both start a close; a request for a window that is already
    // hidden ends here.
    if (!m_popover || !m_popover->isPopoverVisible()) return;
    m_popover->closePopover();
}

void QNDismissPopoverController::popoverDidClose() {
    if (m_popover) {
        m_popover->popoverWillShow = nullptr;
        m_popover->popoverWillClose = nullptr;
        m_popover->popoverDidClose = nullptr;
    }
    // A body that is still linked did not start this close; the window did, for example on Escape
    // or on resigning key. The press then cancels the timer and starts the fade. A body that asked
    // for the close has cleared its link and is skipped.
    if (m_dismissView && m_dismissView->popoverController) m_dismissView->closeButtonDidPress(nullptr);
    if (flashlightView) flashlightView->stopAnimation();
    // Only the pointer is dropped; the fading body deletes itself later through remove.
    m_dismissView = nullptr;
    m_viewController.reset();
    flashlightView = nullptr;
    dismissPopovers().remove(QString::asprintf("%p", static_cast<void*>(this)));
    // Deferred because this runs inside a callback of the window, which the destructor in turn
    // gives up for deletion.
    deleteLater();
}
