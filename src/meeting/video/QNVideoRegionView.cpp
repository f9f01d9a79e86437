/*
 * Arranges the video tiles either as an n by n grid or, in region full screen, with one user's
 * tile filling the region and the other occupied tiles in a strip on top of it.
 * m_isVideoShowModeFullScreen and m_fullScreenUserID select the mode, and both the layout and the
 * display requests go by them. Joins and quits change the lists first, then send the tiles'
 * requests, then lay out. Escape, double clicks and the departure of the full-size user can change
 * the mode, and posted notifications announce it. The shared video surface is refreshed after each
 * arrangement of the tiles.
 */
#include "meeting/video/QNVideoRegionView.h"

#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoSurface.h"
#include "platform/Log.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNStateButton.h"
#include "util/QNDispatchQueue.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegion>
#include <cmath>

namespace {

// Titles of a tile's full-screen button: this one normally, the next one while its tile is the
// full-size one. Only the title changes; the button's tag, and so its notification, stay the same.
const QString kFullScreenTitle = QStringLiteral("全屏");
const QString kNormalTitle = QStringLiteral("普通");

// The region full screen's strip: inset and gap of the thumbnails.
constexpr double kStripInset = 10;
constexpr double kStripGap = 8;

}  // namespace

QNVideoRegionView::QNVideoRegionView(const QRectF& frame, QWidget* parent) : QNBaseView(frame, parent) {
    setXRadius(0);
    setYRadius(0);
    m_lineSpace = 1.0;
    m_leftSpace = 1.0;
    m_lineSubviews = 1;
    // Read by installAllSubviews, so it has to be set before that call: true starts the grid at 1
    // by 1, false at 2 by 2.
    m_hasOneVideoMode = true;
    m_maxVideos = 16;
    setFocusPolicy(Qt::ClickFocus);
    installAllSubviews();
    insertNotification();
    m_showMode = 3;
}

QNVideoRegionView::~QNVideoRegionView() {
    uninsertNotification();
    m_videoItemInfos.clear();
    m_videoItemIDs.clear();
    m_videoSubviews.clear();
}

void QNVideoRegionView::installAllSubviews() {
    if (isInit()) return;
    QNBaseView::installAllSubviews();
    m_lineSubviews = m_hasOneVideoMode ? 1 : 2;
    // One drawable for every tile's picture, under everything else.
    m_videoSurface = QNVideoSurface::installShared(this);
    m_fullScreenBackSubs = new QNBaseView(bounds(), this);
    m_fullScreenBackSubs->setXRadius(6.0);
    m_fullScreenBackSubs->setYRadius(6.0);
    m_fullScreenBackSubs->setIsDrawFill(true);
    m_fullScreenBackSubs->setRectFill(QColor(0, 0, 0, 166));
    m_fullScreenBackSubs->setIsMouseEnabled(false);
    m_fullScreenBackSubs->setHidden(true);
    for (int i = 0; i < 4; ++i) insertOneItemView();
    layoutAllSubviews();
}

void QNVideoRegionView::setPaneContext(const QNPaneContext& context) {
    m_paneContext = context;
    // Each tile keeps its own copy for its Escape handling, so a new context has to be passed on
    // to the existing tiles.
    for (QNVideoItemView* tile : m_videoSubviews) tile->setPaneContext(context);
}

QNVideoWindowState QNVideoRegionView::windowState() const {
    QNVideoWindowState state = QNVideoWindowState::current(m_paneContext);
    // m_canDisplay, when set, replaces only the permission to display; the full-screen fields
    // still come from the pane's window.
    if (m_canDisplay) state.canDisplayVideo = m_canDisplay();
    return state;
}

// ---- layout ----

void QNVideoRegionView::layoutAllSubviews() {
    QNBaseView::layoutAllSubviews();
    layoutCurrentVideoItemSubViews();
}

// Finds the colour behind the region by walking up its parents. The first base view with an opaque
// fill, or the first widget that fills its own background, decides. A translucent fill does not
// count, since its colour alone is not what is seen there. With no such parent the region's own
// palette decides.
QColor QNVideoRegionView::backdropColour() const {
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        const auto* view = qobject_cast<const QNBaseView*>(w);
        if (view && view->isDrawFill() && view->backgroundColor().alpha() == 255) return view->backgroundColor();
        if (w->autoFillBackground()) return w->palette().color(w->backgroundRole());
    }
    return palette().color(QPalette::Window);
}

void QNVideoRegionView::refreshVideoSurface() {
    if (!m_videoSurface) return;
    // Also while hidden, when no resize reaches the surface yet.
    m_videoSurface->setGeometry(rect());
    m_videoSurface->stayLowest();
    m_videoSurface->setBackdrop(backdropColour());
    m_videoSurface->invalidate();
}

void QNVideoRegionView::layoutCurrentVideoItemSubViews() {
    if (!m_fullScreenBackSubs) return;
    if (m_isVideoShowModeFullScreen) {
        layoutCurrentVideoItemFullScreen();
        // Has to follow the layout, which lowers the full-size tile to the bottom of the stack;
        // the refresh puts the surface beneath it again.
        refreshVideoSurface();
        return;
    }
    const QRectF b = bounds();
    // At least 1, because the sizes below are divided by it.
    const qint64 n = std::max<qint64>(1, m_lineSubviews);
    // The margin comes off once and each tile gives up one line of space. With a width of 401, n =
    // 2 and spaces of 1, w is 400 / 2 - 1 = 199; the columns start at 1 and 201, which leaves 1
    // free at the right.
    const double w = (b.width() - m_leftSpace) / double(n) - m_lineSpace;
    const double h = (b.height() - m_leftSpace) / double(n) - m_lineSpace;
    m_fullScreenBackSubs->setHidden(true);
    m_fullScreenBackSubs->clearMask();
    for (qint64 r = 0; r < n; ++r) {
        for (qint64 c = 0; c < n; ++c) {
            const qint64 i = r * n + c;
            // The grid can have more cells than there are tiles; a cell without a tile stays
            // empty.
            QNVideoItemView* tile = itemViewAtIndex(i);
            if (!tile) continue;
            tile->backgroundLabel()->setText(QString::number(i + 1));
            tile->fullScreenButton()->setTitle(kFullScreenTitle);
            // Worked out with row 0 at the top and then flipped, because the views' frames are y
            // up.
            const QRectF top(double(c) * (w + m_lineSpace) + m_leftSpace, double(r) * (h + m_lineSpace) + m_leftSpace, w, h);
            tile->resetFrame(flippedSubviewRectWithFrameRect(top));
            tile->setHidden(false);
        }
    }
    refreshVideoSurface();
}

// Splits the tiles into three groups: empty ones are hidden, the full-screen user's tile fills the
// region, and the others become thumbnails in a horizontally centred strip, in the order of
// m_videoSubviews.
void QNVideoRegionView::layoutCurrentVideoItemFullScreen() {
    const QRectF a = bounds();
    QList<QNVideoItemView*> strip;
    for (QNVideoItemView* tile : m_videoSubviews) {
        if (tile->userID() == 0) {
            tile->setHidden(true);
        } else if (tile->userID() != m_fullScreenUserID) {
            strip << tile;
        }
    }
    // If no tile holds that user, nothing is shown at full size, but the strip is still laid out.
    if (QNVideoItemView* full = getVideoItemViewByItemID(m_fullScreenUserID)) {
        full->setHidden(false);
        full->fullScreenButton()->setTitle(kNormalTitle);
        full->resetFrame(a);
        full->lower();
    }
    if (strip.isEmpty()) {
        if (m_fullScreenBackSubs->isHidden()) m_fullScreenBackSubs->setFrame(QRectF());
        m_fullScreenBackSubs->setHidden(true);
        m_fullScreenBackSubs->clearMask();
        return;
    }
    // Thumbnails are about 1/5.5 of the region's height but at least 140, and their width follows
    // from a fixed ratio. At a height of 650 the computed 118 is raised to 140 and u is 188; at
    // 1100, t is 200 and u is 269.
    const double t = std::max(140.0, std::floor(a.height() / 5.5 + 0.5));
    const double u = std::floor(t * 1.3428571428571427 + 0.5);
    const double m = double(strip.size());
    // Comes down to m * (u + 7) + 14. Two thumbnails of 188 give 404, which is two insets of 10,
    // both widths and one gap of 8.
    const double stripWidth = kStripInset + m * u + 2 + (kStripGap - 1) * m + kStripInset - kStripGap;
    const double stripHeight = t + 2 * kStripInset;
    // Keeps its proportion to the region's height: 60 at a height of 650, 120 at 1300.
    const double stripY = std::floor(a.height() * 60 / 650 + 0.5);
    const double stripX = std::floor((a.width() - stripWidth) / 2);
    m_fullScreenBackSubs->setHidden(false);
    m_fullScreenBackSubs->setFrame(QRectF(stripX, stripY, stripWidth, stripHeight));
    m_fullScreenBackSubs->raise();
    // The thumbnails' pictures are drawn under every widget of the region:
    // the strip's translucent back leaves them out, so that they show in
    // their own colours above it.
    QRegion back(m_fullScreenBackSubs->rect());
    for (int j = 0; j < strip.size(); ++j) {
        QNVideoItemView* tile = strip[j];
        tile->resetFrame(QRectF(std::floor(stripX) + kStripInset + j * (u + kStripGap), stripY + kStripInset, u, t));
        tile->setHidden(false);
        tile->fullScreenButton()->setTitle(kFullScreenTitle);
        // Above the full-size tile and the strip.
        tile->raise();
        // The mask is in the strip's own coordinates, so the tile's position is taken relative to
        // the strip's corner. The geometry is read after resetFrame; read earlier, it would cut
        // the hole at the tile's former place.
        back -= QRect(tile->geometry().topLeft() - m_fullScreenBackSubs->geometry().topLeft(), tile->size());
    }
    m_fullScreenBackSubs->setMask(back);
}

// ---- joins, quits and display ----

void QNVideoRegionView::updateVideoItemsWorkByShowMode(qint64) {
    // Goes by the users the tiles hold now; the show mode passed in is ignored. In region full
    // screen a tile is only asked to display, while in the grid a missing permission also makes it
    // stop.
    const bool allowed = windowState().canDisplayVideo;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    for (QNVideoItemView* tile : m_videoSubviews) {
        if (tile->userID() == 0) {
            tile->fullScreenButton()->setTitle(kFullScreenTitle);
            continue;
        }
        const bool reachable = center->isMeetingReach();
        if (m_isVideoShowModeFullScreen) {
            if (allowed && reachable) tile->displayVideo();
            tile->fullScreenButton()->setTitle(tile->userID() == m_fullScreenUserID ? kNormalTitle : kFullScreenTitle);
            continue;
        }
        // With the server reachable exactly one of these two calls is made, otherwise neither. A
        // user already on display is asked for again at each pass.
        if (!allowed && reachable) tile->undisplayVideo();
        if (allowed && reachable) tile->displayVideo();
        tile->fullScreenButton()->setTitle(kFullScreenTitle);
    }
}

void QNVideoRegionView::didUserJoinVideo(qint64 userID) {
    if (userID == 0) return;
    // The requests and the layout go by the tiles' user ids, so the info list is extended and
    // sorted before them.
    insertVideoItemInfoByItemID(userID);
    resetSortVideoItemInfos(m_maxVideos);
    updateVideoItemsWorkByShowMode(m_showMode);
    layoutAllSubviews();
}

// Clears the mode only: no tile moves and nothing is posted. The tiles return to the grid at the
// next layout, and a caller that still needs the full-screen id has to read it first.
void QNVideoRegionView::leaveRegionFullScreen() {
    m_fullScreenUserID = 0;
    m_isVideoShowModeFullScreen = false;
}

void QNVideoRegionView::didUserQuitVideo(qint64 userID) {
    if (userID == 0) return;
    if (IDsHasUserID(userID)) IDsRemoveUserID(userID);
    removeVideoItemInfoByItemID(userID);
    resetSortVideoItemInfos(m_maxVideos);
    updateVideoItemsWorkByShowMode(m_showMode);
    // Decided after the lists have been updated, so the checks below see only the users who
    // remain.
    if (m_isVideoShowModeFullScreen) {
        const QNVideoWindowState state = windowState();
        if (m_videoItemInfos.isEmpty()) {
            setMeetingViewExitFullScreenMode(userID);
            leaveRegionFullScreen();
        } else if (userID != m_fullScreenUserID) {
            // Another user's tile went; the full-size one stays.
        } else if (state.fullScreenViewMode && state.fullScreenState == 2 && !m_videoItemIDs.isEmpty()) {
            // The full-size user has left, others remain and the window is still in full screen,
            // so the first remaining id takes over. If 5 leaves and the list holds 8 and 9, user 8
            // becomes full size, and the layout below moves the tiles.
            m_fullScreenUserID = longLongValue(m_videoItemIDs.first());
            setVideoItemViewEnterFullScreenMode(m_fullScreenUserID);
        } else {
            leaveRegionFullScreen();
            if (state.inFullScreenMode && state.fullScreenState == 2) setMeetingViewExitFullScreenMode(userID);
        }
        layoutAllSubviews();
        return;
    }
    // An emptied region asks the window to leave full screen. In any other window state the call
    // posts nothing, so it needs no check here.
    if (m_videoItemInfos.isEmpty()) setMeetingViewExitFullScreenMode(userID);
    layoutAllSubviews();
}

// ---- region full screen ----

void QNVideoRegionView::videoViewDoubleTap(const QVariantMap& object) {
    const qint64 userID = longLongValue(object.value(QStringLiteral("userID")));
    // A second double tap on the full-size user goes back to the grid. The mode is cleared first,
    // so that updateVideoItemsWorkByShowMode takes its grid branch; the local userID still names
    // the user for the notification.
    if (m_isVideoShowModeFullScreen && m_fullScreenUserID == userID) {
        leaveRegionFullScreen();
        setVideoItemViewExitFullScreenMode(userID);
        updateVideoItemsWorkByShowMode(m_showMode);
        return;
    }
    // Also the way from one full-size user to another: with 5 at full size, a double tap for 8
    // makes 8 fill the region, and the layout puts 5 into the strip.
    m_fullScreenUserID = userID;
    m_isVideoShowModeFullScreen = true;
    setVideoItemViewEnterFullScreenMode(userID);
    updateVideoItemsWorkByShowMode(m_showMode);
    layoutAllSubviews();
}

void QNVideoRegionView::setMeetingViewExitFullScreenMode(qint64) {
    const QNVideoWindowState state = windowState();
    // Posts only for a window in fullScreenViewMode with fullScreenState 2, so callers need not
    // test for that. The user id argument plays no part.
    if (!state.fullScreenViewMode || state.fullScreenState != 2) return;
    QVariantMap object{{QStringLiteral("multiMediaView"), QVariant::fromValue<QObject*>(this)}};
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::exitFullScreenButtonDidPress), object);
}

void QNVideoRegionView::announceFullScreen(qint64 userID, bool enter) {
    // The closure goes through the delegate queue if there is one, otherwise through the main
    // thread. The region may be deleted before it runs, hence the weak pointer.
    QPointer<QNVideoRegionView> self(this);
    auto post = [self, userID, enter] {
        if (!self) return;
        QVariantMap object{{QStringLiteral("userID"), longLongString(userID)},
                           {QStringLiteral("videoRegionView"), QVariant::fromValue<QObject*>(self.data())}};
        // Looked up when the closure runs, so this is the tile the user holds then. Without one
        // the "videoItemView" key is left out, and a receiver has to allow for that.
        if (QNVideoItemView* tile = self->getVideoItemViewByItemID(userID))
            object.insert(QStringLiteral("videoItemView"), QVariant::fromValue<QObject*>(tile));
        const char* name = enter ? MeetingNotificationName::videoRegionEnterFullScreenButtonDidPress
                                 : MeetingNotificationName::videoRegionExitFullScreenButtonDidPress;
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(QString::fromLatin1(name), object);
    };
    if (QNDispatchQueue* queue = QNMeetingDelegate::sharedInstance()->delegateQueue()) {
        queue->callInDispatchQueue(post);
    } else {
        QNDispatchThreadHelp::callInMainThread(post);
    }
}

void QNVideoRegionView::setVideoItemViewEnterFullScreenMode(qint64 userID) { announceFullScreen(userID, true); }

void QNVideoRegionView::setVideoItemViewExitFullScreenMode(qint64 userID) { announceFullScreen(userID, false); }

void QNVideoRegionView::keyPressEvent(QKeyEvent* event) { keyDown(event); }

void QNVideoRegionView::keyDown(QKeyEvent* e) {
    // Refused by default and accepted again only when the region leaves its own full screen. Other
    // keys, and Escape in the grid, go on to the parent widget.
    if (e) e->ignore();
    if (!e || e->key() != Qt::Key_Escape || !m_isVideoShowModeFullScreen) return;
    e->accept();
    // Comes before leaveRegionFullScreen, which sets the id passed here to 0.
    setMeetingViewExitFullScreenMode(m_fullScreenUserID);
    leaveRegionFullScreen();
    layoutAllSubviews();
}

void QNVideoRegionView::mouseDown(QMouseEvent* e) {
    const bool doubleClick = e && e->type() == QEvent::MouseButtonDblClick;
    // A double click that reaches the region ends region full screen in the same three steps as
    // Escape. In the grid it is handed to the base class like a single press.
    if (doubleClick && m_isVideoShowModeFullScreen) {
        setMeetingViewExitFullScreenMode(m_fullScreenUserID);
        leaveRegionFullScreen();
        layoutAllSubviews();
        return;
    }
    QNBaseView::mouseDown(e);
}
