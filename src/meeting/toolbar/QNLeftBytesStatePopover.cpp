/*
 * Shows the network's send and receive rates in a small view and presents that view in a bubble
 * beside an anchor widget. Notifications drive both: rate reports fill the labels, hover notices
 * with the matching tag open and close the bubble, and changes of the anchor's window close it.
 * resetPositionView has to supply the anchor before anything can appear. The rate view is created
 * once and outlives each bubble, so dropPopoverController must take it out before the bubble is
 * deleted.
 */
#include "meeting/toolbar/QNLeftBytesStatePopover.h"

#include "dispatch/QNNotificationNames.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNCoreViewController.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNImageSource.h"
#include "ui/QNMessageClock.h"
#include "ui/QNPopoverWindow.h"
#include "util/NSContorlUtility.h"
#include "util/QNNetworkReachability.h"
#include "util/ValueConversions.h"

namespace {

constexpr double kIconSize = 26;
constexpr double kLabelWidth = 72;
constexpr double kLabelHeight = 22;
// Hover notices with another tag are ignored by the view and the popover alike.
constexpr quint32 kNetStateTag = 9;

// The tag of a hover notice of the toolbar (0 without an object).
qint64 hoverTag(const nk::Notification& n) {
    return n.object ? longLongValue(n.object->value(QStringLiteral("itemTag"))) : 0;
}

}  // namespace

// ---- the rate view ----

QNLeftBytesStateView::QNLeftBytesStateView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    setIsMouseEnabled(false);
    // Set before hideBytesStateView at the end of the constructor, because fade reads it: while it
    // is true the view starts by fading out.
    m_canHideLabelState = true;
    m_isShowLineBytesMode = false;
    QNLeftBytesStateView::initVariable();
    QNLeftBytesStateView::installAllSubviews();
    QNLeftBytesStateView::installNotification();
    hideBytesStateView();
}

// The observers capture a bare `this`, so they have to be removed before the object goes.
QNLeftBytesStateView::~QNLeftBytesStateView() { QNLeftBytesStateView::uninstallNotification(); }

void QNLeftBytesStateView::initVariable() {
    QNView::initVariable();
    m_leftSpaceX = 8;
}

QNBaseButton* QNLeftBytesStateView::iconWithTitle(const QString& title, int cell) {
    auto* icon = new QNBaseButton(QRectF(0, 0, kIconSize, kIconSize), this);
    icon->setTitle(title);
    // If the sheet cannot be had, the button simply stays without pictures. Cell 0 is used for
    // sending and cell 1 for receiving, and the same picture serves the disabled state.
    if (const QNImageSourcePtr sheet =
            QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("iconNetState"), QStringLiteral("png"))) {
        const QNImageDataPtr image = sheet->imageDataWithIndex(cell);
        icon->setImageNormal(image);
        icon->setImageDisable(image);
    }
    // Placed once the pictures are there: the picture alone, no title.
    icon->setImagePosition(1);
    return icon;
}

QNBaseLabel* QNLeftBytesStateView::rateLabel() {
    auto* label = new QNBaseLabel(QRectF(0, 0, kLabelWidth, kLabelHeight), this);
    label->setNumberOfLines(1);
    label->setTextAlignment(0);
    label->setTextColor(QColor::fromRgbF(0.4f, 0.4f, 0.4f, 1.0f));
    label->setFont(NSContorlUtility::systemFont(12));
    label->setText(rateText(0));
    return label;
}

void QNLeftBytesStateView::installAllSubviews() {
    // Keeps a repeated call from creating a second set of icons and labels on top of the first.
    if (isInit()) return;
    QNView::installAllSubviews();
    m_bytesSendState = iconWithTitle(QStringLiteral("bytesSend"), 0);
    m_bytesSendLabel = rateLabel();
    m_bytesRecvState = iconWithTitle(QStringLiteral("bytesRecv"), 1);
    m_bytesRecvLabel = rateLabel();
    layoutAllSubviews();
}

void QNLeftBytesStateView::setIsShowLineBytesMode(bool on) {
    m_isShowLineBytesMode = on;
    layoutAllSubviews();
}

void QNLeftBytesStateView::setLeftSpaceX(double x) {
    m_leftSpaceX = x;
    layoutAllSubviews();
}

void QNLeftBytesStateView::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    // The receive label is the last of the four children to be created, so once it exists the
    // others do too. A layout pass that comes earlier ends here.
    if (!m_bytesRecvLabel) return;
    const QRectF b = bounds();
    const double x = b.x() + m_leftSpaceX;
    // One line, each piece centred on its own height. In bounds of 240 by 38 with a left space of
    // 20, the icons sit at x 20 and 118, y 6, and the labels at x 46 and 144, y 8.
    if (m_isShowLineBytesMode) {
        const auto centred = [&b](double height) { return b.y() + b.height() / 2 - height / 2; };
        m_bytesSendState->setFrame(QRectF(x, centred(kIconSize), kIconSize, kIconSize));
        m_bytesSendLabel->setFrame(QRectF(x + kIconSize, centred(kLabelHeight), kLabelWidth, kLabelHeight));
        const double recv = x + kIconSize + kLabelWidth;
        m_bytesRecvState->setFrame(QRectF(recv, centred(kIconSize), kIconSize, kIconSize));
        m_bytesRecvLabel->setFrame(QRectF(recv + kIconSize, centred(kLabelHeight), kLabelWidth, kLabelHeight));
        return;
    }
    // Stacked: sending at the bottom, receiving at the top. The offset of 2 centres a label 22
    // high on an icon 26 high; the two icons need a height of 52 to stay clear of each other.
    m_bytesSendState->setFrame(QRectF(x, b.y() + b.height() - kIconSize, kIconSize, kIconSize));
    m_bytesSendLabel->setFrame(QRectF(x + kIconSize, b.y() + b.height() - kLabelHeight - 2, kLabelWidth, kLabelHeight));
    m_bytesRecvState->setFrame(QRectF(x, b.y(), kIconSize, kIconSize));
    m_bytesRecvLabel->setFrame(QRectF(x + kIconSize, b.y() + 2, kLabelWidth, kLabelHeight));
}

// Divides by 1024 and keeps two decimals: 1536 reads "1.50Kbps" and 0 reads "0.00Kbps".
QString QNLeftBytesStateView::rateText(quint32 bytesPerSecond) {
    return QString::asprintf("%.2fKbps", double(bytesPerSecond) / 1024.0);
}

void QNLeftBytesStateView::bytesSend(quint32 send, quint32 receive) {
    m_bytesSendLabel->setText(rateText(send));
    m_bytesSendLabel->update();
    m_bytesRecvLabel->setText(rateText(receive));
    m_bytesRecvLabel->update();
}

void QNLeftBytesStateView::showBytesStateView() { fade(true); }

void QNLeftBytesStateView::hideBytesStateView() { fade(false); }

void QNLeftBytesStateView::fade(bool in) {
    // With hiding switched off, a request to hide also ends with the view opaque and shown. The
    // popover's view runs this way, so the hover notices it observes itself cannot fade it inside
    // the bubble.
    if (!m_canHideLabelState) {
        setAlphaValue(1.0);
        show();
        return;
    }
    // The clock may run these steps after the view is deleted, hence the weak pointer. Visibility
    // changes only in the completion, since hiding at the start would cut the fade-out short.
    QPointer<QNLeftBytesStateView> self(this);
    QNMessageClock::current().animate(
        in ? 0.4 : 0.6, [self, in] { if (self) QNCoreAnimation::animateAlpha(self, in ? 1.0 : 0.0); },
        [self, in] {
            if (self) self->setVisible(in);
        });
}

void QNLeftBytesStateView::installNotification() {
    // All registrations use the address of m_observer as their key, and the single removal in
    // uninstallNotification relies on that.
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(MeetingNotificationName::applicationReachabilityDidChanged), &m_observer,
                       [this](const nk::Notification&) { bytesSend(0, 0); });
    center.addObserver(QString::fromLatin1(QNNotificationName::bytesSendBytesRecv), &m_observer,
                       [this](const nk::Notification& n) {
                           // A report that arrives while the server is out of reach would bring
                           // rates back after the reachability change had set them to zero, so it
                           // is shown as zero too.
                           if (!QNNetworkReachability::sharedInstance()->isServerReach()) return bytesSend(0, 0);
                           // A notice without an object is read as an empty map. A rate beyond 32
                           // bits wraps: 4294968320 is cut to 1024 and shown as "1.00Kbps".
                           const QVariantMap o = n.object.value_or(QVariantMap());
                           // The low 32 bits of what the report says.
                           bytesSend(quint32(longLongValue(o.value(QStringLiteral("bpsSend")))),
                                     quint32(longLongValue(o.value(QStringLiteral("bpsRecv")))));
                       });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseEntered), &m_observer,
                       [this](const nk::Notification& n) {
                           if (hoverTag(n) == kNetStateTag) showBytesStateView();
                       });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseExited), &m_observer,
                       [this](const nk::Notification& n) {
                           if (hoverTag(n) == kNetStateTag) hideBytesStateView();
                       });
}

void QNLeftBytesStateView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }

// ---- the popover ----

QNLeftBytesStatePopover::QNLeftBytesStatePopover() {
    // The view has to exist before the observers do, because their handlers present it.
    installBytesStatePopover();
    installNotification();
}

QNLeftBytesStatePopover::~QNLeftBytesStatePopover() {
    nk::log::write(QStringLiteral("QNLeftBytesStatePopover is dealloc"));
    // The order matters: with the observers gone no notice can open another bubble, dropping the
    // bubble then hands the rate view back without a parent, and only after that is the view
    // deleted here.
    uninstallNotification();
    dropPopoverController();
    delete m_leftBytesState.data();
}

void QNLeftBytesStatePopover::installBytesStatePopover() {
    // The size equals the content size set in getPopoverController; change the two together.
    auto* view = new QNLeftBytesStateView(QRectF(0, 0, 240, 38));
    view->setLeftSpaceX(20);
    view->setCanHideLabelState(false);
    view->setIsShowLineBytesMode(true);
    m_leftBytesState = view;
    m_viewController = std::make_unique<QNCoreViewController>(view);
}

void QNLeftBytesStatePopover::resetPositionView(QWidget* view) {
    m_positionView = view;
    // An open bubble still points at the old anchor, so it is closed; the new one counts from the
    // next opening. popoverDidClose is left in place here, and the clean-up comes through it.
    if (isPopoverVisible()) m_popoverController->closePopover();
}

bool QNLeftBytesStatePopover::isPopoverVisible() const {
    return m_popoverController && m_popoverController->isPopoverVisible();
}

// Makes a new window at each call in spite of its name; showPopover calls it only when none is
// held and stores the result.
QNPopoverWindow* QNLeftBytesStatePopover::getPopoverController() {
    auto* popover = new QNPopoverWindow(m_leftBytesState.data());
    popover->setContentSize(QSize(240, 38));
    popover->borderWidth = 1.0;
    popover->backgroundColor = QColor(247, 249, 118, 199);
    popover->borderColor = QColor(212, 215, 76, 199);
    popover->animates = true;
    popover->closesWhenPopoverResignsKey = true;
    popover->closesWhenApplicationBecomesInactive = true;
    popover->arrowSize = QSize(15, 12);
    // The bubble neither takes the focus nor receives mouse events, so it stays out of the
    // hovering that opens and closes it.
    popover->takesFocus = false;
    popover->setAttribute(Qt::WA_TransparentForMouseEvents);
    return popover;
}

void QNLeftBytesStatePopover::normalPopover() {
    if (!isPopoverVisible()) showPopover();
}

void QNLeftBytesStatePopover::showPopover() {
    // Comes before the anchor test, so a call without an anchor leaves a window prepared but not
    // shown, and the next call uses it.
    if (!m_popoverController) m_popoverController = getPopoverController();
    if (!m_positionView || m_popoverController->isPopoverVisible()) return;
    QPointer<QNLeftBytesStatePopover> self(this);
    QNPopoverWindow* popover = m_popoverController;
    popover->popoverShouldClose = [] { return true; };
    popover->popoverWillShow = [self] {
        if (!self || !self->m_leftBytesState) return;
        self->m_leftBytesState->update();
        self->m_leftBytesState->bytesSendLabel()->update();
        self->m_leftBytesState->bytesRecvLabel()->update();
    };
    // Runs when the window closes by itself, such as on losing key status. The captured pointer is
    // only compared, so a late close of an earlier window cannot drop its successor.
    popover->popoverDidClose = [self, popover] {
        if (self && self->m_popoverController == popover) self->dropPopoverController();
    };
    popover->presentPopoverFromRect(m_positionView->rect(), m_positionView, QNPopoverWindow::Right, true);
}

void QNLeftBytesStatePopover::closePopover() {
    if (!isPopoverVisible()) return;
    // Cleared first, so that closing does not clean up through the callback as well; the explicit
    // call below does it once.
    m_popoverController->popoverDidClose = nullptr;
    m_popoverController->closePopover();
    dropPopoverController();
}

void QNLeftBytesStatePopover::togglePopover() {
    if (isPopoverVisible()) closePopover();
    else showPopover();
}

void QNLeftBytesStatePopover::dropPopoverController() {
    QNPopoverWindow* popover = m_popoverController.data();
    // Forgotten before anything else, so a call that comes back in during the clean-up finds no
    // bubble and returns.
    m_popoverController = nullptr;
    if (!popover) return;
    popover->popoverWillShow = nullptr;
    popover->popoverDidClose = nullptr;
    popover->popoverShouldClose = nullptr;
    // The rate view stays with this object for the next opening.
    if (m_leftBytesState && m_leftBytesState->parentWidget() == popover) {
        // A parent deletes its child widgets, so the view must be taken out before the bubble
        // goes. It is hidden first because a widget without a parent is a window of its own.
        m_leftBytesState->hide();
        m_leftBytesState->setParent(nullptr);
    }
    // This can run inside the window's own close callback, so the deletion has to wait for the
    // event loop.
    popover->deleteLater();
}

void QNLeftBytesStatePopover::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseEntered), &m_observer,
                       [this](const nk::Notification& n) {
                           if (hoverTag(n) == kNetStateTag) normalPopover();
                       });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::toolBarNetStateIsMouseExited), &m_observer,
                       [this](const nk::Notification& n) {
                           if (hoverTag(n) == kNetStateTag) closePopover();
                       });
    // The main window's changes close the bubble of its own window; going
    // to the Dock and back do not.
    for (const char* name : {MeetingNotificationName::windowWillMove, MeetingNotificationName::windowWillResize,
                             MeetingNotificationName::windowWillUseStandardFrame,
                             MeetingNotificationName::viewWillEnterFullScreen,
                             MeetingNotificationName::viewWillExitFullScreen,
                             MeetingNotificationName::windowWillEnterFullScreen,
                             MeetingNotificationName::windowWillExitFullScreen})
        center.addObserver(QString::fromLatin1(name), &m_observer, [this](const nk::Notification& n) {
            // These notices may concern another window, so the bubble closes only when the
            // notice's "meetingView" lies in the same top-level window as the anchor. A missing
            // anchor, a missing object or a value that is not a widget leaves it open.
            QWidget* anchorWindow = m_positionView ? m_positionView->window() : nullptr;
            if (!anchorWindow || !n.object) return;
            auto* view = qobject_cast<QWidget*>(n.object->value(QStringLiteral("meetingView")).value<QObject*>());
            if (view && view->window() == anchorWindow) closePopoverIfNeeded();
        });
}

void QNLeftBytesStatePopover::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(&m_observer); }
