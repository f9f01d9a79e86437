#pragma once
// The content view of the main meeting window: from left to right the
// toolbar column (120 pt, logo over the toolbar), the middle region with the
// multi-view area, and the right pane (396 pt) with the video panel over
// the participants panel and an 8 pt collapse strip on its left edge; the
// leaving overlay covers everything. Not flipped (origin bottom-left). The
// right pane collapses to its strip; one region can fill the view in view
// full screen (state 1 the middle region, 2 the video panel). The view
// decides what toolbar presses, share choices and menu commands do, and
// shows the video panel while videos are shown. It builds each pane with
// its pane context and answers the panes' requests. Main thread.

#include "dispatch/MeetingWindowCalls.h"
#include "meeting/shared/QNPaneContext.h"
#include "ui/QNPopoverMessageHost.h"
#include "ui/QNView.h"

#include <QColor>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class MyBaseView;
class QNBaseView;
class QNLeftBytesStatePopover;
class QNLeftToolBarItemView;
class QNLeftToolBarView;
class QNMeetingBaseLoading;
class QNMeetingContactView2;
class QNMeetingMultiMediaView;
class QNMeetingRecorderView;
class QNMeetingVideoView2;
class QNMenu;
class QNMenuItem;
class QNStateButton;
class QNVideoRegionView;
class VLChatMessageInfo;
namespace nk {
struct Notification;
}

class QNMeetingWindowView2 : public QNView, public MeetingContentViewCalls, public QNPaneRequests {
    Q_OBJECT
public:
    explicit QNMeetingWindowView2(const QRectF& frame, QWidget* parent = nullptr);
    ~QNMeetingWindowView2() override;

    // ---- life cycle and layout ----
    void initVariable() override;
    void initAllViewVariable();
    void installAllSubviewsWhenHasParentWindow();
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void layoutContainerAllSubviews();
    void layoutContainerNormalAllSubviews();
    void layoutContainerOtherSubviews();
    void layoutContainerMultiFullScreen();
    void layoutContainerVideoFullScreen();
    QNStateButton* hideButtonWithRect(const QRectF& rect);
    void installNotification() override;
    void uninstallNotification() override;

    // ---- regions ----
    MyBaseView* leftContainer() const { return m_leftContainer; }
    QNBaseView* leftMainLogo() const { return m_leftMainLogo; }
    QNLeftToolBarView* leftToolBarView() const { return m_leftToolbar; }
    MyBaseView* topShadowView() const { return m_topShadowView; }
    MyBaseView* leftShadowView() const { return m_leftShadowView; }
    MyBaseView* rightShadowView() const { return m_rightShadowView; }
    MyBaseView* multiContainerView() const { return m_multiContainer; }
    QNMeetingMultiMediaView* multiMediaView() const { return m_multiMediaView; }
    MyBaseView* rightContainer() const { return m_rightContainer; }
    QNStateButton* rightHideButton() const { return m_rightHideButton; }
    QNMeetingVideoView2* videoContainer() const { return m_videoContainer; }
    QNVideoRegionView* videoView() const { return m_videoView; }
    QNMeetingContactView2* contactView() const { return m_contactView; }
    QNMeetingBaseLoading* leaveingView() const { return m_leaveingView; }
    QColor leftBackgroundColor() const { return m_leftBackgroundColor; }
    QColor rightBackgroundShadowColor() const { return m_rightBackgroundShadowColor; }

    // MeetingContentViewCalls: the host's recording controls over the
    // multi-view area (45, 45, 180 x 42), hidden until shown.
    RecorderViewCalls* recorderView() override;
    QNMeetingRecorderView* meetingRecorderView() const { return m_recorderView; }
    // The rates beside the toolbar's network-state item.
    QNLeftBytesStatePopover* bytesStatePopover() const { return m_bytesStatePopover.get(); }
    LeftToolbarCalls* leftToolbar() override;
    QWidget* multiContainer() override;
    // Puts another toolbar in the toolbar's place for the event dispatch and
    // the state center (not owned; null goes back to the view's own).
    void setLeftToolbar(LeftToolbarCalls* toolbar) { m_toolbarOverride = toolbar; }

    // ---- state ----
    bool isFullScreenMode() const { return m_isFullScreenMode; }
    void setIsFullScreenMode(bool on) { m_isFullScreenMode = on; }
    bool isFullScreenViewMode() const { return m_isFullScreenViewMode; }
    void setIsFullScreenViewMode(bool on) { m_isFullScreenViewMode = on; }
    qint64 theFullScreenState() const { return m_theFullScreenState; }
    void setTheFullScreenState(qint64 state) { m_theFullScreenState = state; }
    QWidget* theFullScreeanView() const { return m_theFullScreeanView.data(); }
    void setTheFullScreeanView(QWidget* view) { m_theFullScreeanView = view; }
    bool isHideRightContainer() const { return m_isHideRightContainer; }
    bool isHideVideoContainer() const { return m_isHideVideoContainer; }
    void setIsHideVideoContainer(bool on) { m_isHideVideoContainer = on; }

    // ---- right pane and display tests ----
    void rightContainerShowToggleCollapse(QObject* sender);
    bool isWantsFullScreenStateMulti() const;
    bool isWantsFullScreenStateVideo() const;
    bool isCanDisplayVideoState() const;
    bool isCanDisplayASStreamState() const;
    bool isCanDisplayLiveodItemState() const;

    // ---- toolbar presses, share, menus ----
    void toolBarItemLeftButtonDidPressed(const nk::Notification& notification);
    bool checkIsInternetConnectionReachability(QNLeftToolBarItemView* view);
    void toolBarItemShareButtonDidPressed(qint64 tag);
    void toolBarItemShareApplicationDidPressed(const nk::Notification& notification);
    void toolBarItemRightButtonDidPressed(const nk::Notification& notification);
    void toolBarItemRightMenuItemDidPressed(const nk::Notification& notification);
    // The menu of a toolbar item (audio 1 or 3, video 4, more 8); null for
    // any other tag. Rebuilt at every pop-up.
    QNMenu* toolBarItemMenuWithTag(qint64 tag);
    // A menu command by its tag (the menu item's "itemTag"), with the menu
    // item's represented object.
    void menuCommandWithTag(qint64 tag, const QVariant& representedObject);

    // ---- subscriptions ----
    void chatViewDidReceiveChatMessageInfo(const nk::Notification& notification);
    // The chat preview of `message` beside the chat item's main button (the
    // item itself while the middle region fills the screen) for 3 s, the
    // item's frame blinking meanwhile; nothing while the item is not on
    // screen or the video panel fills the screen. It takes the place of a
    // text message up at the item.
    void showDismissPopoverChatMessage(QNLeftToolBarItemView* item, const std::shared_ptr<VLChatMessageInfo>& message,
                                       quint32 arrowDirection);
    // The chat preview up at the chat item, or null.
    QNDismissPopoverController* chatNoticeController() const { return m_chatNotice.controller(); }
    void roomDidChangeRoleOrganizer(const nk::Notification& notification);
    void updateRecorderViewShowOrHide();
    void showRightContainerVideoView();
    void hideRightContainerVideoView();

    // ---- QNPaneRequests: what the panes ask of the window ----
    const QNPaneContext& paneContext() const { return m_paneContext; }
    QNPaneWindowState windowState() const override;
    bool hasVideoItem(qint64 userID) const override;
    int videoItemCount() const override;
    qint64 listedParticipantCount() const override;
    bool hasToolbarChatItem() const override;
    void showShareItemMessage(const QString& text) override;
    void repeatRequestOnToolbar(QNPendingRequest::Kind kind, bool start, bool wantOpen) override;

private:
    void installContainerAllSubviews();
    void installContainerShadowViews();
    void installContainerOtherSubviews();
    void installContainerHideButtonSubviews();
    void installToolBarAllSubviews();
    void installVideoRegionAllSubviews();
    void installUserContactAllSubviews();
    void installMultiRegionAllSubviews();
    void layoutToolBarAllSubviews();
    void layoutVideoRegionAllSubviews();
    void layoutUserContactAllSubviews();
    void layoutMultiRegionAllSubviews();
    void layoutContainerShadowViews();
    void setHideButtonImages(bool collapsed);
    void saveVideoPixelSize(const QVariant& representedObject);
    void watchWindowForChatNotice();

    bool m_isFullScreenMode = false;
    bool m_isFullScreenViewMode = false;
    qint64 m_theFullScreenState = 0;
    QPointer<QWidget> m_theFullScreeanView;
    QNMeetingBaseLoading* m_leaveingView = nullptr;
    MyBaseView* m_leftContainer = nullptr;
    QNBaseView* m_leftMainLogo = nullptr;
    QNLeftToolBarView* m_leftToolbar = nullptr;
    QColor m_leftBackgroundColor;
    MyBaseView* m_topShadowView = nullptr;
    MyBaseView* m_leftShadowView = nullptr;
    MyBaseView* m_rightShadowView = nullptr;
    MyBaseView* m_multiContainer = nullptr;
    QNMeetingMultiMediaView* m_multiMediaView = nullptr;
    bool m_isHideRightContainer = false;
    bool m_isHideVideoContainer = false;
    MyBaseView* m_rightContainer = nullptr;
    QNStateButton* m_rightHideButton = nullptr;
    QColor m_rightBackgroundShadowColor;
    QNVideoRegionView* m_videoView = nullptr;
    QNMeetingVideoView2* m_videoContainer = nullptr;
    QNMeetingContactView2* m_contactView = nullptr;
    LeftToolbarCalls* m_toolbarOverride = nullptr;
    QPointer<QNMenu> m_menu;
    QNPopoverMessageHost m_chatNotice;
    std::unique_ptr<QObject> m_chatNoticeObserver;
    QNMeetingRecorderView* m_recorderView = nullptr;
    std::unique_ptr<QNLeftBytesStatePopover> m_bytesStatePopover;
    QNPaneContext m_paneContext{this};
};
