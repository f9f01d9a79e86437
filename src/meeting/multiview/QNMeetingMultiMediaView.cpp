/*
 * Stacks three panes (document, desktop share, film) under a title bar and decides which one is
 * seen. The choice is a set of mode bits kept in the shared title manager, not in this view, so
 * several bits can be on and a covered pane returns when the one above it ends. Notifications
 * about films, shares, roles and pages add or remove bits, then applyMode() stores the result,
 * shows one pane and adjusts the bar. The view also places the pen options under the pressed
 * annotation tool and handles the page and Escape keys.
 */
#include "meeting/multiview/QNMeetingMultiMediaView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLDocManager.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/documents/QNPenSelectView.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "platform/NotificationCenter.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/MyBaseView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"

#include <QKeyEvent>

namespace {

// The title strip takes the top 44 points; the bar inside it is 36 high, which leaves 4 above and
// below.
constexpr double kHeadHeight = 44.0;
constexpr double kTitleHeight = 36.0;
constexpr double kPenWidth = 251.0;
constexpr double kPenHeight = 36.0;

// A notification without an object reads as an empty map, so handlers can look up keys without a
// check of their own.
QVariantMap objectOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

QNMultiTitleViewManage* titles() { return QNMultiTitleViewManage::sharedInstance(); }

}  // namespace

QNMeetingMultiMediaView::QNMeetingMultiMediaView(const QRectF& frame, QWidget* parent, QNMultiViewRole role)
    : QNView(frame, parent), m_role(role) {
    // A plain Qt widget takes no keyboard focus; without this policy the arrow and Escape keys
    // would not arrive here.
    setFocusPolicy(Qt::StrongFocus);
    // The subviews must exist before the next lines and before any observer is added, since the
    // handlers use the panes, the bar and the pen options without null checks.
    installAllSubviews();
    m_penSelectView->setHidden(true);
    installNotification();
    // The window's area starts the title manager showing the document; a
    // spare one shows what the manager shows.
    resetMultiMediaShowMode(m_role == QNMultiViewRole::Window ? QNMultiTitleViewManage::kShowDocument : viewShowMode());
    // The view is handed to the manager after its panes are in their starting state, and only by
    // the window's own area; a spare view never registers itself.
    if (m_role == QNMultiViewRole::Window) titles()->setMultiView(this);
}

// The observers capture a plain this, so they have to be gone before the view is.
QNMeetingMultiMediaView::~QNMeetingMultiMediaView() { uninstallNotification(); }

void QNMeetingMultiMediaView::installAllSubviews() {
    if (isInit()) return;
    QNView::installAllSubviews();
    m_headContainer = new MyBaseView(QRectF(), this);
    m_headContainer->setIsDrawFill(true);
    m_headContainer->setXRadius(0);
    m_headContainer->setYRadius(0);
    m_headContainer->setRectFill(QColor(248, 248, 248, 254));
    m_headContainer->setIsDrawLineBottom(true);
    m_headContainer->setLineStroke(QColor(208, 208, 208));
    m_multiContainer = new MyBaseView(QRectF(), this);
    m_multiContainer->setIsDrawFill(false);
    m_multiContainer->setXRadius(0);
    m_multiContainer->setYRadius(0);
    const QSizeF size = frame().size();
    m_doctitleView = new QNDocumentTitleView(QRectF(0, 4, size.width(), kTitleHeight), m_headContainer, m_role);
    m_doctitleView->layoutAllSubviews();
    // A view made with no size yet, or lower than the title strip, would give a negative height;
    // it is held at 0.
    const QRectF media(0, 0, size.width(), std::max(0.0, size.height() - kHeadHeight));
    m_documentMedia = new QNMultiMediaDocument(media, m_multiContainer, m_role);
    m_asstreamMedia = new QNMultiMediaASStream(media, m_multiContainer);
    m_lodshareMedia = new QNMultimediaLodShare(media, m_multiContainer);
    m_penSelectView = new QNPenSelectView(QRectF(0, 0, kPenWidth, kPenHeight), m_multiContainer);
    m_penSelectView->setWantsLayer(true);
    // Siblings made later lie on top in Qt, and this raise states the order outright: the pen
    // options float over the panes.
    m_penSelectView->raise();
    layoutAllSubviews();
}

void QNMeetingMultiMediaView::setRecorderView(QWidget* recorder) {
    m_recorderView = recorder;
    // The pen options stay above the panes and the recording overlay.
    if (m_penSelectView) m_penSelectView->raise();
}

// Places everything from the current frame, with y counted from the bottom. For a height of 600
// the title strip starts at y 556, the panes fill 0 to 556, and the pen options sit at 556 - 36 =
// 520, touching the strip. A call before the subviews exist does nothing.
void QNMeetingMultiMediaView::layoutAllSubviews() {
    if (!m_headContainer) return;
    const double W = frame().width();
    const double H = frame().height();
    const double mediaHeight = H - kHeadHeight;
    m_headContainer->setFrame(QRectF(0, H - kHeadHeight, W, kHeadHeight));
    m_multiContainer->setFrame(QRectF(0, 0, W, mediaHeight));
    m_doctitleView->setFrame(QRectF(0, (kHeadHeight - kTitleHeight) / 2, W, kTitleHeight));
    const QRectF media(0, 0, W, mediaHeight);
    for (QNFrameWidget* pane : {static_cast<QNFrameWidget*>(m_documentMedia), static_cast<QNFrameWidget*>(m_asstreamMedia),
                                static_cast<QNFrameWidget*>(m_lodshareMedia)})
        pane->setFrame(media);

    // The pop-over hangs under the title bar, centred under the toolbar, or
    // at the left edge of the chosen drawing tool.
    const auto xInContainer = [this](const QWidget* view) {
        // Adds up the x offsets from the view to this one. The sum also holds inside the pane
        // container, because that container starts at x 0.
        double x = 0;
        for (const QWidget* w = view; w && w != this; w = w->parentWidget()) x += QNDocumentTitleView::itemFrame(w).x();
        return x;
    };
    QNDocumentToolbar* toolbar = m_doctitleView->annoToolbar();
    const double y = mediaHeight - kPenHeight;
    // The default place is centred under the toolbar: a toolbar at x 100 and 300 wide gives 100 +
    // 150 - 125.5 = 124.5.
    double x = xInContainer(toolbar) + toolbar->frame().width() / 2 - kPenWidth / 2;
    m_penSelectView->setFrame(QRectF(x, y, kPenWidth, kPenHeight));
    QNBaseButton* tool = nullptr;
    // The tag was stored by the last tool press. After hidePenSelectView() it is -1, which matches
    // no case, so the centred place stands.
    switch (m_penSelectView->selectForTag()) {
    case 2: tool = toolbar->toolItemPen(); break;
    case 3: tool = toolbar->toolItemLight(); break;
    case 4: tool = toolbar->toolItemLine(); break;
    case 5: tool = toolbar->toolItemRect(); break;
    case 9: tool = toolbar->toolItemWord(); break;
    default: break;
    }
    if (tool) {
        x = xInContainer(tool);
        m_penSelectView->setFrame(QRectF(x, y, kPenWidth, kPenHeight));
    }
}

// ---- show modes ----

qint64 QNMeetingMultiMediaView::viewShowMode() const { return titles()->showMode(); }
void QNMeetingMultiMediaView::setViewShowMode(qint64 mode) { titles()->setViewShowMode(mode); }

// A document bit says that the document is in the set, not that it is on top; a share or a film
// may cover it.
bool QNMeetingMultiMediaView::isShowDocumentMode() const {
    const qint64 mode = viewShowMode();
    return (mode & 0x1) == 0x1 || (mode & 0x2) == 0x2;
}

bool QNMeetingMultiMediaView::isShowASStreamMode() const {
    const qint64 mode = viewShowMode();
    return (mode & 0x4) == 0x4 || (mode & 0x8) == 0x8;
}

bool QNMeetingMultiMediaView::isShowLiveodItemMode() const {
    const qint64 mode = viewShowMode();
    return (mode & 0x10) == 0x10 || (mode & 0x20) == 0x20;
}

// Shows exactly one pane, with share before film before document. For example 0x25 (0x1, 0x4 and
// 0x20) shows the share; without 0x4 it is 0x21 and the film appears; without 0x20 it is 0x1 and
// the document is back.
void QNMeetingMultiMediaView::resetMultiMediaShowMode(qint64 mode) {
    setViewShowMode(mode);
    const bool share = isShowASStreamMode();
    const bool media = !share && isShowLiveodItemMode();
    m_asstreamMedia->setHidden(!share);
    m_lodshareMedia->setHidden(!media);
    m_documentMedia->setHidden(share || media);
}

// The argument is ignored and the mode is read from the manager, so the mode must be stored there
// before this is called.
void QNMeetingMultiMediaView::resetMultiMediaTitleBarShowMode(qint64) {
    const qint64 mode = viewShowMode();
    QNDocumentTitleView* bar = m_doctitleView;
    if (mode & 0x4) {
        bar->lodToolSuper()->setHidden(true);
        bar->docToolSuper()->setHidden(true);
    } else if (mode & 0x10 || mode & 0x20) {
        // Bit 0x10 decides alone: while it is set the play, stop and slider controls are disabled,
        // even when 0x20 is set too.
        const bool enabled = !(mode & 0x10);
        bar->lodToolSuper()->setHidden(false);
        bar->docToolSuper()->setHidden(true);
        bar->playPauseButton()->setEnabled(enabled);
        bar->playStopButton()->setEnabled(enabled);
        bar->setSliderMouseEnabled(enabled);
    } else {
        bar->lodToolSuper()->setHidden(true);
        bar->docToolSuper()->setHidden(false);
    }
}

// Switches the video of the film's user and of the sharing user on or off. An ID of 0 means there
// is no such user and is skipped; without a broadcast manager nothing happens.
void QNMeetingMultiMediaView::resetMultiMediaVideoDisplayMode(bool display) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingManager* manager = center->broadcastManager();
    if (!manager) return;
    for (const qint64 user : {center->activeLodVideoUserID(), center->activeDesktopShareUserID()}) {
        if (user == 0) continue;
        if (display) manager->displayVideo(user);
        else manager->undisplayVideo(user);
    }
}

// The usual way to change the mode: store it, choose the pane, then fit the bar. Storing comes
// first because the other two steps read the mode back from the manager.
void QNMeetingMultiMediaView::applyMode(qint64 mode) {
    setViewShowMode(mode);
    resetMultiMediaShowMode(mode);
    resetMultiMediaTitleBarShowMode(mode);
}

// ---- keys ----

void QNMeetingMultiMediaView::keyPressEvent(QKeyEvent* event) {
    QNView::keyPressEvent(event);
    keyDownWithKey(event->key());
}

void QNMeetingMultiMediaView::keyDownWithKey(int key) {
    // The document bit can stay set beneath a share or a film, so it is not enough: the arrow keys
    // must not turn pages of a document that is covered.
    const bool documentMode = !isShowASStreamMode() && !isShowLiveodItemMode() && isShowDocumentMode();
    VLDocManager* docs = VLDocManager::shareDocumentManager();
    switch (key) {
    case Qt::Key_Left:
        if (documentMode && docs->currentDocID() != 0 && docs->hasPrevPage()) titles()->titleBarGotoPrevPage(nullptr);
        break;
    case Qt::Key_Right:
        if (documentMode && docs->currentDocID() != 0 && docs->hasNextPage()) titles()->titleBarGotoNextPage(nullptr);
        break;
    case Qt::Key_Escape: {
        // Escape acts only while the window state reports region 1. It just posts the request; the
        // button's look changes later, when viewWillExitFullScreen arrives.
        if (m_paneContext.windowState().regionInViewFullScreen() != 1) break;
        QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
            QString::fromLatin1(MeetingNotificationName::exitFullScreenButtonDidPress),
            QVariantMap{{QStringLiteral("multiMediaView"), QVariant::fromValue(static_cast<QObject*>(this))}},
            std::nullopt, false);
        break;
    }
    default: break;
    }
}

// ---- subscriptions ----

void QNMeetingMultiMediaView::installNotification() {
    nk::NotificationCenter& center = nk::NotificationCenter::defaultCenter();
    // This helper lives only for the length of this method, so holding the center by reference is
    // fine. Each handler is stored with this as observer, which lets one removeObserver(this) drop
    // them all.
    const auto observe = [this, &center](const char* name, std::function<void(const nk::Notification&)> handler) {
        center.addObserver(QString::fromLatin1(name), this, std::move(handler));
    };
    observe(MeetingNotificationName::clearMySelfBroadcastLeave, [this](const nk::Notification&) { leaveBroadcastClearMySelf(); });
    observe(MeetingNotificationName::joinSuccessBroadcastReceive, [this](const nk::Notification&) { receiveBroadcastJoinSuccess(); });
    observe(CenterNotificationName::setRoleLecturer, [this](const nk::Notification& n) { roomDidChangeRoleLecturer(n); });
    observe(CenterNotificationName::cancelRoleLecturer, [this](const nk::Notification& n) { roomDidChangeRoleLecturer(n); });
    observe(CenterNotificationName::setRoleOrganizer, [this](const nk::Notification&) { roomDidChangeRoleOrganizer(); });
    observe(CenterNotificationName::cancelRoleOrganizer, [this](const nk::Notification&) { roomDidChangeRoleOrganizer(); });
    observe(QNNotificationName::didLodResourceRemove, [this](const nk::Notification& n) { broadcastManagerDidLodResourceRemove(n); });
    observe(QNNotificationName::didLodStart, [this](const nk::Notification& n) { broadcastManagerDidLodStart(n); });
    observe(QNNotificationName::didLodFailed, [this](const nk::Notification& n) { broadcastManagerDidLodFailed(n); });
    observe(QNNotificationName::didLodPlaying, [this](const nk::Notification& n) { broadcastManagerDidLodPlaying(n); });
    observe(QNNotificationName::didLodSkip, [this](const nk::Notification& n) { broadcastManagerDidLodSkip(n); });
    observe(QNNotificationName::didLodPause, [this](const nk::Notification& n) { broadcastManagerDidLodPause(n); });
    observe(QNNotificationName::didLodStop, [this](const nk::Notification& n) { broadcastManagerDidLodStop(n); });
    observe(MeetingNotificationName::toolbarItemAnnoTouchUpInside, [this](const nk::Notification& n) { toolBarAnnoViewItemSelectState(n); });
    observe(MeetingNotificationName::viewWillEnterFullScreen, [this](const nk::Notification&) { meetingViewWillEnterFullScreen(); });
    observe(MeetingNotificationName::viewWillExitFullScreen, [this](const nk::Notification&) { meetingViewWillExitFullScreen(); });
    observe(QNNotificationName::didActivateDesktopShare, [this](const nk::Notification& n) { broadcastDidActivateDesktopShare(n); });
    observe(QNNotificationName::didInactivateDesktopShare, [this](const nk::Notification& n) { broadcastDidInactivateDesktopShare(n); });
    observe(MeetingNotificationName::docSelectorCellDidSlideToPage, [this](const nk::Notification& n) { docSelectorCellDidSlideToPageOfDocStep(n); });
    observe(MeetingNotificationName::lodSelectorCellDidClickLod, [this](const nk::Notification& n) { lodSelectorCellDidClickLodOfLiveodItem(n); });
}

void QNMeetingMultiMediaView::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// ---- events ----

void QNMeetingMultiMediaView::hidePenSelectView() {
    m_penSelectView->setHidden(true);
    m_penSelectView->setSelectForTag(-1);
}

// Sets state and colours together, so the button looks pressed in while full screen is on. When
// off, the fill is an invalid QColor and drawing of the fill is disabled.
void QNMeetingMultiMediaView::setFullScreenButtonLook(bool on) {
    QNBaseButton* button = m_doctitleView->fullScreenButton();
    const double alpha = 159.0 / 255.0;
    button->setState(on ? 1 : 0);
    button->setIsDrawFill(on);
    button->setRectFill(on ? QColor::fromRgbF(0.6, 0.6, 0.6, alpha) : QColor());
    button->setOverFill(QColor::fromRgbF(127.0 / 255.0, 127.0 / 255.0, 127.0 / 255.0, alpha));
    button->setDownFill(QColor::fromRgbF(0.4, 0.4, 0.4, alpha));
}

void QNMeetingMultiMediaView::leaveBroadcastClearMySelf() { hidePenSelectView(); }

// A new session starts with no tool options and the button showing normal size, whatever the
// previous one left behind.
void QNMeetingMultiMediaView::receiveBroadcastJoinSuccess() {
    hidePenSelectView();
    setFullScreenButtonLook(false);
}

void QNMeetingMultiMediaView::meetingViewWillEnterFullScreen() { setFullScreenButtonLook(true); }
void QNMeetingMultiMediaView::meetingViewWillExitFullScreen() { setFullScreenButtonLook(false); }

// Reacts only if the lecturer who was replaced or removed is me. My ID must not be 0, or a missing
// old lecturer read as 0 could pass for me.
void QNMeetingMultiMediaView::roomDidChangeRoleLecturer(const nk::Notification& n) {
    const qint64 old = longLongValue(objectOf(n).value(QStringLiteral("oldRoleLecturer")));
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    if (me != 0 && old == me) lodSelectorCellOfRoomDidCancelRoleLecturer();
}

void QNMeetingMultiMediaView::lodSelectorCellOfRoomDidCancelRoleLecturer() {
    const qint64 mode = viewShowMode();
    if (!(mode & 0x20)) return;
    applyMode(mode & ~qint64(0x20));
    titles()->resetPopupButtonSelectorWithDocumentManager();
}

// Reapplies the mode already stored, so callers change the bits first. A null item leaves the
// bar's film details as they were.
void QNMeetingMultiMediaView::updateLodShowState(const QString&, const std::shared_ptr<VLLiveodItem>& item) {
    applyMode(viewShowMode());
    if (item) m_doctitleView->updateLodToolBarWithLiveodItem(item);
}

namespace {

// The media list holds every participant's items; mine to control are the
// listed items of my own files, and all of them while I am a host, as the
// meeting service lets an item's owner or a host alone control it.
bool isMyLiveodItem(const QString& id) {
    // An empty ID, or one not in the list, gives false for everybody, a host included.
    const std::shared_ptr<VLLiveodItem> item = id.isEmpty() ? nullptr : VLLodManager::sharedInstance()->getLiveodItem(id);
    return item && (item->bLocalFile() || QNMeetingCenter::sharedInstance()->isMyUserRoleOrganizer());
}

constexpr qint64 kFilmModes = QNMultiTitleViewManage::kShowMediaViewOnly | QNMultiTitleViewManage::kShowMediaControllable;

// `mode` showing a film, with the controls live when it is `mine` to
// control and greyed when it is not.
qint64 filmShown(qint64 mode, bool mine) {
    // Both film bits are cleared before one is set, so the result never carries the two together,
    // and the document and share bits pass through unchanged.
    return (mode & ~kFilmModes) | (mine ? QNMultiTitleViewManage::kShowMediaControllable : QNMultiTitleViewManage::kShowMediaViewOnly);
}

}  // namespace

// Common path of the start, skip, pause and playing events. It stores the film bit that fits my
// rights, then updates the pane and bar. With both flags set it also makes this the film that the
// selector names; playing events pass false and leave the selector and the remembered item alone.
void QNMeetingMultiMediaView::lodEvent(const nk::Notification& n, bool pointSelector, bool touchSelector) {
    const QVariantMap info = objectOf(n);
    const QString id = info.value(QStringLiteral("strID")).toString();
    // A missing or differently typed entry yields a null pointer, which the calls below have to be
    // given as it is.
    const auto item = info.value(QStringLiteral("liveodItem")).value<std::shared_ptr<VLLiveodItem>>();
    const bool listed = isMyLiveodItem(id);
    setViewShowMode(filmShown(viewShowMode(), listed));
    if (pointSelector && touchSelector) {
        // Kept so that the selector can name this film again when a desktop share that covers it
        // ends.
        m_lastLodItem = item;
        // The title bar's media buttons act on the film it shows.
        if (!id.isEmpty()) titles()->setCurrentSelectLiveodItemID(id);
        titles()->resetPopupButtonSelectorWithLiveodItem(item);
    }
    updateLodShowState(id, item);
}

void QNMeetingMultiMediaView::broadcastManagerDidLodStart(const nk::Notification& n) { lodEvent(n, true, true); }
void QNMeetingMultiMediaView::broadcastManagerDidLodSkip(const nk::Notification& n) { lodEvent(n, true, true); }
void QNMeetingMultiMediaView::broadcastManagerDidLodPause(const nk::Notification& n) { lodEvent(n, true, true); }
void QNMeetingMultiMediaView::broadcastManagerDidLodPlaying(const nk::Notification& n) { lodEvent(n, false, false); }

void QNMeetingMultiMediaView::broadcastManagerDidLodFailed(const nk::Notification& n) {
    const QString id = objectOf(n).value(QStringLiteral("strID")).toString();
    const bool listed = isMyLiveodItem(id);
    setViewShowMode(viewShowMode() & ~qint64(listed ? 0x20 : 0x10));
    updateLodShowState(id, nullptr);
    titles()->resetPopupButtonSelectorWithDocumentManager();
}

void QNMeetingMultiMediaView::broadcastManagerDidLodStop(const nk::Notification& n) {
    const auto item = objectOf(n).value(QStringLiteral("liveodItem")).value<std::shared_ptr<VLLiveodItem>>();
    // The bar keeps the stopped film's look, for when it is picked again.
    if (item) m_doctitleView->updateLodToolBarWithLiveodItem(item);
    // One item plays at a time: the one that stopped is the one shown.
    leaveLiveodItem();
}

// Removing some other film leaves the display alone. With no film selected there is nothing to
// compare, so any removal leaves film mode.
void QNMeetingMultiMediaView::broadcastManagerDidLodResourceRemove(const nk::Notification& n) {
    const QString shown = titles()->currentSelectLiveodItemID();
    if (shown.isEmpty() || shown == objectOf(n).value(QStringLiteral("strID")).toString()) leaveLiveodItem();
}

// Drops both film bits and keeps the rest, so a running share stays on screen. Without a film bit
// it returns early, so a removal that follows a stop does not reset the selector a second time.
void QNMeetingMultiMediaView::leaveLiveodItem() {
    if (!(viewShowMode() & kFilmModes)) return;
    applyMode(viewShowMode() & ~kFilmModes);
    titles()->resetPopupButtonSelectorWithDocumentManager();
}

void QNMeetingMultiMediaView::roomDidChangeRoleOrganizer() {
    const qint64 mode = viewShowMode();
    if (!(mode & kFilmModes)) return;
    const QString id = titles()->currentSelectLiveodItemID();
    VLLodManager* lods = VLLodManager::sharedInstance();
    // The selected film counts as running only if it is also the current one; another item playing
    // does not keep this one on screen.
    const bool running = !id.isEmpty() && id == lods->currentLodID() && lods->isHasOneLodItemRunning();
    const bool mine = isMyLiveodItem(id);
    // A film picked that neither runs nor is mine to play gives way.
    if (!running && !mine) return leaveLiveodItem();
    applyMode(filmShown(mode, mine));
}

void QNMeetingMultiMediaView::toolBarAnnoViewItemSelectState(const nk::Notification& n) {
    auto* item = qobject_cast<QNBaseButton*>(objectOf(n).value(QStringLiteral("itemView")).value<QObject*>());
    // The button may have been destroyed between the press and this call, in which case the
    // notification carries a null pointer.
    if (!item) return;
    // The button's state tells whether the press put the tool down, and then the options go
    // whichever tool it was.
    if (item->state() != 1) return hidePenSelectView();
    switch (item->tag()) {
    // Laser pointer and eraser have no pen options, so choosing one closes those of the tool
    // before it.
    case 1:
    case 7: hidePenSelectView(); break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
        m_penSelectView->setHidden(false);
        m_penSelectView->setShowState(item->tag() == 9 ? 1 : 0);
        // The tag has to be stored before layoutAllSubviews() below, which reads it to put the
        // pop-over at this tool's left edge. Pressing line (4) after pen (2) thus moves the
        // pop-over across.
        m_penSelectView->setSelectForTag(item->tag());
        m_penSelectView->updatePenSelectShowStateWithTag(item->tag());
        layoutAllSubviews();
        break;
    // Undo and clear end here when switched on, and the options of the chosen tool stay open.
    default: break;
    }
}

void QNMeetingMultiMediaView::broadcastDidActivateDesktopShare(const nk::Notification& n) {
    const qint64 user = longLongValue(objectOf(n).value(QStringLiteral("userID")));
    // The share bit is added to the others, not put in their place: 0x21 becomes 0x25, which
    // remembers the film and the document for when the share ends.
    applyMode(viewShowMode() | 0x4);
    titles()->resetPopupButtonSelectorWithDesktopShareUser(user);
}

void QNMeetingMultiMediaView::broadcastDidInactivateDesktopShare(const nk::Notification&) {
    applyMode(viewShowMode() & ~qint64(0x4));
    // The pane that takes over names itself: the media item it plays, or
    // else the current document.
    if (viewShowMode() & (0x10 | 0x20)) titles()->resetPopupButtonSelectorWithLiveodItem(m_lastLodItem);
    else titles()->resetPopupButtonSelectorWithDocumentManager();
}

void QNMeetingMultiMediaView::docSelectorCellDidSlideToPageOfDocStep(const nk::Notification&) {
    // Paging in the selector brings the document forward by dropping the controllable film: 0x21
    // becomes 0x1. A film shown with 0x10 keeps its bit and stays in front.
    applyMode(viewShowMode() & ~qint64(0x20));
}

void QNMeetingMultiMediaView::lodSelectorCellDidClickLodOfLiveodItem(const nk::Notification& n) {
    // Another's film, chosen by a presenter who is no host, is not mine to
    // play: the pane follows that film's own events instead.
    const QString id = objectOf(n).value(QStringLiteral("lodID")).toString();
    // Picking a film of mine brings its pane up at once, 0x1 becoming 0x21, without starting
    // playback here. The remembered item and the bar's film details are filled in later, by the
    // film's own events.
    if (isMyLiveodItem(id)) applyMode(viewShowMode() | 0x20);
}
