/*
 * Runs one toast: a text label and a close button in a rounded box that places itself again when
 * its control view is resized. An event filter on that view leads to
 * layoutMyViewByParentViewDidChangeSize, which works from the mode flags, topSpace and verticalAt.
 * The timed end, fadeOutAway, and the early end, closeButtonDidPress, both go through fadeTo,
 * which fades the toast out and later calls remove.
 */
#include "QNDismissAlertView.h"

#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNMessageClock.h"
#include "ui/QNViewGeometry.h"
#include "util/NSContorlUtility.h"

#include <QEvent>

namespace {

bool flippedView(const QWidget* view) { return nk::ui::isFlippedContainer(view); }

}  // namespace

QNDismissAlertView::QNDismissAlertView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    // These steps run here because virtual calls made during the base's construction do not reach
    // this class's overrides. No control view is set yet, so installNotification has no effect
    // until setControlView.
    QNDismissAlertView::initVariable();
    QNDismissAlertView::installAllSubviews();
    raise();
    QNDismissAlertView::installNotification();
}

QNDismissAlertView::~QNDismissAlertView() { QNDismissAlertView::uninstallNotification(); }

void QNDismissAlertView::initVariable() {
    QNBaseView::initVariable();
    setXRadius(6);
    setYRadius(6);
    isTopMode = false;
    topSpace = 0;
    verticalAt = 0.5;
    m_text = QLatin1String("");
    setRectFill(QColor(92, 139, 237, 239));
}

void QNDismissAlertView::installAllSubviews() {
    // Keeps a repeated call from adding a second label and button.
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_textLabel = new QNBaseLabel(QRectF(QPointF(0, 0), bounds().size()), this);
    m_textLabel->setText(m_text);
    m_textLabel->setTextColor(QColor(237, 237, 237, 239));
    m_textLabel->setTextAlignment(2);
    QFont bold = NSContorlUtility::systemFont(13);
    bold.setBold(true);
    m_textLabel->setFont(bold);
    m_closeButton = new QNBaseButton(QRectF(0, 0, 24, 24), this);
    const auto image = MyCommonView::imageWithName(QString::fromUtf8("SettingPanel-icon-提示框-叉子-正常2@2x"));
    m_closeButton->setAllImages(image);
    m_closeButton->setImagePosition(QNBaseButton::NSImageOnly);
    m_closeButton->setTarget(this, [this](QNBaseButton* b) { closeButtonDidPress(b); });
    layoutAllSubviews();
}

void QNDismissAlertView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    // A layout may be asked for before the subviews exist. The label is created before the button,
    // so testing the button covers both.
    if (!m_closeButton) return;
    const QRectF b = bounds();
    // The button stays 8 from the right edge and is centred vertically: at (140, 4) in a 172 x 32
    // box.
    m_closeButton->setFrame(QRectF(b.width() - 32, (b.height() - 24) / 2, 24, 24));
    m_closeButton->update();
    m_textLabel->setFrame(QRectF(10, b.y(), b.width() - 34, b.height()));
}

void QNDismissAlertView::installNotification() {
    if (m_controlView) m_controlView->installEventFilter(this);
}

void QNDismissAlertView::uninstallNotification() {
    if (m_controlView) m_controlView->removeEventFilter(this);
}

bool QNDismissAlertView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && m_controlView && watched == m_controlView.data())
        layoutMyViewByParentViewDidChangeSize();
    // The resize is not consumed here; the base filter decides what is returned.
    return QNBaseView::eventFilter(watched, event);
}

void QNDismissAlertView::setControlView(QWidget* view) {
    // The filter must come off the old view while m_controlView still names it, or that view would
    // go on sending its events here. A null view just detaches.
    uninstallNotification();
    m_controlView = view;
    installNotification();
}

void QNDismissAlertView::setText(const QString& text) {
    m_text = text;
    if (m_textLabel) m_textLabel->setText(text);
}

void QNDismissAlertView::setTextFont(const QFont* font) {
    // A null font keeps the current one.
    if (font && m_textLabel) m_textLabel->setFont(*font);
}

void QNDismissAlertView::setTextColor(const QColor& color) {
    if (m_textLabel) m_textLabel->setTextColor(color);
}

void QNDismissAlertView::layoutMyViewByParentViewDidChangeSize() {
    if (!m_controlView) return;
    const QRectF f = frame();
    const QSizeF b = m_controlView->size();
    const bool flipped = flippedView(m_controlView);
    const double x = (b.width() - f.width()) / 2;
    // The fraction applies to the free height: a 32-high toast in a 300-high view at 0.5 gets y =
    // 134. Top mode replaces this value, and bottom mode comes last, so it wins if both are set.
    double y = (b.height() - f.height()) * verticalAt;
    if (isTopMode) y = flipped ? topSpace : b.height() - f.height() - topSpace;
    if (isBottomMode) y = flipped ? b.height() - f.height() - topSpace : topSpace;
    setFrame(QRectF(x, y, f.width(), f.height()));
}

void QNDismissAlertView::fadeTo(double seconds) {
    QPointer<QNDismissAlertView> self(this);
    QNMessageClock::current().animate(
        seconds, [self]() { QNCoreAnimation::animateAlpha(self, 0.0); },
        [self]() {
            // Removal waits another 1.5 s after the fade completes, so a close by the button takes
            // about 1.8 s in all. The weak pointer covers a toast deleted meanwhile.
            if (self) QNMessageClock::current().after(self, 1.5, [self]() { if (self) self->remove(); });
        });
}

void QNDismissAlertView::fadeOutAway() {
    m_isCallFadeOut = true;
    // Disabled so that a click during the fade cannot start a second one.
    m_closeButton->setEnabled(false);
    fadeTo(1.5);
}

void QNDismissAlertView::closeButtonDidPress(QObject*) {
    m_closeButton->setEnabled(false);
    // Cancels the timed fade-out, which would otherwise start a second fade; an id of 0 means none
    // is pending.
    if (m_pendingFadeOut) QNMessageClock::current().cancel(m_pendingFadeOut);
    m_pendingFadeOut = 0;
    fadeTo(0.3);
}

void QNDismissAlertView::remove() {
    // Once detached, a repeated call stops here. Detaching ends the parent's ownership, so the
    // toast has to delete itself.
    if (!parentWidget()) return;
    hide();
    setParent(nullptr);
    deleteLater();
}
