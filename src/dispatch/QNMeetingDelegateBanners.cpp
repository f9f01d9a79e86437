// The fading banners over the main meeting window's central pane: three
// families (plain near the top, New near the bottom, Main at a vertical
// fraction) with a live slot per family and kind, so that a new notice of a
// slot replaces the old one.

#include "dispatch/QNMeetingDelegate.h"

#include "ui/QNBaseButton.h"
#include "ui/QNDismissAlertController.h"
#include "ui/QNDismissAlertView.h"

#include <QFont>

namespace {

// Used by the overloads that take no duration; a caller's own duration replaces it.
constexpr double kDefaultDuration = 3.0;
constexpr double kPlainTopSpace = 52.0;
// Travels in a QNTopSpace just as kPlainTopSpace does. The true that showSlotBanner passes after
// it selects bottom mode, so here the value counts from the bottom edge.
constexpr double kNewBottomSpace = 42.0;

QColor plainTextColor() { return QColor(237, 237, 237, 255); }
QColor plainNormalBackground() { return QColor(92, 139, 237, 207); }
QColor warningBackground() { return QColor(236, 43, 61, 207); }

// Unpacks 0xAARRGGBB. QColor takes alpha last, so the top byte moves to the end: 0xCF5C8BED gives
// red 92, green 139, blue 237, alpha 207. A number without its top byte, such as 0x5C8BED, gives
// alpha 0 and so a fully transparent colour.
QColor fromArgb(quint32 argb) {
    return QColor((argb >> 16) & 0xff, (argb >> 8) & 0xff, argb & 0xff, (argb >> 24) & 0xff);
}

}  // namespace

// Null while there is no meeting view. showSlotBanner and the topSpace overload hand that null on
// to the controller, while the overloads that place by fraction return null themselves.
QWidget* QNMeetingDelegate::bannerHost() {
    MeetingContentViewCalls* view = meetingView();
    return view ? view->multiContainer() : nullptr;
}

// Closes the banner by way of its close button handler. Nothing happens for an empty slot, for a
// banner that is already fading, or for one whose close button is missing or disabled. The slot is
// not reset here: being a QPointer, it turns null once the banner is destroyed.
void QNMeetingDelegate::fadeOut(QPointer<QNDismissAlertView>& slot) {
    QNDismissAlertView* banner = slot.data();
    if (!banner || banner->isCallFadeOut()) return;
    if (!banner->closeButton() || !banner->closeButton()->isEnabled()) return;
    banner->closeButtonDidPress(nullptr);
}

// Common path of the plain and New families; isNew picks the controller and the edge. Empty text
// still fades the old banner and then shows nothing, so the overloads that come straight here can
// be used to clear a slot. The shorter ones check the text first: showMainWindowAlertMessage("")
// leaves the current banner up, while the four-argument form with "" fades it.
QNDismissAlertView* QNMeetingDelegate::showSlotBanner(QPointer<QNDismissAlertView>& slot, const QString& text,
                                                      const QColor& textColor, const QColor& backgroundColor,
                                                      bool isNew, double duration) {
    // Has to come before the slot is assigned below, because the slot is the pointer through which
    // fadeOut reaches the old banner.
    fadeOut(slot);
    if (text.isEmpty()) return nullptr;
    QWidget* host = bannerHost();
    QNDismissAlertView* banner =
        isNew ? QNDismissMainController::showDismissAlertMessage(text, nullptr, textColor, backgroundColor, host,
                                                                 QNTopSpace{kNewBottomSpace}, true, duration)
              : QNDismissAlertController::showDismissAlertMessage(text, nullptr, textColor, backgroundColor, host,
                                                                  QNTopSpace{kPlainTopSpace}, duration);
    // The slot only observes the banner and does not own it. A null result from the controller
    // empties the slot.
    slot = banner;
    return banner;
}

// ---- plain family ----

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessage(const QString& text) {
    if (text.isEmpty()) return nullptr;
    return showMainWindowAlertMessage(text, kDefaultDuration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessage(const QString& text, double duration) {
    if (text.isEmpty()) return nullptr;
    return showMainWindowAlertMessage(text, plainTextColor(), plainNormalBackground(), duration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessage(const QString& text, const QColor& textColor,
                                                                  const QColor& backgroundColor) {
    if (text.isEmpty()) return nullptr;
    return showMainWindowAlertMessage(text, textColor, backgroundColor, kDefaultDuration);
}

// The shorter overloads fill in colours and duration and end here, so the plain messages share
// m_normalAlert and each new one fades the one before.
QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessage(const QString& text, const QColor& textColor,
                                                                  const QColor& backgroundColor, double duration) {
    return showSlotBanner(m_normalAlert, text, textColor, backgroundColor, false, duration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertWarning(const QString& text) {
    if (text.isEmpty()) return nullptr;
    return showMainWindowAlertWarning(text, kDefaultDuration);
}

// Warnings have a slot of their own, so a warning does not fade a plain message, nor the other way
// round.
QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertWarning(const QString& text, double duration) {
    return showSlotBanner(m_warningAlert, text, plainTextColor(), warningBackground(), false, duration);
}

// ---- New family ----

QNDismissAlertView* QNMeetingDelegate::showMainViewDismissAlert(const QString& text) {
    // Goes through the same slot as the New messages, m_normalAlertNew, and so replaces a New
    // message that is still showing.
    if (text.isEmpty()) return nullptr;
    return showMainWindowAlertMessageNew(text, kDefaultDuration);
}

void QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text) {
    if (text.isEmpty()) return;
    showMainWindowAlertMessageNew(text, kDefaultDuration);
}

// Unlike the New warning, which uses the colours at the top, this one asks the controller for its
// colours. A caller that needs the banner itself uses this form, as the one without a duration
// returns nothing.
QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, double duration) {
    return showSlotBanner(m_normalAlertNew, text, QNDismissMainController::alertTextColor(),
                          QNDismissMainController::alertBackgroundColor(), true, duration);
}

void QNMeetingDelegate::showMainWindowAlertWarningNew(const QString& text) {
    if (text.isEmpty()) return;
    showMainWindowAlertWarningNew(text, kDefaultDuration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertWarningNew(const QString& text, double duration) {
    return showSlotBanner(m_warningAlertNew, text, plainTextColor(), warningBackground(), true, duration);
}

// This overload and those below it record no slot. Their banners do not fade an earlier one, and
// the fadeOutAlert methods do not reach them unless the result is handed to setNormalAlertMain.
QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                                     const QColor& backgroundColor, double topSpace,
                                                                     bool isBottomMode, double duration) {
    if (text.isEmpty()) return nullptr;
    return QNDismissMainController::showDismissAlertMessage(text, nullptr, textColor, backgroundColor, bannerHost(),
                                                            QNTopSpace{topSpace}, isBottomMode, duration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                                     const QColor& backgroundColor) {
    // The 0.05 is a fraction, not a distance. Five arguments select the verticalAt overload; the
    // one with topSpace needs a bool between position and duration.
    return showMainWindowAlertMessageNew(text, textColor, backgroundColor, 0.05, kDefaultDuration);
}

QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, const QColor& textColor,
                                                                     const QColor& backgroundColor, double verticalAt,
                                                                     double duration) {
    if (text.isEmpty()) return nullptr;
    QWidget* host = bannerHost();
    if (!host) return nullptr;
    return QNDismissMainController::showDismissAlertMessage(text, textColor, backgroundColor, host,
                                                            QNVerticalAt{static_cast<float>(verticalAt)}, duration);
}

// Calls the toasts object directly, since this is the form that takes a font.
QNDismissAlertView* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, const QFont* font,
                                                                     const QColor& textColor,
                                                                     const QColor& backgroundColor, float verticalAt,
                                                                     double duration) {
    if (text.isEmpty()) return nullptr;
    QWidget* host = bannerHost();
    if (!host) return nullptr;
    return QNDismissMainController::toasts().showFraction(text, font, textColor, backgroundColor, host, verticalAt,
                                                          duration);
}

// Takes plain numbers, with colours in the layout fromArgb reads, and returns a QObject, the type
// setNormalAlertMain accepts. Only the size of the default font changes; QFont ignores a size of
// zero or less, so the default size then stays.
QObject* QNMeetingDelegate::showMainWindowAlertMessageNew(const QString& text, qreal fontSize, quint32 textColor,
                                                          quint32 backgroundColor, float position, double duration) {
    QFont font = QNDismissMainController::toasts().defaultFont();
    font.setPointSizeF(fontSize);
    // The font is a local, so the pointer handed over is valid only until this method returns.
    return showMainWindowAlertMessageNew(text, &font, fromArgb(textColor), fromArgb(backgroundColor), position,
                                         duration);
}

// ---- slots ----

void QNMeetingDelegate::fadeOutAlertNormal() { fadeOut(m_normalAlert); }
void QNMeetingDelegate::fadeOutAlertWarning() { fadeOut(m_warningAlert); }
void QNMeetingDelegate::fadeOutAlertNormalNew() { fadeOut(m_normalAlertNew); }
void QNMeetingDelegate::fadeOutAlertWarningNew() { fadeOut(m_warningAlertNew); }
// Acts on the banner last given to setNormalAlertMain.
void QNMeetingDelegate::fadeOutAlertNormalMain() { fadeOut(m_normalAlertMain); }
void QNMeetingDelegate::fadeOutAlertWarningMain() { fadeOut(m_warningAlertMain); }

// Stores the banner without fading the one before, so call fadeOutAlertNormalMain first if the old
// one is to go. Null, or an object that is not a QNDismissAlertView, empties the slot.
void QNMeetingDelegate::setNormalAlertMain(QObject* banner) {
    m_normalAlertMain = qobject_cast<QNDismissAlertView*>(banner);
}
