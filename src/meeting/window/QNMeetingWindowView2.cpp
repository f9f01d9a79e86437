/*
 * Arranges the meeting window as three side-by-side panes: a left toolbar, a middle multi-view
 * area and a right pane holding the participant list and the video. Installing builds the
 * containers first and then their contents, because the contents are sized from their container's
 * frame; layout repeats that order on later passes. Which arrangement is used depends on the
 * collapse flag, the video flag and the full-screen mode with its state number, so code that
 * changes one of them follows with layoutAllSubviews(). The toolbar, video, list and multi-view
 * panes share one pane context, and the query methods at the end answer from the same flags and
 * views.
 */
#include "meeting/window/QNMeetingWindowView2.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/participants/QNContactView.h"
#include "meeting/participants/QNMeetingContactView2.h"
#include "meeting/toolbar/QNLeftBytesStatePopover.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/toolbar/QNMeetingRecorderView.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNVideoRegionView.h"
#include "platform/Clock.h"
#include "platform/DefaultModeTimer.h"
#include "ui/QNMenu.h"
#include "ui/QNMessageClock.h"
#include "platform/NotificationCenter.h"
#include "ui/MyBaseView.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageSource.h"
#include "ui/QNMeetingBaseLoading.h"
#include "ui/MyStateButton.h"
#include "ui/QNStateButton.h"
#include "util/QNDispatchThreadHelp.h"

namespace {

constexpr double kLeftWidth = 120;
constexpr double kRightWidth = 396;
// Used both as the hide button's width and as the part of the right pane left inside the window
// when it is collapsed. The two must stay equal, or the button that reopens the pane would be
// partly out of reach.
constexpr double kStripWidth = 8;
constexpr double kLogoHeight = 88;
constexpr double kVideoHeight = 338;
// The recording controls in the multi-view area.
const QRectF kRecorderFrame(45, 45, 180, 42);

// A missing view yields an empty rectangle, so the layout code can do its arithmetic without
// testing each container for null.
QRectF frameOf(const QNFrameWidget* view) { return view ? view->frame() : QRectF(); }

MyBaseView* filledContainer(const QRectF& frame, const QColor& fill, bool drawFill, QWidget* parent) {
    auto* view = new MyBaseView(frame, parent);
    view->setIsDrawFill(drawFill);
    view->setXRadius(0);
    view->setYRadius(0);
    view->setRectFill(fill);
    return view;
}

// The edge is the side of the strip that carries the shadow, facing the inside of the middle pane:
// the left strip uses Right, the right strip Left. The frame starts empty;
// layoutContainerShadowViews() gives the strip its size.
MyBaseView* shadowStrip(MyBaseView::Edge edge, QWidget* parent) {
    auto* view = new MyBaseView(QRectF(), parent);
    view->setIsDrawFill(false);
    view->setIsImageShadowMode(true);
    view->setIsShadow(edge, true);
    view->setWantsLayer(true);
    return view;
}

}  // namespace

// Only colours, background and notifications are set up here; the panes wait for
// installAllSubviews(). The palette's Window colour is painted only because auto-fill is switched
// on as well.
QNMeetingWindowView2::QNMeetingWindowView2(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    initVariable();
    setWantsLayer(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(254, 254, 254));
    setPalette(palette);
    installNotification();
}

QNMeetingWindowView2::~QNMeetingWindowView2() {
    // The panes go after this body, with the window half gone: from here on
    // they are told nothing.
    m_paneContext.windowGone();
    uninstallNotification();
    if (m_chatNoticeObserver) nk::NotificationCenter::defaultCenter().removeObserver(m_chatNoticeObserver.get());
    m_chatNotice.close();
    // The last toolbar menu has no parent: it goes with the window, later
    // when it is still running its own loop.
    if (m_menu) {
        // A visible menu may still have its loop on the call stack, and deleting it now would
        // return into a destroyed object. deleteLater() puts the destruction off until control is
        // back in an event loop.
        if (m_menu->isVisible()) m_menu->deleteLater();
        else delete m_menu;
    }
}

void QNMeetingWindowView2::initVariable() {
    QNView::initVariable();
    initAllViewVariable();
}

// Runs from the constructor, before any pane exists, because installContainerAllSubviews() reads
// the background colour when it creates the left and right panes. The shadow colour is first
// needed when the right pane collapses.
void QNMeetingWindowView2::initAllViewVariable() {
    m_leftBackgroundColor = QColor(246, 246, 246, 255);
    m_rightBackgroundShadowColor = QColor(171, 173, 178, 254);
}

void QNMeetingWindowView2::installAllSubviewsWhenHasParentWindow() { installAllSubviews(); }

void QNMeetingWindowView2::installAllSubviews() {
    // Makes repeated calls harmless: the panes are created once, however often the view is told it
    // has a parent window.
    if (isInit()) return;
    QNView::installAllSubviews();
    // window() returns the view itself when it has no parent, so the title is cleared only on a
    // separate top-level widget.
    if (QWidget* top = window(); top && top != this) top->setWindowTitle(QString());
    installContainerAllSubviews();
    // Created after the containers and raised so that it covers them. It starts hidden; later
    // layout passes resize and raise it, but do not show it.
    m_leaveingView = new QNMeetingBaseLoading(bounds(), this);
    if (m_leaveingView->stopLoadingButton()) m_leaveingView->stopLoadingButton()->setHidden(true);
    if (m_leaveingView->labelState()) m_leaveingView->labelState()->setText(QStringLiteral("正在断开连接..."));
    if (m_leaveingView->backgroundView()) m_leaveingView->backgroundView()->setRectFill(QColor(0, 0, 0, 159));
    m_leaveingView->setHidden(true);
    m_leaveingView->raise();
    layoutAllSubviews();
}

// The middle pane takes what the sides leave. In a window 1200 wide the left pane spans 0 to 120,
// the right one 804 to 1200, and the middle gets 684. The contents come after all three containers
// because they are parented to them and measured from them.
void QNMeetingWindowView2::installContainerAllSubviews() {
    const QRectF b = bounds();
    m_leftContainer = filledContainer(QRectF(0, 0, kLeftWidth, b.height()), m_leftBackgroundColor, true, this);
    m_rightContainer = filledContainer(QRectF(b.width() - kRightWidth, 0, kRightWidth, b.height()),
                                       m_leftBackgroundColor, true, this);
    m_multiContainer = filledContainer(QRectF(kLeftWidth, 0, b.width() - kRightWidth - kLeftWidth, b.height()),
                                       QColor(254, 254, 254, 255), false, this);
    installContainerShadowViews();
    installContainerOtherSubviews();
    installContainerHideButtonSubviews();
}

// The strips are made before the multi-view area, which therefore stacks above them at first. The
// layout pass that ends installAllSubviews() raises them again.
void QNMeetingWindowView2::installContainerShadowViews() {
    m_topShadowView = shadowStrip(MyBaseView::Bottom, m_multiContainer);
    m_leftShadowView = shadowStrip(MyBaseView::Right, m_multiContainer);
    m_rightShadowView = shadowStrip(MyBaseView::Left, m_multiContainer);
    layoutContainerShadowViews();
}

void QNMeetingWindowView2::layoutContainerShadowViews() {
    const QRectF m = frameOf(m_multiContainer);
    // In a pane 700 high this strip runs from y 651.5 to 657, leaving 43 points beyond it, and it
    // stops one point short of each side.
    if (m_topShadowView) m_topShadowView->setFrame(QRectF(1, m.height() - 48.5, m.width() - 2, 5.5));
    if (m_leftShadowView) m_leftShadowView->setFrame(QRectF(0, 0, 5.5, m.height()));
    if (m_rightShadowView) m_rightShadowView->setFrame(QRectF(m.width() - 5.5, 0, 5.5, m.height()));
    // The multi-view area fills the whole container and would cover the strips. Since this also
    // runs after layoutMultiRegionAllSubviews(), they end up above the recording controls too.
    for (MyBaseView* strip : {m_topShadowView, m_leftShadowView, m_rightShadowView})
        if (strip) strip->raise();
}

// The video region goes before the participant list because it sets m_isHideVideoContainer, which
// the list reads to choose its first height.
void QNMeetingWindowView2::installContainerOtherSubviews() {
    installToolBarAllSubviews();
    installVideoRegionAllSubviews();
    installUserContactAllSubviews();
    installMultiRegionAllSubviews();
}

void QNMeetingWindowView2::installToolBarAllSubviews() {
    const QRectF l = frameOf(m_leftContainer);
    m_leftMainLogo = new QNBaseView(QRectF(0, l.height() - kLogoHeight, 116, kLogoHeight), m_leftContainer);
    m_leftMainLogo->setIsDrawFill(false);
    m_leftMainLogo->setIsDrawStroke(false);
    m_leftMainLogo->setInsetImageY(2);
    m_leftMainLogo->setImageNormal(MyCommonView::imageWithName(QStringLiteral("LeftToolBar-icon-Logo@2x"),
                                                               QStringLiteral("png")));
    m_leftToolbar = new QNLeftToolBarView(QRectF(0, 0, kLeftWidth, l.height() - kLogoHeight), m_leftContainer);
    m_leftToolbar->setPaneContext(m_paneContext);
    // The popover is created only when the toolbar has a network item to anchor it to, so
    // m_bytesStatePopover can stay null.
    if (QNLeftToolBarItemView* net = m_leftToolbar->netStateItem()) {
        net->setIsTestWindowActive(false);
        if (net->leftBaseButton()) net->leftBaseButton()->setIsTestWindowActive(false);
        m_bytesStatePopover = std::make_unique<QNLeftBytesStatePopover>();
        m_bytesStatePopover->leftBytesState()->setCanHideLabelState(false);
        m_bytesStatePopover->resetPositionView(net->leftBaseButton());
    }
}

// Keeps the split used at install time: the logo holds a fixed 88 points at the high end of y and
// the toolbar gets the rest, 612 points in a pane 700 high. Change both places together.
void QNMeetingWindowView2::layoutToolBarAllSubviews() {
    const QRectF l = frameOf(m_leftContainer);
    if (m_leftMainLogo) m_leftMainLogo->setFrame(QRectF(0, l.height() - kLogoHeight, 116, kLogoHeight));
    if (m_leftToolbar) m_leftToolbar->setFrame(QRectF(0, 0, kLeftWidth, l.height() - kLogoHeight));
}

// The video starts hidden. Hidden means placed at y = pane height, just outside the right pane,
// where the parent clips it; the widget itself is not hidden.
void QNMeetingWindowView2::installVideoRegionAllSubviews() {
    m_isHideVideoContainer = true;
    const QRectF r = frameOf(m_rightContainer);
    const double x = m_isHideRightContainer ? kStripWidth : 0;
    m_videoContainer = new QNMeetingVideoView2(QRectF(x, r.height(), r.width() - x - 1, kVideoHeight), m_rightContainer);
    m_videoView = m_videoContainer->videoView();
    if (m_videoView) {
        m_videoView->setPaneContext(m_paneContext);
        // The test is evaluated whenever the video view asks, so later collapses and full-screen
        // changes count without being pushed to it.
        m_videoView->setCanDisplayTest([this] { return isCanDisplayVideoState(); });
    }
}

void QNMeetingWindowView2::layoutVideoRegionAllSubviews() {
    if (!m_videoContainer) return;
    const QRectF r = frameOf(m_rightContainer);
    // In video full screen the right pane starts at -8 and is 8 points wider than the window. For
    // a window 1200 wide the pane is 1208, and the video at local x 8 with width 1200 covers the
    // window exactly.
    if (m_isFullScreenViewMode && m_theFullScreenState == 2) {
        m_videoContainer->setFrame(QRectF(kStripWidth, 0, r.width() - kStripWidth, r.height()));
        return;
    }
    // When the pane is collapsed only its first 8 points are visible, so the content moves right
    // by that much to leave them to the hide button. With a pane width of 396, the video is 395
    // wide when expanded and 387 when collapsed.
    const double x = m_isHideRightContainer ? kStripWidth : 0;
    const double y = m_isHideVideoContainer ? r.height() : r.height() - kVideoHeight;
    m_videoContainer->setFrame(QRectF(x, y, r.width() - x - 1, kVideoHeight));
}

void QNMeetingWindowView2::installUserContactAllSubviews() {
    const QRectF r = frameOf(m_rightContainer);
    const double x = m_isHideRightContainer ? kStripWidth : 0;
    const double h = m_isHideVideoContainer ? r.height() : r.height() - kVideoHeight;
    m_contactView = new QNMeetingContactView2(QRectF(x, 0, r.width() - x - 1, h), m_rightContainer);
    m_contactView->setPaneContext(m_paneContext);
}

// The list gives up 338 points while the video is shown: in a pane 700 high it shrinks to 362.
void QNMeetingWindowView2::layoutUserContactAllSubviews() {
    if (!m_contactView) return;
    const QRectF r = frameOf(m_rightContainer);
    const double x = m_isHideRightContainer ? kStripWidth : 0;
    const double h = m_isHideVideoContainer ? r.height() : r.height() - kVideoHeight;
    // In video full screen the list is moved out of the pane by its own height plus two points, so
    // it cannot overlap the video.
    const double y = m_isFullScreenViewMode && m_theFullScreenState == 2 ? -h - 2 : 0;
    m_contactView->setFrame(QRectF(x, y, r.width() - x - 1, h));
}

void QNMeetingWindowView2::installMultiRegionAllSubviews() {
    const QRectF m = frameOf(m_multiContainer);
    m_multiMediaView = new QNMeetingMultiMediaView(QRectF(0, 0, m.width(), m.height()), m_multiContainer);
    m_multiMediaView->setPaneContext(m_paneContext);
    m_recorderView = new QNMeetingRecorderView(kRecorderFrame, m_multiContainer);
    m_recorderView->hide();
    m_recorderView->raise();
}

// Raising the recording controls keeps them above the multi-view area but does not make them
// visible; they stay hidden until something shows them.
void QNMeetingWindowView2::layoutMultiRegionAllSubviews() {
    const QRectF m = frameOf(m_multiContainer);
    if (m_multiMediaView) m_multiMediaView->setFrame(QRectF(0, 0, m.width(), m.height()));
    if (m_recorderView) {
        m_recorderView->setFrame(kRecorderFrame);
        m_recorderView->raise();
    }
}

void QNMeetingWindowView2::installContainerHideButtonSubviews() {
    m_rightHideButton = hideButtonWithRect(QRectF(0, 0, kStripWidth, bounds().height()));
    // Qt hides a widget when its parent changes, so the show() that follows is required. As a
    // child of the right pane at x 0, the button travels with the pane's left edge.
    m_rightHideButton->setParent(m_rightContainer);
    m_rightHideButton->show();
    setHideButtonImages(false);
    m_rightHideButton->setAction([this](QNBaseButton* sender) { rightContainerShowToggleCollapse(sender); });
}

// The button is returned without a parent, so the caller has to give it one or own it.
QNStateButton* QNMeetingWindowView2::hideButtonWithRect(const QRectF& rect) {
    auto* button = new QNStateButton(rect);
    button->setXRadius(0);
    button->setYRadius(0);
    button->setIsDrawFill(true);
    button->setIsDrawStroke(false);
    button->setRectFill(QColor());  // no fill: transparent until hovered or pressed
    button->setOverFill(QColor(3, 100, 189, 223));
    button->setDownFill(QColor(17, 87, 152, 223));
    button->setGradientStartColor(QColor(255, 255, 255, 111));
    button->setGradientStopColor(QColor(3, 100, 189, 111));
    return button;
}

// The arrow appears only on hover, press or disable, since the normal image is cleared. Without an
// image source the other three images are left as they were.
void QNMeetingWindowView2::setHideButtonImages(bool collapsed) {
    if (!m_rightHideButton) return;
    const QNImageSourcePtr source = MyCommonView::sourceWithName(QStringLiteral("btnArow"), QStringLiteral("png"));
    // The image holds two pairs of frames, hover then pressed: 0 and 1 for the collapsed pane, 2
    // and 3 for the expanded one.
    const int hover = collapsed ? 0 : 2;
    m_rightHideButton->setImageNormal(nullptr);
    if (!source) return;
    m_rightHideButton->setImageEnter(source->imageDataWithIndex(hover));
    m_rightHideButton->setImagePress(source->imageDataWithIndex(hover + 1));
    m_rightHideButton->setImageDisable(source->imageDataWithIndex(hover));
}

void QNMeetingWindowView2::layoutAllSubviews() {
    QNView::layoutAllSubviews();
    layoutContainerAllSubviews();
    if (m_leaveingView) {
        m_leaveingView->setFrame(bounds());
        m_leaveingView->raise();
    }
}

// Does nothing until the subviews are installed, so an early resize is harmless. The state number
// counts only while the full-screen mode is on; any number other than 1 or 2 gives the normal
// arrangement.
void QNMeetingWindowView2::layoutContainerAllSubviews() {
    if (!isInit()) return;
    if (m_isFullScreenViewMode && m_theFullScreenState == 1) layoutContainerMultiFullScreen();
    else if (m_isFullScreenViewMode && m_theFullScreenState == 2) layoutContainerVideoFullScreen();
    else layoutContainerNormalAllSubviews();
}

void QNMeetingWindowView2::layoutContainerNormalAllSubviews() {
    const QRectF b = bounds();
    // The right pane keeps its full width when collapsed and hangs over the window's edge. At 1200
    // wide it moves from x 804 to 1192, and the middle pane grows from 684 to 1072.
    const double rightX = m_isHideRightContainer ? b.width() - kStripWidth : b.width() - kRightWidth;
    if (m_leftContainer) m_leftContainer->setFrame(QRectF(0, 0, kLeftWidth, b.height()));
    if (m_rightContainer) m_rightContainer->setFrame(QRectF(rightX, 0, kRightWidth, b.height()));
    if (m_rightHideButton) m_rightHideButton->setFrame(QRectF(0, 0, kStripWidth, b.height()));
    if (m_multiContainer) m_multiContainer->setFrame(QRectF(kLeftWidth, 0, rightX - kLeftWidth, b.height()));
    layoutContainerOtherSubviews();
}

// The side panes are pushed just outside the window instead of being hidden, so they keep their
// widths and their contents can still be laid out. The collapse flag is left alone and takes
// effect again on return to normal.
void QNMeetingWindowView2::layoutContainerMultiFullScreen() {
    const QRectF b = bounds();
    if (m_leftContainer) m_leftContainer->setFrame(QRectF(-kLeftWidth, 0, kLeftWidth, b.height()));
    if (m_rightContainer) m_rightContainer->setFrame(QRectF(b.width(), 0, kRightWidth, b.height()));
    if (m_rightHideButton) m_rightHideButton->setFrame(QRectF(0, 0, kStripWidth, b.height()));
    if (m_multiContainer) m_multiContainer->setFrame(QRectF(0, 0, b.width(), b.height()));
    layoutContainerOtherSubviews();
}

void QNMeetingWindowView2::layoutContainerVideoFullScreen() {
    const QRectF b = bounds();
    if (m_leftContainer) m_leftContainer->setFrame(QRectF(-kLeftWidth, 0, kLeftWidth, b.height()));
    // Starting at -8 puts the hide button's strip outside the window, leaving the whole visible
    // width to the video.
    if (m_rightContainer) m_rightContainer->setFrame(QRectF(-kStripWidth, 0, b.width() + kStripWidth, b.height()));
    if (m_rightHideButton) m_rightHideButton->setFrame(QRectF(0, 0, kStripWidth, b.height()));
    // Parked so that its right edge lies at x 0: fully out of view, yet with a real width for the
    // multi-view area inside it.
    if (m_multiContainer) m_multiContainer->setFrame(QRectF(-1024, 0, 1024, b.height()));
    layoutContainerOtherSubviews();
}

// The containers must already have their new frames, because every step here measures from them.
void QNMeetingWindowView2::layoutContainerOtherSubviews() {
    layoutToolBarAllSubviews();
    layoutVideoRegionAllSubviews();
    layoutUserContactAllSubviews();
    layoutMultiRegionAllSubviews();
    layoutContainerShadowViews();
    // In an expanded pane the video and the list start at x 0 and lie over the button's 8 points.
    // Raising it last keeps it clickable.
    if (m_rightHideButton) m_rightHideButton->raise();
}

// An override, when set, takes precedence over the real toolbar. The result is null if there is
// neither, so callers must check it.
LeftToolbarCalls* QNMeetingWindowView2::leftToolbar() {
    if (m_toolbarOverride) return m_toolbarOverride;
    return m_leftToolbar;
}

QWidget* QNMeetingWindowView2::multiContainer() { return m_multiContainer; }

RecorderViewCalls* QNMeetingWindowView2::recorderView() { return m_recorderView; }

// ---- right pane, overlay and display tests ----

void QNMeetingWindowView2::rightContainerShowToggleCollapse(QObject* sender) {
    Q_UNUSED(sender);
    const bool collapsing = !m_isHideRightContainer;
    // Flipped before the animation starts, because the layout inside it reads the flag to find the
    // target frames. The display tests see the new state at once as well.
    m_isHideRightContainer = collapsing;
    // The completion block may run after the view has been destroyed; the guarded pointer turns
    // null then and the block returns.
    QPointer<QNMeetingWindowView2> self(this);
    QNMessageClock::current().animate(
        0.3, [this] { layoutAllSubviews(); },
        [self, collapsing] {
            if (!self) return;
            self->setHideButtonImages(collapsing);
            if (self->m_rightHideButton) {
                // The pane has moved away from under the pointer, so the hover state is reset by
                // hand or the arrow could stay drawn.
                self->m_rightHideButton->setIsMouseEnter(false);
                self->m_rightHideButton->update();
            }
            // Once collapsed, the pane draws its own left shadow and the strip in the middle pane
            // is hidden, so the two do not double up.
            if (self->m_rightShadowView) self->m_rightShadowView->setHidden(collapsing);
            if (collapsing && self->m_rightContainer) {
                MyBaseView* pane = self->m_rightContainer;
                pane->setIsShadow(MyBaseView::Left, true);
                pane->setShadowSize(MyBaseView::Left, 8.5);
                pane->setShadowBlurRadius(MyBaseView::Left, 1.0);
                pane->setShadowColor(MyBaseView::Left, self->m_rightBackgroundShadowColor);
                pane->setIsImageShadowMode(false);
                pane->update();
            }
        });
    const QString name = QString::fromLatin1(collapsing ? MeetingNotificationName::containerHidden
                                                        : MeetingNotificationName::containerShow);
    const QString state = collapsing ? QStringLiteral("0") : QStringLiteral("1");
    // Only the copied name and state are captured, so the block can run later without touching
    // this view. A collapse posts containerHidden with showState "0", an expansion containerShow
    // with "1".
    QNDispatchThreadHelp::callInMainThread([name, state] {
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            name, QVariantMap{{QStringLiteral("showState"), state}});
    });
}

bool QNMeetingWindowView2::isWantsFullScreenStateMulti() const {
    return m_isFullScreenViewMode && m_theFullScreenState == 1;
}

bool QNMeetingWindowView2::isWantsFullScreenStateVideo() const {
    return m_isFullScreenViewMode && m_theFullScreenState == 2;
}

// The video can show only with a nonzero user ID, an expanded right pane, a shown video region and
// no multi-view full screen. In video full screen the two pane flags still count, so a collapsed
// pane gives false there too.
bool QNMeetingWindowView2::isCanDisplayVideoState() const {
    if (QNMeetingCenter::sharedInstance()->myUserID() == 0) return false;
    if (m_isHideRightContainer || m_isHideVideoContainer) return false;
    return !isWantsFullScreenStateMulti();
}

// Independent of the right pane's flags: of the arrangements, only video full screen moves the
// middle pane out of the window.
bool QNMeetingWindowView2::isCanDisplayASStreamState() const {
    if (QNMeetingCenter::sharedInstance()->myUserID() == 0) return false;
    return !isWantsFullScreenStateVideo();
}

bool QNMeetingWindowView2::isCanDisplayLiveodItemState() const { return isCanDisplayASStreamState(); }

// Returns early when the video is already shown, which spares a layout pass. Otherwise the full
// layout runs, since the participant list has to shrink as the video moves in.
void QNMeetingWindowView2::showRightContainerVideoView() {
    if (!m_isHideVideoContainer) return;
    m_isHideVideoContainer = false;
    layoutAllSubviews();
}

void QNMeetingWindowView2::hideRightContainerVideoView() {
    if (m_isHideVideoContainer) return;
    m_isHideVideoContainer = true;
    layoutAllSubviews();
}

// ---- what the panes ask ----

QNPaneWindowState QNMeetingWindowView2::windowState() const {
    // A snapshot returned by value: it does not follow later changes, so a pane has to ask again.
    QNPaneWindowState state;
    state.canDisplayVideo = isCanDisplayVideoState();
    state.fullScreenViewMode = m_isFullScreenViewMode;
    state.fullScreenState = m_theFullScreenState;
    // Taken from the top-level widget, separately from the view mode above; the two can differ.
    state.inFullScreenMode = window() && window()->isFullScreen();
    return state;
}

bool QNMeetingWindowView2::hasVideoItem(qint64 userID) const {
    return m_videoView && m_videoView->getVideoItemInfoByItemID(userID) != nullptr;
}

int QNMeetingWindowView2::videoItemCount() const { return m_videoView ? int(m_videoView->videoItemInfos().size()) : 0; }

// -1 means there is no list to count, while 0 means the list exists and is empty.
qint64 QNMeetingWindowView2::listedParticipantCount() const {
    const QNContactView* list = m_contactView ? m_contactView->contactView() : nullptr;
    return list ? qint64(list->userList().size()) : -1;
}

bool QNMeetingWindowView2::hasToolbarChatItem() const {
    // Repeats the choice made in leftToolbar(), which is not const and cannot be called from here.
    LeftToolbarCalls* toolbar = m_toolbarOverride ? m_toolbarOverride : m_leftToolbar;
    return toolbar && toolbar->toolChatInfo();
}

// Goes to the real toolbar, not the override. Without a toolbar or a share item the message is
// dropped.
void QNMeetingWindowView2::showShareItemMessage(const QString& text) {
    if (QNLeftToolBarItemView* share = m_leftToolbar ? m_leftToolbar->shareItem() : nullptr)
        share->showDismissPopoverForciblyMessage(text, 1);
}

// `start` picks between starting and stopping the animation, and `wantOpen` is passed through
// unchanged: Camera with start true and wantOpen false calls startCameraAnimating(false). Before
// the toolbar is installed the call does nothing.
void QNMeetingWindowView2::repeatRequestOnToolbar(QNPendingRequest::Kind kind, bool start, bool wantOpen) {
    if (!m_leftToolbar) return;
    using Kind = QNPendingRequest::Kind;
    // There is no default branch, so a newly added kind would animate nothing until it gets its
    // own case.
    switch (kind) {
    case Kind::HandUp:
        start ? m_leftToolbar->startHandUpAnimating(wantOpen) : m_leftToolbar->stopHandUpAnimating(wantOpen);
        break;
    case Kind::Camera:
        start ? m_leftToolbar->startCameraAnimating(wantOpen) : m_leftToolbar->stopCameraAnimating(wantOpen);
        break;
    case Kind::Micphone:
        start ? m_leftToolbar->startMicphoneAnimating(wantOpen) : m_leftToolbar->stopMicphoneAnimating(wantOpen);
        break;
    }
}
