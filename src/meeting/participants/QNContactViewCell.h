#pragma once
// The row of one participant in the participants list, 38 points high, for
// the whole meeting: the list makes it on the participant's first display
// and the participant's session keeps it (through QNContactRowAdapter), so
// its buttons, pending requests and hover state survive every rebuild and
// filter. From left to right: the client-type icon, the name and the role
// suffix (plain text), and the raised-hand, camera and microphone (or
// telephone) buttons, each replaced by a spinner while a request for it
// waits. For the host a hover bar fades in over the right end (camera,
// audio and "更多", the participant menu).
//
// The class's work is split by concern: structure, layout and images here
// (QNContactViewCell.cpp), the content from the record
// (QNContactViewCellContent.cpp), the host's actions
// (QNContactViewCellActions.cpp), the pending requests with their 8.0 s
// time-outs (QNContactViewCellRequests.cpp) and the hover bar
// (QNContactViewCellHover.cpp).
//
// Every action ends in a request to the state center or the engine bridge;
// the meeting service refuses each host action from a non-host, so what the
// row hides or disables is a courtesy, not the guard. Unflipped (y up).
// Main thread.

#include "meeting/shared/QNPaneContext.h"
#include "records/QNPendingRequest.h"
#include "ui/QNImageData.h"
#include "ui/QNMenu.h"
#include "ui/QNTableCellView.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

#include <memory>

class MyStateButton;
class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNProgressIndicator;
class QNStateButton;
class QNUserSession;
struct UserInfo;
namespace nk {
struct Notification;
}

class QNContactViewCell : public QNTableCellView {
    Q_OBJECT

public:
    // Tags of the row's state buttons and the hover bar's buttons.
    enum : qint64 { kTagHandUp = 5, kTagCamera = 6, kTagMicphone = 7, kTagTelphone = 8, kTagMore = 16 };
    // The menu's tags that the row acts on.
    enum : qint64 {
        kMenuTop = 401,
        kMenuUntop = 402,
        kMenuHandDown = 403,
        kMenuSetLecturer = 405,
        kMenuCancelLecturer = 406,
        kMenuEject = 407,
        kMenuTransferHost = 416,
    };
    static constexpr int kMaxBroadcastVideos = 4;
    static constexpr int kRequestTimeOutMs = QNPendingRequest::kTimeOutMs;

    explicit QNContactViewCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNContactViewCell() override;

    static double cellHeight() { return 38.0; }

    // ---- structure and layout (QNContactViewCell.cpp) ----
    void initAllVariable();
    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void installNotification();
    void uninstallNotification();
    void displayAllSubviews();
    void drawRect(QPainter& painter, const QRectF& dirty) override;

    QNStateButton* createWithTag(qint64 tag, const QString& normalName, const QString& onName);
    QNBaseButton* resetButtonIcon(QNBaseButton* button, const QString& normalName, const QString& onName);
    QNBaseButton* selectWithButton(QNBaseButton* button, const QString& normalName, const QString& onName);
    static void enableButton(QNBaseButton* button, bool flag);
    static QNProgressIndicator* indicatorView(const QRectF& frame, QWidget* parent);

    // ---- images (QNContactViewCell.cpp) ----
    // The row's display: the "@2x" names on a Retina display (also when the
    // row is in no window).
    bool isRetinaDisplay() const;
    // Tests: forces the display kind (0: 1x, 1: Retina, -1: ask the screen).
    static void setRetinaForTests(int retina);
    QString ParticipantsTypeNormalUser() const;
    QString ParticipantsTypeNormalPC() const;
    QString ParticipantsTypeNormalMac() const;
    QString ParticipantsTypeNormalIPad() const;
    QString ParticipantsTypeNormalIPhone() const;
    QString ParticipantsTypeNormalAndroid() const;
    QString ParticipantsTypeNormalTelephone() const;
    QString ParticipantsIconNormalHandup() const;
    QString ParticipantsIconSelectHandup() const;
    QString ParticipantsIconNormalVideo() const;
    QString ParticipantsIconSelectVideo() const;
    QString ParticipantsIconNormalMicphone() const;
    QString ParticipantsIconSelectMicphone() const;
    QString ParticipantsIconNormalTelphone() const;
    QString ParticipantsIconSelectTelphone() const;
    // The level step, 0 to 9: the tens digit of the level, capped at 9;
    // below 10 (negative levels too) 0.
    static qint64 imageIndexByWaveValue(qint64 level);
    static const QStringList& micphoneWaveValuesTitles();
    static const QStringList& micphoneWaveValuesTitles2X();
    static const QStringList& telphoneWaveValuesTitles();
    static const QStringList& telphoneWaveValuesTitles2X();
    // The process-wide image cache (only loaded images are kept).
    static QNImageDataPtr cachedImageData(const QString& name, const QString& fileType);
    static QString cachedName(const QString& name, const QString& fileType);

    // ---- content (QNContactViewCellContent.cpp) ----
    void reloadCellContentViewUIState();
    void reloadCellContentViewWaveState();
    void updateContentViewForUserType(const UserInfo& user);
    void updateContentViewForUserWork(const UserInfo& user);
    void updateContentViewForUserName(const UserInfo& user);
    void updateContentViewForPrivilege(const UserInfo& user);
    void updateContentViewForMyPrivilege(const UserInfo& user);
    void updateContentViewForOtherPrivilege(const UserInfo& user);

    // ---- actions (QNContactViewCellActions.cpp) ----
    void cellStateButtonTouchUpInside(QNBaseButton* sender);
    void handleMoreMenuItemDidPressed(const nk::Notification& notification);
    void handleMoreInfoMenuItemDidPressedWithItemTag(qint64 tag);
    void videoItemViewCloseVideoButtonDidPress(const nk::Notification& notification);
    void contactViewScrollViewDidLiveScroll(const nk::Notification& notification);
    void lectureButtonTouchUpInside();
    void ejectUserButtonTouchUpInside();
    bool checkIsInternetConnectionReachability();
    bool checkIsUIAppDelegateIsMyUserRoleOrganizer();
    bool checkIsUIAppDelegateIsNotAllMuteState();
    bool checkIsUIAppDelegateCanOpenUserCameraByMaxVideos();
    bool isCanShowDismissPopoverMessage() const override;
    // The text of the row's popover message up now; empty without one.
    QString popoverText() const;

    // ---- pending requests (QNContactViewCellRequests.cpp) ----
    void startHandUpAnimating(bool wantOpen);
    void stopHandUpAnimating(bool wantOpen);
    void startCameraAnimating(bool wantOpen);
    void stopCameraAnimating(bool wantOpen);
    void startMicphoneAnimating(bool wantOpen);
    void stopMicphoneAnimating(bool wantOpen);
    // The time-outs, with the request; one other than the request the row's
    // participant holds does nothing.
    void handUpTimeOut(const QNPendingRequest& request);
    void cameraTimeOut(const QNPendingRequest& request);
    void micphoneTimeOut(const QNPendingRequest& request);

    // ---- hover bar (QNContactViewCellHover.cpp) ----
    void installHoverActionSubviews();
    void layoutHoverActionSubviews();
    // True only when I am the host.
    bool canShowHoverSuperView() const;
    void showHoverActionView();
    void hideHoverActionView();
    bool hitMouseInView() const;
    void reloadCellContentViewMouseHover();
    void hoverStateButtonTouchUpInside(QNBaseButton* sender);
    void mouseEntered(QEvent* event) override;
    void mouseExited(QEvent* event) override;
    void scrollWheel(QWheelEvent* event) override;
    // The row the pointer entered last (shared by all rows), or null.
    static QNContactViewCell* mouserEnterCell();
    // The participant menu the More button showed last (null before).
    QNMenu* hoverMoreInfoMenu() const { return m_hoverMoreInfoMenu.data(); }
    // Tests: the pointer position hitMouseInView reads, in global
    // coordinates (null: the real cursor).
    static void setPointerForTests(const QPoint* global);


    // ---- fields ----
    qint64 userID() const { return m_userID; }
    void setUserID(qint64 value) { m_userID = value; }
    // The window the row's panel stands in: what it shows (the row's action
    // messages stay silent while one region fills it), its video region's
    // broadcast videos (the four-video limit), the panel's listed
    // participants (the wheel's re-evaluation limit) and the toolbar, which
    // repeats my own row's requests.
    void setPaneContext(const QNPaneContext& context) { m_paneContext = context; }
    qint64 rowIndex() const { return m_rowIndex; }
    void setRowIndex(qint64 value) { m_rowIndex = value; }
    bool isHoverSupperRunning() const { return m_isHoverSupperRunning; }
    QWidget* labelSupperView() const { return m_labelSupperView; }
    QNBaseLabel* userNameLabel() const { return m_userNameLabel; }
    QNBaseLabel* userRoleLabel() const { return m_userRoleLabel; }
    QFont userNameFont() const { return m_userNameFont; }
    QFont userRoleFont() const { return m_userRoleFont; }
    QNBaseButton* userInfoIcon() const { return m_userInfoIcon; }
    QNBaseButton* userTypeIcon() const { return m_userTypeIcon; }
    QWidget* buttonSupperView() const { return m_buttonSupperView; }
    QNStateButton* handUpButton() const { return m_handUpButton; }
    QNStateButton* cameraButton() const { return m_cameraButton; }
    QNStateButton* micphoneButton() const { return m_micphoneButton; }
    QNStateButton* telphoneButton() const { return m_telphoneButton; }
    QNProgressIndicator* handUpIndicator() const { return m_handUpIndicator; }
    QNProgressIndicator* cameraIndicator() const { return m_cameraIndicator; }
    QNProgressIndicator* micphoneIndicator() const { return m_micphoneIndicator; }
    QNBaseView* hoverBackgroundView() const { return m_hoverBackgroundView; }
    QNBaseView* hoverSupperView() const { return m_hoverSupperView; }
    MyStateButton* hoverCareamButton() const { return m_hoverCareamButton; }
    MyStateButton* hoverMicphoneButton() const { return m_hoverMicphoneButton; }
    MyStateButton* hoverTelphoneButton() const { return m_hoverTelphoneButton; }
    MyStateButton* hoverMoreInfoButton() const { return m_hoverMoreInfoButton; }
    QWidget* hoverMoreInfoPopup() const { return m_hoverMoreInfoPopup; }
    QNBaseView* hoverCameraSuperProcess() const { return m_hoverCameraSuperProcess; }
    QNProgressIndicator* hoverCameraIndicator() const { return m_hoverCameraIndicator; }
    QNBaseView* hoverMicphoneSuperProcess() const { return m_hoverMicphoneSuperProcess; }
    QNProgressIndicator* hoverMicphoneIndicator() const { return m_hoverMicphoneIndicator; }

private:
    using Request = QNPendingRequest::Kind;
    std::shared_ptr<QNUserSession> session() const;
    // Closes an open camera, or opens a closed one within the video limit,
    // and waits for it; nothing for a participant without a camera.
    void toggleCamera();
    void placeAtMidHeight(QWidget* view, double x, double contentHeight);
    void startRequest(Request kind, bool wantOpen);
    void stopRequest(Request kind, bool wantOpen);
    void showRequestSpinners(Request kind);
    void restoreRequestButtons(Request kind);
    void requestTimeOut(qint64 userID, const QNPendingRequest& request);
    // Whether the session of `userID` shows the wanted state of `kind`.
    static bool isRequestFulfilled(qint64 userID, Request kind, bool wantOpen);
    // The toolbar's side of a request on my own row.
    void repeatOnToolBar(Request kind, bool start, bool wantOpen);
    void fadeHoverBar(bool show);

    qint64 m_userID = 0;
    qint64 m_rowIndex = 0;
    bool m_isHoverSupperRunning = false;
    QFont m_userNameFont;
    QFont m_userRoleFont;
    QWidget* m_labelSupperView = nullptr;
    QNBaseLabel* m_userNameLabel = nullptr;
    QNBaseLabel* m_userRoleLabel = nullptr;
    QNBaseButton* m_userInfoIcon = nullptr;
    QNBaseButton* m_userTypeIcon = nullptr;
    QWidget* m_buttonSupperView = nullptr;
    QNStateButton* m_handUpButton = nullptr;
    QNStateButton* m_cameraButton = nullptr;
    QNStateButton* m_micphoneButton = nullptr;
    QNStateButton* m_telphoneButton = nullptr;
    QNProgressIndicator* m_handUpIndicator = nullptr;
    QNProgressIndicator* m_cameraIndicator = nullptr;
    QNProgressIndicator* m_micphoneIndicator = nullptr;
    QNBaseView* m_hoverBackgroundView = nullptr;
    QNBaseView* m_hoverSupperView = nullptr;
    MyStateButton* m_hoverCareamButton = nullptr;
    MyStateButton* m_hoverMicphoneButton = nullptr;
    MyStateButton* m_hoverTelphoneButton = nullptr;
    MyStateButton* m_hoverMoreInfoButton = nullptr;
    QWidget* m_hoverMoreInfoPopup = nullptr;
    QNBaseView* m_hoverCameraSuperProcess = nullptr;
    QNProgressIndicator* m_hoverCameraIndicator = nullptr;
    QNBaseView* m_hoverMicphoneSuperProcess = nullptr;
    QNProgressIndicator* m_hoverMicphoneIndicator = nullptr;
    QPointer<QNMenu> m_hoverMoreInfoMenu;
    // The fade running now; a new one stops it first.
    quint64 m_hoverFade = 0;
    QPointer<QObject> m_hoverAnimation;
    bool m_messageIgnoresFullScreen = false;
    QNPaneContext m_paneContext;
    QObject m_observer;
};
