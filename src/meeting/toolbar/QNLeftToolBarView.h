#pragma once
// The left toolbar column of the main meeting window: the audio (1, or 3
// while my telephone line is bound), video 4, share 5 and chat 6 items stacked
// from the top edge, the hand 7, more 8 and network state 9 items stacked
// from the bottom edge 6 points up, each item 116 x 88 scaled down on screens
// whose visible height is under 756 (fixSizeScaleForVisibleHeight); each a
// popover view with a main button. A press on an item's main button posts
// "leftToolBarItem_leftButtonDidPressed:" with the item's keys; the content
// view decides what it means and hands the audio, video and hand items back
// to leftItemButtonTouchUpInside, which toggles my microphone, camera or
// raised hand. Main thread.

#include "center/MeetingWindowViewCalls.h"
#include "meeting/shared/QNPaneContext.h"
#include "records/QNPendingRequest.h"
#include "ui/MyFlashLightView.h"
#include "ui/QNBasePopoverView.h"
#include "ui/QNPopoverMessageHost.h"
#include "ui/QNView.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

class QNBaseButton;
class QNBaseLabel;
class VLUserInfo;
class QNBaseView;
class QNProgressIndicator;
class QTimer;

// One toolbar item: an 84 x 84 main button showing the picture of the item
// table's entry for its tag and state (the hover picture under the pointer),
// and, where the entry says so, a 28 x 84 triangle button beside it with the
// triangle pictures of tag 16; all scaled by fixSizeScale. While the main
// button's action is pending a spinner takes its place. The buttons hand
// their pointer events to the item; entering an item un-hovers the item
// entered before it. Picture loads are cached in the table's entries.
class QNLeftToolBarItemView : public QNBasePopoverView, public ToolbarItemCalls {
    Q_OBJECT
public:
    QNLeftToolBarItemView(const QRectF& frame, qint64 tag, const QString& title, QWidget* parent = nullptr);
    ~QNLeftToolBarItemView() override;

    qint64 itemTag() const { return m_itemTag; }
    // Both setters reload the pictures, also for an unchanged value.
    void setItemTag(qint64 tag);
    qint64 itemState() const { return m_itemState; }
    void setItemState(qint64 state);
    bool isButtonScale() const { return m_isButtonScale; }
    void setIsButtonScale(bool on) { m_isButtonScale = on; }
    double fixSizeScale() const { return m_fixSizeScale; }
    // A changed value (NaN counts as changed) lays out and reloads.
    void setFixSizeScale(double scale);
    bool isMouseEnter() const { return m_isMouseEnter; }

    // Reloads every picture of both buttons and the triangle's visibility.
    void updateToolBarItemResourceByTagOrStateChange();
    // Reloads the resting pictures only (a pointer change).
    void updateToolBarItemResourceByMouseState();
    void startAnimation();
    void stopAnimation();
    bool isProgressAnimation() const { return m_isProgressAnimation; }

    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;

    QNBaseButton* leftBaseButton() const { return m_leftBaseButton; }
    QNBaseButton* rightBaseButton() const { return m_rightBaseButton; }
    QNBaseView* clipItemView() const { return m_clipItemView; }
    QNBaseView* backgroundView() const { return m_backgroundView; }
    QWidget* progressIndicator() const;
    QRectF leftSmallFrame() const { return m_leftSmallFrame; }
    QRectF rightSmallFrame() const { return m_rightSmallFrame; }
    // The spinner's frame in the item (y up).
    QRectF spinnerFrame() const;
    QObject* mouseEnterView() const { return m_mouseEnterView.data(); }
    static QNLeftToolBarItemView* oldMouseEnterView();
    QString title() const { return m_title; }
    // The text of the popover message up beside the item; empty without one.
    QString popoverText() const;
    // Text messages beside the main button for 3 seconds, the blinking
    // frame in the kind's colour meanwhile; at most one at a time (the new
    // one shows before the old one closes). Nothing for an empty text, a
    // hidden item, an item whose window is not on screen, or while the main
    // view's video pane fills the screen; while its document area does, the
    // message points at the whole item.
    void showDismissPopoverErrorsMessage(const QString& text, int arrowDirection);
    void showDismissPopoverForciblyMessage(const QString& text, int arrowDirection);
    // A message at the main button without the visibility rules above
    // (the time-outs of pending requests are shown whatever the window
    // does); the hand-over and blinking as above.
    void showDismissPopoverMessageAlways(const QString& text, const QColor& colour, int arrowDirection);
    QNDismissPopoverController* messageController() const { return m_messages.controller(); }
    // The window the item stands in, which says what it shows (its toolbar
    // hands it on).
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }

    void layoutAllSubviews() override;

    void closePopoverIfNeeded() { m_messages.close(); }
    // Closes the item's text message still up, if any, leaving the blinking
    // frame to the message that takes its place.
    void closePopoverLeavingFlashlight();

    // ToolbarItemCalls.
    void showDismissPopoverNormalMessage(const QString& text, int arrowDirection) override;
    void showDismissPopoverMessageAtBaseButton(const QString& text, int arrowDirection) override;
private:
    void updateTargetRectFrame();
    QNBaseButton* baseButtonByViewRect(const QRectF& frame, QWidget* parent);
    void closeOldEnteredView();
    void resetRestingPictures(const QVariantMap& entry, bool hasTriangle);
    void leftBaseButtonForNetStateIsMouseEntered();
    void leftBaseButtonForNetStateIsMouseExited();
    // Posts `name` with the item's four keys on a later turn of the main loop.
    void postItemNotification(const char* name, QNBaseButton* sender);
    void showMessage(const QString& text, const QColor& colour, int arrowDirection);

    qint64 m_itemTag = 0;
    qint64 m_itemState = 0;
    bool m_isButtonScale = true;
    double m_fixSizeScale = 1.0;
    bool m_isMouseEnter = false;
    QString m_title;
    QNBaseView* m_clipItemView = nullptr;
    QNBaseView* m_backgroundView = nullptr;
    QRectF m_leftSmallFrame, m_leftHoverFrame, m_rightSmallFrame, m_rightHoverFrame;
    QNBaseButton* m_leftBaseButton = nullptr;
    QNBaseButton* m_rightBaseButton = nullptr;
    QPointer<QObject> m_mouseEnterView;
    bool m_isProgressAnimation = false;
    QNProgressIndicator* m_progressIndicator2 = nullptr;
    QObject m_observer;
    QNPopoverMessageHost m_messages;
    QNPaneContext m_paneContext;
};

class QNLeftToolBarView : public QNView, public LeftToolbarCalls {
    Q_OBJECT
public:
    explicit QNLeftToolBarView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNLeftToolBarView() override;

    void layoutAllSubviews() override;
    // The window the toolbar stands in, handed on to every item.
    void setPaneContext(const QNPaneContext& context);

    // The items' scale for a screen whose visible frame is `height` high:
    // 1.0 from 756 up; below, min(1, (height - 110) / 622); a result that is
    // not a number counts as 1.0.
    static double fixSizeScaleForVisibleHeight(double height);
    // The scale of the last layout.
    double fixSizeScale() const { return m_scale; }
    // The visible height the layout reads instead of the window's screen
    // (a negative value: the screen again).
    void setVisibleHeightForTests(double height) { m_visibleHeightForTests = height; }
    const QVector<QNLeftToolBarItemView*>& topItems() const { return m_topItems; }
    const QVector<QNLeftToolBarItemView*>& bottomItems() const { return m_bottomItems; }

    ToolbarItemCalls* toolAudio() override { return m_audio; }
    ToolbarItemCalls* toolVideo() override { return m_video; }
    ToolbarItemCalls* toolChatInfo() override { return m_chat; }
    ToolbarItemCalls* toolHandUp() override { return m_hand; }
    QNLeftToolBarItemView* audioItem() const { return m_audio; }
    QNLeftToolBarItemView* videoItem() const { return m_video; }
    QNLeftToolBarItemView* shareItem() const { return m_share; }
    QNLeftToolBarItemView* chatItem() const { return m_chat; }
    QNLeftToolBarItemView* handItem() const { return m_hand; }
    QNLeftToolBarItemView* moreItem() const { return m_more; }
    QNLeftToolBarItemView* netStateItem() const { return m_netState; }
    // The item with `tag` (1 and 3 both name the audio item), or null.
    QNLeftToolBarItemView* itemWithTag(qint64 tag) const;

    // Rebuilds the audio, video, share and hand items from my record: roles
    // (host or presenter: share enabled, hand hidden), devices and their
    // status bits, my raised hand and my bound telephone line (audio tag 3);
    // ends a pending request my record shows fulfilled. Outside a meeting
    // it only stops the spinners.
    void reloadToolBarContentViewUIState();
    // Stops the spinners of the audio, video and hand items.
    void onlyStopAllUIAnimation();

    // The press action of the audio (tag 1 or 3), video (4) and hand (7)
    // items, for my own participant: without my user id an error message;
    // the microphone, telephone line and camera need my permission flag
    // ("micphoneButton", "telphoneButton", "cameraButton" "YES" in my
    // session's statusInfo) unless I am host or presenter, and are ignored
    // quietly without it; then the server's reach; opening the microphone
    // as an attendee under mute-all warns and sends nothing. A sent request
    // is recorded as pending (below).
    virtual void leftItemButtonTouchUpInside(QNLeftToolBarItemView* item);

    // The toolbar's pending requests of my session (QNPendingRequest, kept
    // apart from the participants list's). A start records one unless one
    // of the kind is pending (the first one stands) and starts the item's
    // spinner; nothing at all without my user id. A stop ends the spinner
    // and the request with its time-out, whatever the boolean. After 8 s
    // on nk::Clock the time-out asks the request whether the session that
    // asked shows the wanted state: yes ends quietly, no shows the kind's
    // error message at the item (also while the window is hidden or in
    // view full screen) and ends.
    void startHandUpAnimating(bool wantOpen);
    void startCameraAnimating(bool wantOpen);
    void startMicphoneAnimating(bool wantOpen);
    void stopHandUpAnimating(bool wantOpen = false);
    void stopCameraAnimating(bool wantOpen = false);
    void stopMicphoneAnimating(bool wantOpen = false);
    // The time-outs, with the request and the session it is recorded in; a
    // request other than the one that session holds does nothing.
    void handUpTimeOut(qint64 userID, const QNPendingRequest& request);
    void cameraTimeOut(qint64 userID, const QNPendingRequest& request);
    void micphoneTimeOut(qint64 userID, const QNPendingRequest& request);
    static constexpr int kRequestTimeOutMs = QNPendingRequest::kTimeOutMs;

    // True while the meeting server is reachable; otherwise the error
    // message "本机网络连接已断开" at `item` (when given) and false.
    bool checkIsInternetConnectionReachability(QNLeftToolBarItemView* item);
    // True while mute-all is off; otherwise the warning message
    // "主持人已打开全体静音" at `item` (when given) and false.
    bool checkIsUIAppDelegateIsNotAllMuteState(QNLeftToolBarItemView* item);

private:
    using Request = QNPendingRequest::Kind;
    QNLeftToolBarItemView* requestItem(Request kind) const;
    void startRequest(Request kind, bool wantOpen);
    void stopRequest(Request kind);
    void requestTimeOut(qint64 userID, const QNPendingRequest& request);
    // Whether the session of `userID` shows the wanted state of `kind`.
    static bool isRequestFulfilled(qint64 userID, Request kind, bool wantOpen);
    // The permission rule of the audio and camera presses.
    bool mayUseDevice(const char* flag) const;
    void installNotification();
    void updateContentViewForUserWork(const VLUserInfo& u);
    void updateContentViewForTelWork();
    // One pending request of my session: absent, the spinner stops; wanted
    // as `now` shows, the request ends.
    void settlePending(QNLeftToolBarItemView* item, QNPendingRequest::Kind kind, bool now, bool stopWhenAbsent);
    bool isMineOrMyPhone(qint64 userID) const;

    QObject m_observer;
    QVector<QNLeftToolBarItemView*> m_items;
    QVector<QNLeftToolBarItemView*> m_topItems;
    QVector<QNLeftToolBarItemView*> m_bottomItems;
    double m_scale = 1.0;
    double m_visibleHeightForTests = -1;
    QNLeftToolBarItemView* m_audio = nullptr;
    QNLeftToolBarItemView* m_video = nullptr;
    QNLeftToolBarItemView* m_share = nullptr;
    QNLeftToolBarItemView* m_chat = nullptr;
    QNLeftToolBarItemView* m_hand = nullptr;
    QNLeftToolBarItemView* m_more = nullptr;
    QNLeftToolBarItemView* m_netState = nullptr;
};

// The process-wide table of the toolbar items: for each tag ("1", "3" ..
// "9", and "16" for the triangle buttons) whether the item has a triangle
// and the names of its pictures in state 0 ("imageNormal" ..) and state 1
// ("imageCheckNormal" ..); the item views cache their pictures in the
// entries under the image name + "SourceData". It also chooses the network
// item's icon from the engine's quality level. Main thread.
class QNLeftToolBarInfo {
public:
    static QNLeftToolBarInfo& sharedInstance();

    // The entry of `tag`, or an empty map for a tag not in the table.
    QVariantMap itemInfoByTag(qint64 tag) const;
    bool hasItemInfo(qint64 tag) const;
    // Writes a cached picture into the entry of `tag` (no entry: nothing).
    void setItemInfoValue(qint64 tag, const QString& key, const QVariant& value);
    static QString imageNameSourceKey(const QString& imageName);

    // Installs the network icon of `level` (>= 90 full, >= 80 "缺1", >= 70
    // "缺2", >= 50 "缺3", >= 10 "缺4", else "无"; "无" while the meeting
    // server is unreachable); when it changes, drops the old icon's caches
    // and posts "leftToolBarItem_resetNetStateImage:" with {"itemInfo",
    // "itemTag": "9"} on a later turn of the main loop.
    void resetNetStateImageFileWithLevel(quint8 level);
    // Removes the caches of the entry's ten current image names.
    static void cleanCachedImageDataWithItemInfo(QVariantMap& info);
    // Sets the ten image keys of `info` to `imageName` (empty: the full icon).
    static void resetNetStateImageWithItemInfo(QVariantMap& info, const QString& imageName);
    // Reachable: level 90; unreachable: level 0.
    void reachabilityChanged();

    // 0 no signal .. 5 full signal: the icon now installed.
    int netStateImageIndex() const;
    void resetForTests();

private:
    QNLeftToolBarInfo();
    void initVariable();
    QMap<QString, QVariantMap> m_itemInfosMap;
    QObject m_observer;
};
