/*
 * Builds the layers of one participant's tile, keeps them laid out, and turns pointer, key and
 * notification events into label updates, button fades and posted notifications. m_userID steers
 * nearly everything: 0 is an empty tile, for which engine requests, hover buttons and label
 * updates from notifications are held back. The constructor builds the children first and
 * subscribes afterwards, because the notification handlers use them. Hover events, hiding and
 * showing, window moves and the cursor-control notifications all end in the same fade code. One
 * pointer to the tile entered last is shared by all tiles.
 */
#include "meeting/video/QNVideoItemView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoWaveValueView.h"
#include "meeting/video/QNVideoWindowState.h"
#include "platform/NotificationCenter.h"
#include "records/QNUserSession.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNAlertTextHelper.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNCoreAnimation.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNMessageClock.h"
#include "ui/QNPointerFollow.h"
#include "ui/QNStateButton.h"
#include "util/NSContorlUtility.h"
#include "util/QNColorConfig.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/QNScaleUtility.h"
#include "util/ValueConversions.h"

#include <QCursor>
#include <QKeyEvent>
#include <cmath>

namespace {

// Gap used inside the label bar; the hover buttons keep kButtonMargin to the tile's edges and
// kButtonGap between each other.
constexpr double kSpace = 4.0;
constexpr double kBarHeight = 22.0;
constexpr double kButtonHeight = 30.0;
constexpr double kButtonMargin = 10.0;
constexpr double kButtonGap = 6.0;
// A hover button's last fade: its number, and whether it fades in.
constexpr char kFadeKey[] = "nkFade";
constexpr char kFadeInKey[] = "nkFadeIn";

// The tile entered last. As a QPointer it becomes null when that tile is destroyed, and as a
// function-local static it is built at first use rather than at program start.
QPointer<QNVideoItemView>& enteredTile() {
    static QPointer<QNVideoItemView> tile;
    return tile;
}

// Replacement for the pointer check in hitMouseInView. An empty function, which is the initial
// state, means that the real pointer position is used.
std::function<bool(const QNVideoItemView*)>& pointerTest() {
    static std::function<bool(const QNVideoItemView*)> test;
    return test;
}

QFont labelFont(double size, bool bold = false) {
    QFont font = NSContorlUtility::systemFont(size);
    font.setBold(bold);
    return font;
}

// Used both to measure the titles in hoverButtonSize and to draw them; with two different fonts
// the titles might no longer fit their buttons.
QFont buttonFont() { return NSContorlUtility::systemFont(13); }

// Common gate of displayVideo, undisplayVideo and resetWaveValue. A user id of 0 in the center
// counts as not being in a meeting. A request that fails the gate is dropped, not kept for later.
bool inMeetingAndReachable() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return center->myUserID() != 0 && center->isMeetingReach();
}

}  // namespace

QNVideoItemView::QNVideoItemView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    m_userID = 0;
    m_isFullScreen = false;
    m_fontSize = 12;
    m_fontColor = QColor(255, 255, 255);
    // Must be set before installAllSubviews, which fills the label bar with it. The fractions are
    // 93/255 grey at 159/255 opacity.
    m_backColor = QColor::fromRgbF(0.36470588f, 0.36470588f, 0.36470588f, 0.62352941f);
    m_fontLabel = labelFont(12);
    setFocusPolicy(Qt::ClickFocus);
    // Inside a constructor this call reaches this class's installAllSubviews, not a subclass's
    // override. It comes before installNotificationCenter because the handlers registered there
    // write to the labels and fade the buttons created here.
    installAllSubviews();
    installNotificationCenter();
    // The buttons follow the pointer itself, not Qt's enter and leave alone.
    QNPointerFollow::instance().follow(this);
}

// The observers capture a bare this, so they are removed before anything else is torn down. The
// shared pointer is cleared here too, so that mouserEnterCell does not hand out this tile while
// the base destructors run.
QNVideoItemView::~QNVideoItemView() {
    uninstallNotificationCenter();
    if (enteredTile() == this) enteredTile() = nullptr;
}

QNMeetingManager* QNVideoItemView::broadcastManager() { return QNMeetingCenter::sharedInstance()->broadcastManager(); }

// Builds the layers once; a later call returns at the isInit check. Siblings stack in creation
// order: inside m_videoSuper the picture lies lowest, then the grey panel, the label bar and the
// flashlight. m_hoverSuper is a sibling created after m_videoSuper, so the buttons lie above all
// of these. The children are held as plain pointers, since their Qt parents delete them along with
// the tile.
void QNVideoItemView::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    const QRectF b = bounds();

    m_videoSuper = new QNBaseView(b, this);
    m_videoSuper->setXRadius(0);
    m_videoSuper->setYRadius(0);
    m_videoSuper->setIsDrawFill(true);
    m_videoSuper->setRectFill(QColor(5, 5, 5));
    m_videoSuper->setIsMouseEnabled(false);

    m_videoView = new QNShowVideoView(b, m_videoSuper);

    // Both the source and its first cell may be missing; the image then stays null and the rest of
    // the tile is built as usual.
    const QNImageSourcePtr cameraOff =
        QNImageDataFactory::sharedInstance()->imageSourceWithName(QStringLiteral("picCameraNoneL"), QStringLiteral("png"));
    if (cameraOff)
        if (QNImageDataPtr cell = cameraOff->imageDataWithIndex(0)) m_emptyView.image = cell->imageData;
    m_emptyView.frame = b;

    m_backgroundView = new QNBaseView(b, m_videoSuper);
    m_backgroundView->setXRadius(0);
    m_backgroundView->setYRadius(0);
    m_backgroundView->setIsDrawFill(true);
    m_backgroundView->setRectFill(QColor(85, 85, 85));
    m_backgroundView->setIsMouseEnabled(false);
    // Holds the number that the grid layout of QNVideoRegionView writes, which is the tile's index
    // plus one.
    m_backgroundLabel = new QNBaseLabel(b, m_backgroundView);
    m_backgroundLabel->setFont(labelFont(72, true));
    m_backgroundLabel->setTextColor(QColor(172, 172, 172));
    m_backgroundLabel->setTextAlignment(2);
    m_backgroundLabel->setIsMouseEnabled(false);

    m_labelSuper = new QNBaseView(QRectF(0, 0, b.width(), kBarHeight), m_videoSuper);
    m_labelSuper->setXRadius(0);
    m_labelSuper->setYRadius(0);
    // The bar is a plain rectangle of the back colour.
    m_labelSuper->setIsDrawFill(true);
    m_labelSuper->setRectFill(m_backColor);
    m_labelSuper->setIsMouseEnabled(false);
    m_videoLabel = new QNBaseLabel(QRectF(0, 0, b.width(), kBarHeight), m_labelSuper);
    m_videoRoleLabel = new QNBaseLabel(QRectF(0, 0, b.width(), kBarHeight), m_labelSuper);
    // Name and role are separate labels, so a long name can be shortened while the role keeps its
    // width; resetVideoLabelFrame divides the bar between them.
    for (QNBaseLabel* label : {m_videoLabel, m_videoRoleLabel}) {
        label->setTextColor(Qt::white);
        label->setFont(labelFont(11));
        label->setNumberOfLines(1);
        label->setIsMouseEnabled(false);
    }
    // Placeholders until resetVideoLabel writes the participant's name and role.
    m_videoLabel->setText(QStringLiteral("Title "));
    m_videoRoleLabel->setText(QStringLiteral("(test)"));
    m_recordLabel = new QNBaseView(QRectF(0, 0, 16, kBarHeight), m_labelSuper);
    if (const QNImageSourcePtr record = QNImageDataFactory::sharedInstance()->imageSourceWithName(
            QStringLiteral("iconVideoRecode"), QStringLiteral("png")))
        m_recordLabel->setImageNormal(record->imageDataWithIndex(0));
    m_recordLabel->setIsMouseEnabled(false);
    m_waveLabel = new QNVideoWaveValueView(QRectF(0, 0, 36, kBarHeight), m_labelSuper);
    m_waveLabel->resetUserWaveValue(0);
    // The bar and the record icon start hidden. Layout sets their frames but leaves their
    // visibility alone, so showing them is a separate step.
    m_labelSuper->setHidden(true);
    m_recordLabel->setHidden(true);

    m_hoverSuper = new QNView(b, this);
    // Created after the hover layer but parented to m_videoSuper, so it still lies under the hover
    // buttons.
    m_flashlightView = new MyFlashLightView(b, m_videoSuper);
    m_flashlightView->setXInsetValue(1.5);
    m_flashlightView->setYInsetValue(1.5);
    m_flashlightView->setStrokeLightWidth(1.5);
    m_flashlightView->setLightMaxCount(9);
    m_flashlightView->setHidden(true);

    m_closeVideoButton = hoverButtonWithTag(kCloseButtonTag, QStringLiteral("关闭"));
    m_fullScreenButton = hoverButtonWithTag(kFullScreenButtonTag, QStringLiteral("全屏"));
    m_closeVideoButton->setParent(m_hoverSuper);
    m_fullScreenButton->setParent(m_hoverSuper);
    m_closeVideoButton->setHidden(true);
    m_fullScreenButton->setHidden(true);
    // Qt moves a widget to (0, 0) when it gets a new parent, so each button is put back at its own
    // frame after the change.
    m_closeVideoButton->reapplyFrame();
    m_fullScreenButton->reapplyFrame();

    // The hover layer covers the whole tile and names it as next responder, so that presses beside
    // the buttons can reach mouseDown.
    m_hoverSuper->setIsCallNextResponder(true);
    m_hoverSuper->setCallNextResponder(this);
    layoutAllSubviews();
}

// The width is the text plus 8, but at least 40: a title measuring 26 gives 40, one measuring 50
// gives 58. The height is fixed, whatever the text measures.
QSizeF QNVideoItemView::hoverButtonSize(const QString& title) {
    const QSizeF text = QNAlertTextHelper::textSizeWithAttrFont(buttonFont(), title);
    return QSizeF(std::max(text.width() + 8, 40.0), kButtonHeight);
}

// Creates a hover button at the right of the tile, vertically centred. That place is temporary, as
// layoutHoverButtonSubviews sets the final one. The tag is what the press handler uses to tell the
// two buttons apart.
QNStateButton* QNVideoItemView::hoverButtonWithTag(qint64 tag, const QString& title) {
    const QSizeF size = hoverButtonSize(title);
    const QRectF b = bounds();
    auto* button = new QNStateButton(
        QRectF(b.width() - size.width() - kButtonMargin, (b.height() - kButtonHeight) / 2, size.width(), size.height()),
        this);
    button->setXRadius(2);
    button->setYRadius(2);
    button->setTag(tag);
    button->setTitle(title);
    button->setBaseTitle(title);
    button->setFont(buttonFont());
    button->setFontColor(QColor(254, 254, 254));
    button->setImagePosition(0);
    button->setIsDrawFill(true);
    button->setIsDrawStroke(true);
    // RGB 3, 100, 189. It fills the button under the pointer, while the resting fill is the same
    // colour scaled by 0.85.
    const QColor base = QColor::fromRgbF(0.01176471f, 0.39215686f, 0.74117647f);
    button->setRectFill(QNColorConfig::colorToNSColor(QNColorConfig::getScaleColor(QNColorConfig::colorFromNSColor(base), 0.85f)));
    button->setOverFill(base);
    button->setDownFill(QColor(17, 87, 152));
    // The press callback holds the tile weakly, so a press delivered after the tile is gone does
    // nothing.
    QPointer<QNVideoItemView> self(this);
    button->setTarget(this, [self](QNBaseButton* sender) {
        if (self) self->videoItemViewHoverButtonDidPressed(static_cast<QNStateButton*>(sender));
    });
    return button;
}

// Derives the children's frames from the tile's bounds and the last video size. Until
// installAllSubviews has run the child pointers are null, hence the early return.
void QNVideoItemView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    if (!m_videoSuper) return;
    const QRectF b = bounds();
    m_flashlightView->setFrame(b);
    m_videoSuper->setFrame(b);
    m_hoverSuper->setFrame(b);
    const QRectF a = b;
    m_emptyView.frame = a;
    m_backgroundView->setFrame(a);
    m_backgroundLabel->setFrame(a);
    layoutLabelSubviews();
    // With no known picture size, or one with a zero side, the view takes the whole tile and no
    // scale is computed from a zero.
    if (m_videoSize.width() == 0 || m_videoSize.height() == 0) {
        m_videoView->setFrame(a);
    } else {
        const float k = QNScaleUtility::NSScaleOfSize(m_videoSize, a.size());
        // Adding 0.5 and flooring rounds to whole pixels. If the scale comes out as 0.5, a 641 x
        // 480 picture becomes 321 x 240; centred in a 400 x 240 tile it starts at x = 200 - 160.5
        // = 39.5 and y = 0.
        const double w = std::floor(m_videoSize.width() * k + 0.5);
        const double h = std::floor(m_videoSize.height() * k + 0.5);
        m_videoView->setFrame(QRectF(a.x() + a.width() * 0.5 - w * 0.5, a.y() + a.height() * 0.5 - h * 0.5, w, h));
    }
    layoutHoverButtonSubviews();
}

// Places the bar's parts starting from the right. In a tile 200 wide the record icon runs from 180
// to 196 and the meter from 152 to 192, and name and role share 4 to 148.
void QNVideoItemView::layoutLabelSubviews() {
    if (!m_labelSuper) return;
    const QRectF a = bounds();
    m_labelSuper->setFrame(QRectF(0, 0, a.width(), kBarHeight));
    const QRectF record(a.width() - 16 - kSpace, 0, 16, kBarHeight);
    m_recordLabel->setFrame(record);
    const double meterWidth = kSpace + 20 + 16;
    const QRectF meter(record.x() + record.width() - meterWidth - kSpace, 0, meterWidth, kBarHeight);
    m_waveLabel->setFrame(meter);
    resetVideoLabelFrame(QRectF(kSpace, 0, meter.x() - kSpace - kSpace, kBarHeight));
}

// Puts the role directly after the name, each 2 wider than its measured text. If the two do not
// fit, the name alone gives way: with 144 available, a name of 122 and a role of 42, the name
// shrinks to 102 and the role moves up to its new end. A role wider than the whole space leaves
// the name a width of 0, not a negative one.
void QNVideoItemView::resetVideoLabelFrame(const QRectF& f) {
    const double nw = NSContorlUtility::sizeForText(m_videoLabel->text(), m_videoLabel->font()).width();
    const double rw = NSContorlUtility::sizeForText(m_videoRoleLabel->text(), m_videoRoleLabel->font()).width();
    QRectF name(f.x(), f.y(), nw + 2, f.height());
    QRectF role(name.x() + name.width(), f.y(), rw + 2, f.height());
    if (name.width() + role.width() > f.width()) {
        name.setWidth(std::max(f.width() - role.width(), 0.0));
        role.moveLeft(name.x() + name.width());
    }
    m_videoLabel->setFrame(name);
    m_videoRoleLabel->setFrame(role);
}

// Puts the close button at the right and full screen to its left, or full screen at the right when
// closing is not allowed. With buttons 40 wide in a tile 300 wide, close starts at 250 and full
// screen at 204, or at 250 when alone. Buttons that may not show are hidden here, but none is made
// visible.
void QNVideoItemView::layoutHoverButtonSubviews() {
    if (!m_closeVideoButton) return;
    const QRectF a = bounds();
    const QSizeF closeSize = hoverButtonSize(m_closeVideoButton->title());
    const QSizeF fullSize = hoverButtonSize(m_fullScreenButton->title());
    const QRectF close(a.x() + a.width() - closeSize.width() - kButtonMargin,
                       a.y() + a.height() - kButtonHeight - kButtonMargin, closeSize.width(), kButtonHeight);
    m_closeVideoButton->setFrame(close);
    QRectF full(0, close.y(), fullSize.width(), kButtonHeight);
    if (canShowCloseVideoButton()) {
        full.moveLeft(close.x() - fullSize.width() - kButtonGap);
    } else {
        // Hidden at once, without a fade, because the full-screen button is about to move onto
        // this spot.
        m_closeVideoButton->setHidden(true);
        full.moveLeft(a.x() + a.width() - fullSize.width() - kButtonMargin);
    }
    m_fullScreenButton->setFrame(full);
    if (!canShowFullScreenButton()) m_fullScreenButton->setHidden(true);
}

void QNVideoItemView::setVideoSize(const QSizeF& size) {
    if (size == m_videoSize) return;
    m_videoSize = size;
    layoutAllSubviews();
}

// ---- engine requests and participant ----

void QNVideoItemView::displayVideo() {
    if (m_userID == 0 || !inMeetingAndReachable()) return;
    // The manager may be null; the request is then dropped, like one that fails the gate.
    if (QNMeetingManager* manager = broadcastManager()) manager->displayVideo(m_userID);
}

void QNVideoItemView::undisplayVideo() {
    if (m_userID == 0 || !inMeetingAndReachable()) return;
    if (QNMeetingManager* manager = broadcastManager()) manager->undisplayVideo(m_userID);
}

void QNVideoItemView::resetUserID(qint64 userID) {
    if (userID == m_userID) return;
    // Must run before m_userID changes, because it stops the video of whoever m_userID names: on a
    // change from 7 to 9 it stops 7. Video for 9 is not requested here; displayVideo has to be
    // called for that.
    undisplayVideo();
    m_userID = userID;
    // Without these steps the old participant's last picture and level could stay on the tile
    // under the new name.
    m_videoView->cleanPixelBuffer();
    m_videoView->cleanFrameBuffer();
    resetWaveValue(0);
    resetVideoLabel();
}

// Empty when the center has no session for the id, or when the session has no user info yet.
QString QNVideoItemView::userNameByUserID(qint64 userID) {
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    if (!session || !session->userInfo()) return QString();
    return session->userInfo()->userName();
}

// The role is a set of bits and the first match wins: 0x1, then 0x2, then 0x10. A role of 0x3 on
// my own tile therefore gives "(主持人,我)". The Web label has no form of its own for me. Without user
// info the role counts as 0, so only the check for my own id can still give a label.
QString QNVideoItemView::roleNameByUserID(qint64 userID) {
    const auto session = QNMeetingCenter::sharedInstance()->getUserSessionByID(userID);
    if (!session) return QString();
    const qint64 role = session->userInfo() ? session->userInfo()->role() : 0;
    const bool me = userID == QNMeetingCenter::sharedInstance()->myUserID();
    if (role & 0x1) return me ? QStringLiteral("(主持人,我)") : QStringLiteral("(主持人)");
    if (role & 0x2) return me ? QStringLiteral("(主讲人,我)") : QStringLiteral("(主讲人)");
    if (role & 0x10) return QStringLiteral("(Web)");
    if (me) return QStringLiteral("(我)");
    return QString();
}

// Fetches name and role afresh from the center; the parameter is ignored. The bar is laid out
// again because the label widths depend on the text.
void QNVideoItemView::resetVideoLabel(const QString&) {
    m_videoLabel->setText(userNameByUserID(m_userID));
    m_videoRoleLabel->setText(roleNameByUserID(m_userID));
    layoutLabelSubviews();
}

// Outside a meeting, or while the server is unreachable, the meter gets 0 whatever level is
// passed.
void QNVideoItemView::resetWaveValue(qint64 value) {
    m_waveLabel->setWaveValue(inMeetingAndReachable() ? value : 0);
}

// ---- hover buttons ----

bool QNVideoItemView::canShowCloseVideoButton() const {
    // Whenever this holds, canShowFullScreenButton holds too, since both need a participant.
    // handleMouseEntered relies on that: it lays out both buttons in its full-screen branch only.
    return m_userID != 0 && QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer();
}

bool QNVideoItemView::canShowFullScreenButton() const { return m_userID != 0; }

// Starts a fade and changes the button's visibility only when it ends, after 0.1 s in or 0.3 s
// out. A button fading in therefore still counts as hidden, which mouseDown and isButtonShowing
// allow for.
void QNVideoItemView::fadeButton(QNStateButton* button, bool in) {
    if (!button) return;
    QPointer<QNStateButton> target(button);
    // The last fade started decides: an earlier one that ends after it (a
    // fade-out of 0.3 s begun just before a fade-in of 0.1 s) leaves the
    // button as the later one left it.
    const quint64 fade = button->property(kFadeKey).toULongLong() + 1;
    // An unset property reads as 0, so a button's first fade is number 1. The number is stored
    // before the animation starts, so that its closing step already finds it.
    button->setProperty(kFadeKey, fade);
    button->setProperty(kFadeInKey, in);
    // The fades run on the message clock, which tests drive by hand.
    QNMessageClock::current().animate(
        in ? 0.1 : 0.3, [target, in] { if (target) QNCoreAnimation::animateAlpha(target, in ? 1.0 : 0.0); },
        [target, in, fade] {
            if (target && target->property(kFadeKey).toULongLong() == fade) target->setHidden(!in);
        });
}

bool QNVideoItemView::isButtonShowing(const QNStateButton* button) {
    // Shown, or fading in (hidden until its fade ends).
    return button && (!button->isHidden() || button->property(kFadeInKey).toBool());
}

void QNVideoItemView::showCloseVideoButtonView() { fadeButton(m_closeVideoButton, true); }
void QNVideoItemView::showFullScreenButtonView() { fadeButton(m_fullScreenButton, true); }
void QNVideoItemView::hideCloseVideoButtonView() { fadeButton(m_closeVideoButton, false); }
void QNVideoItemView::hideFullScreenButtonView() { fadeButton(m_fullScreenButton, false); }

// True while the pointer is over the tile and some part of the tile is neither clipped nor
// covered. The position comes from the pointer follower in global coordinates, so no mouse event
// is needed; callers can ask after a show or a window move, when the pointer may be standing
// still.
bool QNVideoItemView::hitMouseInView() const {
    if (pointerTest()) return pointerTest()(this);
    if (!window() || isHidden() || !isVisible()) return false;
    return rect().contains(mapFromGlobal(QNPointerFollow::instance().pointerPosition())) && !visibleRegion().isEmpty();
}

QNVideoItemView* QNVideoItemView::mouserEnterCell() { return enteredTile().data(); }

void QNVideoItemView::setPointerTestForTests(std::function<bool(const QNVideoItemView*)> test) {
    pointerTest() = std::move(test);
}

void QNVideoItemView::closePopoverIfNeeded() {
    // No popover message is shown at a tile; the slot only drops its reference.
    m_popoverController = nullptr;
}

// Runs for a real enter event, but also when the tile appears or moves under a resting pointer and
// when a press hits a hidden button. A repeated call starts new fades that overrule the earlier
// ones.
void QNVideoItemView::handleMouseEntered() {
    QNPointerFollow::instance().noteInside(this, true);
    if (canShowFullScreenButton()) {
        // My role may have changed since the last layout, so the buttons' places and permissions
        // are worked out anew before anything fades in.
        layoutHoverButtonSubviews();
        showFullScreenButtonView();
    }
    if (canShowCloseVideoButton()) showCloseVideoButtonView();
    QNVideoItemView* other = enteredTile().data();
    if (other != this) {
        // A tile that missed its exit event loses its buttons here.
        if (other && !other->hitMouseInView()) {
            other->hideCloseVideoButtonView();
            other->hideFullScreenButtonView();
            enteredTile() = nullptr;
        }
        enteredTile() = this;
    }
}

// Fades out what is showing or fading in; a button already faded out gets no new fade. The shared
// pointer is left as it is, so mouserEnterCell still names this tile after the pointer has gone.
void QNVideoItemView::handleMouseExited() {
    if (isButtonShowing(m_closeVideoButton)) hideCloseVideoButtonView();
    if (isButtonShowing(m_fullScreenButton)) hideFullScreenButtonView();
}

void QNVideoItemView::mouseEntered(QEvent* e) {
    QNBaseView::mouseEntered(e);
    handleMouseEntered();
}

void QNVideoItemView::mouseExited(QEvent* e) {
    QNBaseView::mouseExited(e);
    handleMouseExited();
}

void QNVideoItemView::viewDidHide() {
    QNBaseView::viewDidHide();
    // Hiding ends the hover even if the pointer has not moved, so the follower is told here
    // instead of relying on a leave event.
    QNPointerFollow::instance().noteInside(this, false);
    // Null while the tile is still being built, when there is no button to fade.
    if (m_closeVideoButton) handleMouseExited();
}

void QNVideoItemView::viewDidUnhide() {
    QNBaseView::viewDidUnhide();
    // The tile may reappear under a pointer that stands still; the buttons then show without
    // waiting for it to move.
    if (m_closeVideoButton && hitMouseInView()) handleMouseEntered();
}

void QNVideoItemView::viewDidMoveToWindow() {
    QNBaseView::viewDidMoveToWindow();
    if (!m_closeVideoButton) return;
    // Without a window, or with the pointer elsewhere, buttons still showing from the former place
    // fade out.
    if (window() && hitMouseInView()) handleMouseEntered();
    else handleMouseExited();
}

// Each tile gets the notification, but only an occupied one under the pointer reacts. Buttons
// already showing are left alone, so that no new fade starts on them.
void QNVideoItemView::meetingViewShowCursorControls() {
    if (m_userID == 0 || !hitMouseInView()) return;
    if (canShowFullScreenButton() && !isButtonShowing(m_fullScreenButton)) showFullScreenButtonView();
    if (canShowCloseVideoButton() && !isButtonShowing(m_closeVideoButton)) showCloseVideoButtonView();
}

// There is no pointer check here: an occupied tile fades its buttons out even while the pointer
// rests on it.
void QNVideoItemView::meetingViewHideCursorControls() {
    if (m_userID != 0) handleMouseExited();
}

// Sorts presses into three cases: a double click on an occupied tile counts as full screen, a
// single press on the spot of a permitted but hidden button counts as that button's press, and the
// rest goes to the base class. Qt reports the second click of a double click as
// MouseButtonDblClick, so the event type stands in for a click count. A null event counts as one
// click.
void QNVideoItemView::mouseDown(QMouseEvent* e) {
    const int clicks = !e ? 1 : e->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    if (clicks >= 2 && m_userID != 0) {
        videoItemViewHoverButtonDidPressed(m_fullScreenButton);
        return;
    }
    // A press is the pointer's too: where a button faded with the resting
    // pointer (or not yet faded in), it is that button's press.
    if (e && clicks == 1 && m_userID != 0) {
        const QPoint at = mapFromGlobal(e->globalPosition().toPoint());
        for (QNStateButton* button : {m_closeVideoButton, m_fullScreenButton}) {
            const bool may = button == m_closeVideoButton ? canShowCloseVideoButton() : canShowFullScreenButton();
            // A visible button is skipped, as it receives its own presses; handling it here as
            // well could post the press twice.
            if (!button || !may || !button->isHidden()) continue;
            // The button is a child of m_hoverSuper, so its rectangle is mapped into the tile's
            // coordinates before the press is tested against it.
            if (!QRect(button->mapTo(this, QPoint(0, 0)), button->size()).contains(at)) continue;
            // Brings the buttons back first, as if the pointer had just entered, and then passes
            // on the press.
            handleMouseEntered();
            videoItemViewHoverButtonDidPressed(button);
            return;
        }
    }
    QNBaseView::mouseDown(e);
}

// ---- presses and keys ----

void QNVideoItemView::videoItemViewHoverButtonDidPressed(QNStateButton* sender) {
    if (!sender) return;
    const char* name = nullptr;
    QNStateButton* button = nullptr;
    // The tag selects the notification, and the tile's own button for that tag goes into it rather
    // than the sender as passed. An unknown tag posts nothing.
    if (sender->tag() == kCloseButtonTag && m_closeVideoButton) {
        name = MeetingNotificationName::videoItemCloseVideoButtonDidPress;
        button = m_closeVideoButton;
    } else if (sender->tag() == kFullScreenButtonTag && m_fullScreenButton) {
        name = MeetingNotificationName::videoItemFullScreenButtonDidPress;
        button = m_fullScreenButton;
    } else {
        return;
    }
    QPointer<QNVideoItemView> self(this);
    QPointer<QNStateButton> pressed(button);
    const QString notification = QString::fromLatin1(name);
    // Tile and button may be deleted before the closure runs, so both are held weakly and checked
    // again inside it. If the tile changes from user 7 to 9 in between, the notification names 9.
    QNDispatchThreadHelp::callInMainThread([self, pressed, notification] {
        if (!self || !pressed) return;
        // Under "itemView" travels the pressed button and under "videoItemView" the tile. Both ids
        // are sent as strings, so a receiver has to convert them back.
        QVariantMap object{{QStringLiteral("itemID"), QString::number(pressed->tag())},
                           {QStringLiteral("userID"), longLongString(self->userID())},
                           {QStringLiteral("itemView"), QVariant::fromValue<QObject*>(pressed.data())},
                           {QStringLiteral("videoItemView"), QVariant::fromValue<QObject*>(self.data())}};
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(notification, object);
    });
}

void QNVideoItemView::keyPressEvent(QKeyEvent* event) { keyDown(event); }

void QNVideoItemView::keyDown(QKeyEvent* e) {
    // The region above sees the key first and handles its own full screen.
    if (e) e->ignore();
    // The event stays ignored even when the tile acts on Escape, so Qt goes on to offer the key to
    // the parent widget. A null event ends here.
    if (!e || e->key() != Qt::Key_Escape) return;
    const QNVideoWindowState state = QNVideoWindowState::current(m_paneContext);
    // The tile answers only for fullScreenState 1, while QNVideoRegionView posts the same
    // notification for state 2. A receiver can tell the two apart by "multiMediaView", which is
    // the tile here and the region there.
    if (!state.fullScreenViewMode || state.fullScreenState != 1) return;
    QVariantMap object{{QStringLiteral("multiMediaView"), QVariant::fromValue<QObject*>(this)}};
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::exitFullScreenButtonDidPress), object);
}

// ---- notifications ----

void QNVideoItemView::installNotificationCenter() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // A notification without an object gives an empty map, so the handlers meet missing keys
    // rather than an absent map.
    auto object = [](const nk::Notification& n) { return n.object.value_or(QVariantMap()); };
    center.addObserver(QString::fromLatin1(CenterNotificationName::updateUserNameReceive), this,
                       [this, object](const nk::Notification& n) { receiveChangeUserName(object(n)); });
    // One handler serves both setting and cancelling the role, because the new and the old holder
    // are read under the same keys in both cases.
    auto lecturer = [this, object](const nk::Notification& n) {
        roomDidChangeRole(object(n), "newRoleLecturer", "oldRoleLecturer");
    };
    auto organizer = [this, object](const nk::Notification& n) {
        roomDidChangeRole(object(n), "newRoleOrganizer", "oldRoleOrganizer");
    };
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleLecturer), this, lecturer);
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleLecturer), this, lecturer);
    center.addObserver(QString::fromLatin1(CenterNotificationName::setRoleOrganizer), this, organizer);
    center.addObserver(QString::fromLatin1(CenterNotificationName::cancelRoleOrganizer), this, organizer);
    center.addObserver(QString::fromLatin1(MeetingNotificationName::showCursorControls), this,
                       [this](const nk::Notification&) { meetingViewShowCursorControls(); });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::hideCursorControls), this,
                       [this](const nk::Notification&) { meetingViewHideCursorControls(); });
}

// Removal goes by owner, so any observer added to installNotificationCenter with this as its owner
// is covered as well.
void QNVideoItemView::uninstallNotificationCenter() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

void QNVideoItemView::receiveChangeUserName(const QVariantMap& object) {
    const qint64 userID = QNMeetingCenter::longlongForString(object.value(QStringLiteral("userID")));
    // Only the id is taken from the notification. resetVideoLabel reads the name from the center's
    // session, so the label shows whatever name the session holds at this moment.
    if (m_userID != 0 && m_userID == userID) resetVideoLabel();
}

// Both the user who gains the role and the one who loses it need a new label: when it passes from
// 5 to 8, the tiles of 5 and 8 are relabelled and the others stay as they are. Empty tiles hold 0
// and are left out, so an id of 0 does not match them.
void QNVideoItemView::roomDidChangeRole(const QVariantMap& object, const char* newKey, const char* oldKey) {
    const qint64 newHolder = longLongValue(object.value(QString::fromLatin1(newKey)));
    const qint64 oldHolder = longLongValue(object.value(QString::fromLatin1(oldKey)));
    if (m_userID != 0 && m_userID == newHolder) resetVideoLabel();
    if (m_userID != 0 && m_userID == oldHolder) resetVideoLabel();
}
