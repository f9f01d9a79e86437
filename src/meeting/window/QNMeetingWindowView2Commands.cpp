// Toolbar presses, share choices, menus and menu commands, and the content
// view's subscriptions.

#include "bridge/CameraCaptureCalls.h"
#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "media/QNDesktopEngine.h"
#include "media/VLCameraEngine.h"
#include "meeting/MeetingNotificationNames.h"
#include "meeting/chat/QNMeetingChatPreview.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "meeting/dialogs/QNMeetingCameraView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "meeting/toolbar/MyMenuHelper.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/video/QNMeetingVideoView2.h"
#include "meeting/video/QNVideoRegionView.h"
#include "meeting/window/MeetingAppCalls.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "records/VLChatMessageInfo.h"
#include "ui/MyFlashLightView.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNBaseButton.h"
#include "ui/QNMenu.h"
#include "util/QNDispatchThreadHelp.h"
#include "util/ValueConversions.h"
#include "bridge/BridgeDefaultsKeys.h"
#include "bridge/BridgeVideoDefaultsKeys.h"
#include "center/CenterDefaultsKeys.h"
#include "meeting/settings/SettingsDefaultsKeys.h"
#include "dispatch/WindowRegistryKeys.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// Counts every video in the region, my own included; the test and the number in the refusal text
// both use it, so they stay in step.
constexpr int kMaxBroadcastVideos = 4;

// A notification posted without an object gives an empty map, so the handlers can look up keys
// without testing for a payload first.
QVariantMap payloadOf(const nk::Notification& n) { return n.object.value_or(QVariantMap()); }

// Null when the key is missing or holds some other type of object; callers then fall back on the
// toolbar's own item or on a default position.
QNLeftToolBarItemView* itemViewOf(const QVariantMap& payload) {
    return qobject_cast<QNLeftToolBarItemView*>(payload.value(QStringLiteral("itemView")).value<QObject*>());
}

// A registry operation of the dispatch, queued to a later turn.
void queueDialog(void (QNMeetingDelegate::*show)(bool)) {
    // The closure holds only the member pointer and looks the dispatch up when it runs, so it does
    // not need this view to be alive by then.
    QNDispatchThreadHelp::callInMainThread([show] { (QNMeetingDelegate::sharedInstance()->*show)(false); });
}

// Reads back the decimal text that storeDefault writes. The callers treat 0 as no usable value.
qint64 defaultsInteger(const QString& key) {
    return longLongValue(nk::UserDefaults::standard().stringForKey(key));
}

void storeDefault(const QString& key, qint64 value) {
    nk::UserDefaults::standard().setString(key, QString::number(value));
}

}  // namespace

// ---- presses ----

void QNMeetingWindowView2::toolBarItemLeftButtonDidPressed(const nk::Notification& notification) {
    const QVariantMap payload = payloadOf(notification);
    const qint64 tag = longLongValue(payload.value(QStringLiteral("itemTag")));
    QNLeftToolBarItemView* pressed = itemViewOf(payload);
    QNLeftToolBarView* toolbar = m_leftToolbar;
    switch (tag) {
    case 1:
    case 3:
    case 7: {
        // Tags 1 and 3 both stand for the audio item and 7 for the hand item. The item is taken
        // from the toolbar, not from the payload.
        QNLeftToolBarItemView* item = toolbar ? (tag == 7 ? toolbar->handItem() : toolbar->audioItem()) : nullptr;
        // The connection is tested before the press is passed on, so offline the press ends in a
        // message at the item and the toolbar never acts on it.
        if (checkIsInternetConnectionReachability(item) && toolbar) toolbar->leftItemButtonTouchUpInside(item);
        break;
    }
    case 4: {
        QNLeftToolBarItemView* item = toolbar ? toolbar->videoItem() : nullptr;
        QNVideoRegionView* region = m_videoView;
        const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
        // Four shown videos are the most; my own camera can always be stopped.
        if (region && !region->getVideoItemInfoByItemID(me) && region->videoItemInfos().size() >= kMaxBroadcastVideos) {
            if (item)
                item->showDismissPopoverForciblyMessage(
                    QStringLiteral("最多广播%1路视频，请先关闭1路后，再广播新的视频").arg(kMaxBroadcastVideos), 1);
            break;
        }
        if (checkIsInternetConnectionReachability(item) && toolbar) toolbar->leftItemButtonTouchUpInside(item);
        break;
    }
    case 5: {
        QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
        // While the application-share window is still registered, a press brings that window up
        // again and skips both the connection test and the chooser.
        if (dispatch->hasWindowController(QString::fromLatin1(nk::registrykeys::kShareApp))) {
            queueDialog(&QNMeetingDelegate::showShareAppWindowViewController);
            break;
        }
        // A message about the connection needs an item to sit at: the one pressed, or the
        // toolbar's share item when the payload names none.
        if (!checkIsInternetConnectionReachability(pressed ? pressed : (toolbar ? toolbar->shareItem() : nullptr)))
            break;
        auto* chooser = qobject_cast<MyMeetingWindowController*>(dispatch->shareDataWindowController());
        if (!chooser) {
            nk::log::write(QStringLiteral("[meeting] no share chooser under MyShareDataWindowControllerKey"));
            break;
        }
        // Both the pane and its controller are held by QPointer because either may be deleted
        // while doModal runs. The pointers then read null instead of dangling, and the choice is
        // taken from whichever is left, or is 0, which starts nothing.
        QPointer<QObject> view = chooser->contentView();
        QPointer<QObject> guard(chooser);
        chooser->doModal(window());
        // The pane's choice; once the pane has gone, the copy its controller kept.
        const qint64 choice = view    ? view->property("selectTag").toLongLong()
                              : guard ? guard->property("selectTag").toLongLong()
                                      : 0;
        QPointer<QNMeetingWindowView2> self(this);
        // The choice is acted on in a later turn, after this handler has returned. The view may be
        // gone by then, so the closure tests a QPointer and captures no bare this.
        QNDispatchThreadHelp::callInMainThread([self, choice] {
            if (self) self->toolBarItemShareButtonDidPressed(choice);
        });
        break;
    }
    case 6: {
        QNLeftToolBarItemView* item = pressed ? pressed : (toolbar ? toolbar->chatItem() : nullptr);
        // State 1 is the mark that chatViewDidReceiveChatMessageInfo sets for an incoming message.
        // Opening the chat takes it back to 0, and the resource update has to follow the state
        // change for the item to show it.
        if (item && item->itemState() == 1) {
            item->setItemState(0);
            item->updateToolBarItemResourceByTagOrStateChange();
        }
        QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
        // The chat view's button and input states are brought up to date before its window is
        // shown; without a chat view the window is still requested.
        if (auto* chat = qobject_cast<QNMeetingChatView*>(dispatch->chatView())) {
            chat->updateChatMessageCheckButtonState();
            chat->updateChatMessageTextInputViewState();
        }
        dispatch->showChatWindowViewController(false);
        break;
    }
    // This item's main button has no action of its own, so it opens the same menu as its right
    // button, using the same payload.
    case 8: toolBarItemRightButtonDidPressed(notification); break;
    default: break;  // 9, the network state, shows its own popover
    }
}

// Returns whether the meeting can be reached and, when it cannot, shows the center's explanation
// at the view. A null view still gets the answer, only without a message.
bool QNMeetingWindowView2::checkIsInternetConnectionReachability(QNLeftToolBarItemView* view) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (center->isMeetingReach()) return true;
    if (view) view->showDismissPopoverErrorsMessage(center->reachabilityStringInfo(), 2);
    return false;
}

// ---- share ----

namespace {

void startShare(QNLeftToolBarItemView* share, const std::function<bool()>& start) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    const auto refuse = [share](const QString& text) {
        if (share) share->showDismissPopoverForciblyMessage(text, 1);
    };
    if (!center->isMyUserRoleLecturer()) return refuse(QStringLiteral("需要主讲人权限，本次操作取消"));
    if (!QNMultiTitleViewManage::sharedInstance()->isCanSetDocSelectorByDesktopShareStart())
        return refuse(QStringLiteral("检查到有共享在运行，请检查关闭后重试"));
    if (QNDesktopEngine::sharedInstance()->isBegin()) return refuse(QStringLiteral("共享已经开始，请先停止后再操作"));
    // A failed start returns here, before the main window is miniaturized, so the user stays in
    // the meeting window and sees the error at the share item.
    if (!start()) {
        if (share) share->showDismissPopoverErrorsMessage(QStringLiteral("共享操作失败，请检查并稍后重试"), 1);
        return;
    }
    // Only a share that is running gets this far: the meeting window goes out of the way first,
    // then the stream window comes up. A missing controller or button skips just the
    // miniaturizing.
    if (QNMeetingWindowController* controller = QNMeetingWindowController::existingController())
        if (QNWindowButton* button = controller->windowMiniaturizeButton()) button->performClick();
    QNMeetingDelegate::sharedInstance()->showASStreamWindowViewController(false);
}

}  // namespace

// Carries out the chooser's selection. Choices 1, 2 and 4 go to the multi-view area and do nothing
// without it; 3 and 5 lead to screen sharing. Any other value, such as the 0 left when the chooser
// has gone, is ignored.
void QNMeetingWindowView2::toolBarItemShareButtonDidPressed(qint64 tag) {
    QNLeftToolBarItemView* share = m_leftToolbar ? m_leftToolbar->shareItem() : nullptr;
    switch (tag) {
    case 1:
        if (m_multiMediaView)
            m_multiMediaView->DocOpenRemoteFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), true);
        break;
    case 2:
        if (m_multiMediaView) m_multiMediaView->DocNewWhiteboard(QString(), false);
        break;
    case 4:
        if (m_multiMediaView)
            m_multiMediaView->LodOpenRemoteFile(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation), true);
        break;
    case 5:
        // This choice only opens the application list. The capture itself starts later in
        // toolBarItemShareApplicationDidPressed, where startShare makes the full set of tests;
        // here a running share is turned away before the list appears.
        if (QNDesktopEngine::sharedInstance()->isBegin()) {
            if (share) share->showDismissPopoverForciblyMessage(QStringLiteral("共享已经开始，请先停止后再操作"), 1);
            break;
        }
        QNMeetingDelegate::sharedInstance()->showShareAppWindowViewController(false);
        break;
    case 3: startShare(share, [] { return QNDesktopEngine::sharedInstance()->startCaptureASStreamDesktop(); }); break;
    default: break;
    }
}

void QNMeetingWindowView2::toolBarItemShareApplicationDidPressed(const nk::Notification& notification) {
    const qint64 number = integerValue(payloadOf(notification).value(QStringLiteral("windowNumber")));
    // Zero means no window was named, so the call ends before any test or message.
    if (number == 0) return;
    QNLeftToolBarItemView* share = m_leftToolbar ? m_leftToolbar->shareItem() : nullptr;
    // The number is captured by value, and the capture starts only if startShare's tests pass.
    startShare(share, [number] {
        return QNDesktopEngine::sharedInstance()->startCaptureASStreamWithWindow(uint32_t(number));
    });
}

// ---- menus ----

QNMenu* QNMeetingWindowView2::toolBarItemMenuWithTag(qint64 tag) {
    MyMenuHelper& helper = MyMenuHelper::sharedInstance();
    switch (tag) {
    case 1:
    case 3: return helper.menuAudioInfoWithUserRole(0);
    case 4: return helper.menuVideoInfoWithUserRole(0);
    case 8: return helper.menuMoresInfoWithUserRole(0);
    default: return nullptr;
    }
}

void QNMeetingWindowView2::toolBarItemRightButtonDidPressed(const nk::Notification& notification) {
    const QVariantMap payload = payloadOf(notification);
    QNMenu* menu = toolBarItemMenuWithTag(longLongValue(payload.value(QStringLiteral("itemTag"))));
    // A tag without a menu leaves the previous menu and m_menu untouched.
    if (!menu) return;
    QNLeftToolBarItemView* item = itemViewOf(payload);
    // The earlier menu is replaced, so the helper must hand out a new object for each pop-up; the
    // same one returned twice would be deleted while in use. Deferred deletion lets events still
    // being handled in the old menu finish, and the QPointer is null if it has already gone.
    if (m_menu) m_menu->deleteLater();
    m_menu = menu;
    // The menu's top-left corner at the item's top-right corner, beside the
    // 120 pt toolbar column.
    QPoint anchor = mapToGlobal(QPoint(120, 0));
    // Subtracting the item's x in the window cancels its indent. An item at x = 10 gets an offset
    // of 110, so the menu opens 120 pt from the window's left edge whatever the indent, level with
    // the item's top.
    if (item) anchor = item->mapToGlobal(QPoint(0, 0)) + QPoint(120 - item->mapTo(window(), QPoint(0, 0)).x(), 0);
    menu->popUpMenuPositioningItem(anchor);
}

void QNMeetingWindowView2::toolBarItemRightMenuItemDidPressed(const nk::Notification& notification) {
    const QVariantMap payload = payloadOf(notification);
    menuCommandWithTag(longLongValue(payload.value(QStringLiteral("itemTag"))),
                       payload.value(QStringLiteral("representedObject")));
}

// Runs one menu command. Dialogs are queued to a later turn, while settings, the recorder controls
// and the room lock are handled at once.
void QNMeetingWindowView2::menuCommandWithTag(qint64 tag, const QVariant& representedObject) {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // The whole range shares one handler: the tag only says that a device entry was chosen, and
    // the represented object says which.
    if (tag >= 210 && tag <= 226) {
        saveVideoPixelSize(representedObject);
        return;
    }
    switch (tag) {
    case 103: queueDialog(&QNMeetingDelegate::showCallPhoneWindowViewController); break;
    case 202: queueDialog(&QNMeetingDelegate::showCameraWindowViewController); break;
    case 203: {
        // Brings back the size that command 204 put aside, with 320 x 240 standing in for a side
        // that was never kept.
        qint64 w = 320;
        qint64 h = 240;
        if (const qint64 old = defaultsInteger(QString::fromLatin1(nk::centerkeys::kOldNoZeroVideoWidth))) w = old;
        if (const qint64 old = defaultsInteger(QString::fromLatin1(nk::centerkeys::kOldNoZeroVideoHeight))) h = old;
        const qint64 mw = defaultsInteger(QString::fromLatin1(nk::bridgekeys::kExtraVideoMaxWidth));
        const qint64 mh = defaultsInteger(QString::fromLatin1(nk::bridgekeys::kExtraVideoMaxHeight));
        // One side over its maximum replaces both sides. A kept 1280 x 720 with a maximum of 640 x
        // 480 becomes 640 x 480; with both maximums at 0, any kept size counts as too large and
        // 320 x 240 is used.
        if (w > mw || h > mh) {
            w = mw != 0 ? mw : 320;
            h = mh != 0 ? mh : 240;
        }
        storeDefault(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth), w);
        storeDefault(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight), h);
        break;
    }
    case 204:
        // The current size is copied aside before it is zeroed below, since command 203 restores
        // from that copy. Zero sides are not copied, so choosing this command twice keeps the last
        // real size.
        if (const qint64 w = defaultsInteger(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth)))
            storeDefault(QString::fromLatin1(nk::centerkeys::kOldNoZeroVideoWidth), w);
        if (const qint64 h = defaultsInteger(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight)))
            storeDefault(QString::fromLatin1(nk::centerkeys::kOldNoZeroVideoHeight), h);
        storeDefault(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth), 0);
        storeDefault(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight), 0);
        break;
    case 302:
        // Toggles on what the controls report about themselves, so it stays right after
        // updateRecorderViewShowOrHide has shown or hidden them.
        if (RecorderViewCalls* recorder = recorderView()) {
            if (recorder->isShowRecorderView()) recorder->hideRecorderView();
            else recorder->showRecorderView();
        }
        break;
    case 303:
        if (!center->checkIsInternetConnectionReachability()) break;
        // Asks for the opposite of the center's present value: 0 requests a lock, anything else
        // requests its release.
        if (QNMeetingManager* manager = center->broadcastManager()) manager->setRoomLock(center->broadcastLocked() == 0);
        break;
    case 304: MeetingAppCalls::current().showHelp(); break;
    case 305: MeetingAppCalls::current().orderFrontStandardAboutPanel(); break;
    case 104: queueDialog(&QNMeetingDelegate::showMicphoneWindowViewController); break;
    case 307: queueDialog(&QNMeetingDelegate::showSetNameWindowViewController); break;
    case 308: queueDialog(&QNMeetingDelegate::showNetworkWindowViewController); break;
    case 309: queueDialog(&QNMeetingDelegate::showAddressWindowViewController); break;
    case 310: queueDialog(&QNMeetingDelegate::showMessageWindowViewController); break;
    case 417: queueDialog(&QNMeetingDelegate::showRoomHostWindowViewController); break;
    default: break;  // headers, the built-in devices, disabled rows
    }
}

// Stores the chosen device's unique name, then applies it to a camera already running. A value
// that is not a map, an empty name or the name already stored ends the call, so picking the
// current device again does not restart the camera.
void QNMeetingWindowView2::saveVideoPixelSize(const QVariant& representedObject) {
    if (representedObject.typeId() != QMetaType::QVariantMap) return;
    const QString name = representedObject.toMap().value(QStringLiteral("uniqueName")).toString();
    auto& defaults = nk::UserDefaults::standard();
    if (name.isEmpty() || name == defaults.stringForKey(QString::fromLatin1(nk::bridgekeys::kSaveVideoUniqueName))) return;
    defaults.setString(QString::fromLatin1(nk::bridgekeys::kSaveVideoUniqueName), name);
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    VLCameraEngine* camera = VLCameraEngine::sharedInstance();
    // The status is a set of bits, so each state is tested by mask. With the camera window
    // registered and previewing, the switch goes through its view, which is given the new name
    // before it refreshes its sizes and rebuilds the preview.
    if (dispatch->hasWindowController(QString::fromLatin1(nk::registrykeys::kCamera)) &&
        (camera->myStatus() & VLCameraEngine::kStatusPreview)) {
        if (auto* view = qobject_cast<QNMeetingCameraView*>(dispatch->cameraView())) {
            view->setOldSaveVideoUniqueName(name);
            view->updatePopupPixelSizeCurrentCameraInfo();
            view->resetCameraPreviewLayer();
        }
        return;
    }
    // Without the camera window, a camera that is capturing is switched directly in the engine at
    // the saved size. In the remaining cases the stored name is the only effect.
    if (!dispatch->hasWindowController(QString::fromLatin1(nk::registrykeys::kCamera)) &&
        (camera->myStatus() & VLCameraEngine::kStatusCapture)) {
        const int w = int(defaultsInteger(QString::fromLatin1(nk::bridgekeys::kSaveVideoWidth)));
        const int h = int(defaultsInteger(QString::fromLatin1(nk::bridgekeys::kSaveVideoHeight)));
        // No window is there to receive a preview, so the delegate is dropped before the reset and
        // the preview is stopped right after it.
        camera->setPreviewDelegate(nullptr);
        camera->resetCameraPreview(name, w, h, 15);
        camera->stopCameraPreview();
    }
}

// ---- subscriptions ----

void QNMeetingWindowView2::installNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // Each handler is registered with this view as the observer, which lets uninstallNotification
    // drop them all with a single call.
    const auto on = [this, &center](const char* name, void (QNMeetingWindowView2::*handler)(const nk::Notification&)) {
        center.addObserver(QString::fromLatin1(name), this, [this, handler](const nk::Notification& n) { (this->*handler)(n); });
    };
    on(MeetingNotificationName::toolBarLeftButtonDidPressed, &QNMeetingWindowView2::toolBarItemLeftButtonDidPressed);
    on(MeetingNotificationName::toolBarRightButtonDidPressed, &QNMeetingWindowView2::toolBarItemRightButtonDidPressed);
    on(MeetingNotificationName::toolBarRightMenuItemDidPressed, &QNMeetingWindowView2::toolBarItemRightMenuItemDidPressed);
    on(MeetingNotificationName::toolBarShareApplicationDidPressed,
       &QNMeetingWindowView2::toolBarItemShareApplicationDidPressed);
    on(MeetingNotificationName::chatViewDidReceiveChatMessageInfo,
       &QNMeetingWindowView2::chatViewDidReceiveChatMessageInfo);
    // Gaining and losing the organizer role share a handler, because it compares both user IDs in
    // the payload with mine.
    on(MeetingNotificationName::roomDidSetRoleOrganizer, &QNMeetingWindowView2::roomDidChangeRoleOrganizer);
    on(MeetingNotificationName::roomDidCancelRoleOrganizer, &QNMeetingWindowView2::roomDidChangeRoleOrganizer);
    center.addObserver(QString::fromLatin1(MeetingNotificationName::videoViewShow), this,
                       [this](const nk::Notification&) { showRightContainerVideoView(); });
    center.addObserver(QString::fromLatin1(MeetingNotificationName::videoViewHidden), this,
                       [this](const nk::Notification&) { hideRightContainerVideoView(); });
}

void QNMeetingWindowView2::uninstallNotification() { nk::NotificationCenter::defaultCenter().removeObserver(this); }

// Marks the chat item for a new message and then alerts once, by preview or by light. A visible
// chat window or a message of type 4 leaves the item unmarked. A payload without a message still
// marks it, though no preview can follow.
void QNMeetingWindowView2::chatViewDidReceiveChatMessageInfo(const nk::Notification& notification) {
    const QVariantMap payload = payloadOf(notification);
    const qint64 isPublic = longLongValue(payload.value(QStringLiteral("isPublic")));
    auto message = payload.value(QStringLiteral("messageInfo")).value<std::shared_ptr<VLChatMessageInfo>>();
    QNLeftToolBarItemView* item = m_leftToolbar ? m_leftToolbar->chatItem() : nullptr;
    if (!item) return;
    QNMeetingDelegate* dispatch = QNMeetingDelegate::sharedInstance();
    if (QWidget* chat = dispatch->windowForKey(QString::fromLatin1(nk::registrykeys::kChat)); chat && chat->isVisible())
        return;
    if (message && message->messageType() == 4) return;
    if (item->itemState() != 1) {
        item->setItemState(1);
        item->updateToolBarItemResourceByTagOrStateChange();
    }
    MyFlashLightView* light = item->flashlightView();
    // An alert is already under way, so the mark above is enough. A second message arriving during
    // the blinking neither replaces the preview nor resets the light.
    if (light && light->isBlinking()) return;
    const QString key =
        isPublic == 1 ? QString::fromLatin1(nk::settingskeys::kNotifChatPublic) : QString::fromLatin1(nk::settingskeys::kNotifChatPrivate);
    // Public and private messages have separate settings. A nonzero value asks for the preview;
    // zero leaves just the coloured frame, provided the item has a light.
    if (defaultsInteger(key) != 0) showDismissPopoverChatMessage(item, message, 1);
    else if (light) light->setStrokeLight(QColor(121, 147, 231, 239));
}

void QNMeetingWindowView2::showDismissPopoverChatMessage(QNLeftToolBarItemView* item,
                                                         const std::shared_ptr<VLChatMessageInfo>& message,
                                                         quint32 arrowDirection) {
    if (!item || !message || !message->chatMessage()) return;
    QWidget* top = item->window();
    // For a widget without a parent, window() returns the widget itself, so top == item means the
    // item has not been placed in a window and the popover would have nothing to attach to.
    if (!top || top == item || !top->isVisible()) return;
    if (m_isFullScreenViewMode && m_theFullScreenState == 2) return;  // the video pane fills the screen
    // The cast gives both branches of the conditional a common pointer type.
    QWidget* anchor = m_isFullScreenViewMode && m_theFullScreenState == 1 ? static_cast<QWidget*>(item)
                                                                          : item->leftBaseButton();
    // isHidden() covers only a widget's own hidden flag, so the anchor and the item are tested
    // separately, in addition to the window's visibility above.
    if (!anchor || anchor->isHidden() || item->isHidden()) return;
    // One message at the item at a time: a text message still up goes, its
    // frame staying with the preview.
    item->closePopoverLeavingFlashlight();
    // The provider is shared, so this view's context is set anew before each preview.
    QNMeetingChatPreviewProvider::shared().setPaneContext(m_paneContext);
    m_chatNotice.showChat(anchor, item->flashlightView(), message, arrowDirection, [this] { m_chatNotice.close(); });
    // The window is watched only once a preview has really come up.
    if (m_chatNotice.controller()) watchWindowForChatNotice();
}

void QNMeetingWindowView2::watchWindowForChatNotice() {
    // The observer object doubles as the mark that registration is done. Later previews reuse it,
    // so a window event does not call the closures several times over.
    if (m_chatNoticeObserver) return;
    // As a message of the item itself: the window's moves, resizes, zooms
    // and full-screen changes close it.
    m_chatNoticeObserver = std::make_unique<QObject>();
    auto& center = nk::NotificationCenter::defaultCenter();
    for (const char* name : {MeetingNotificationName::windowWillMove, MeetingNotificationName::windowWillResize,
                             MeetingNotificationName::windowWillUseStandardFrame, MeetingNotificationName::windowWillMiniaturize,
                             MeetingNotificationName::windowDidDeminiaturize, MeetingNotificationName::viewWillEnterFullScreen,
                             MeetingNotificationName::viewWillExitFullScreen, MeetingNotificationName::windowWillEnterFullScreen,
                             MeetingNotificationName::windowWillExitFullScreen})
        center.addObserver(QString::fromLatin1(name), m_chatNoticeObserver.get(), [this](const nk::Notification& n) {
            // The payload names the meeting view concerned; events for another view, or without a
            // payload, leave this preview up.
            if (n.object && n.object->value(QStringLiteral("meetingView")).value<QObject*>() == this) m_chatNotice.close();
        });
}

void QNMeetingWindowView2::roomDidChangeRoleOrganizer(const nk::Notification& notification) {
    const QVariantMap payload = payloadOf(notification);
    const qint64 me = QNMeetingCenter::sharedInstance()->myUserID();
    if (longLongValue(payload.value(QStringLiteral("newRoleOrganizer"))) == me) updateRecorderViewShowOrHide();
    if (longLongValue(payload.value(QStringLiteral("oldRoleOrganizer"))) == me) updateRecorderViewShowOrHide();
}

// Brings the controls in line with my role and the recording, calling show or hide only when they
// are in the other state.
void QNMeetingWindowView2::updateRecorderViewShowOrHide() {
    RecorderViewCalls* recorder = recorderView();
    if (!recorder) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    // A paused recording (status 2) shows the controls to a new host too.
    const qint64 status = center->recordingStatus();
    if (center->isMyUserRoleOrganizer()) {
        // For the organizer this only ever shows: with any status other than 1 or 2 the controls
        // stay as they are, so ones opened by menu command 302 are not closed here.
        if ((status == 1 || status == 2) && !recorder->isShowRecorderView()) recorder->showRecorderView();
    } else if (recorder->isShowRecorderView()) {
        recorder->hideRecorderView();
    }
}
