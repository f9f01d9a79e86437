#pragma once
// The video region of the right-hand video pane: the tiles of the
// participants whose video is broadcast, at most 16, in a 1 x 1 to 4 x 4
// grid, or one tile filling the region over a translucent strip of the
// others (region full screen).
//
// It keeps one record per broadcast video (videoItemInfos, keyed by the
// user id as "%lld" text), the users shown in tile order (videoItemIDs)
// and a pool of tiles that only grows (videoSubviews, never destroyed while
// the region lives). Each join or quit re-orders the users (presenters,
// hosts, then by join time), re-maps the tiles (the first user and the host
// to the front, the others keeping their slots), refreshes which tiles
// display their user's video and lays the region out. Received frames go
// to a user's record (getVideoItemInfoByItemID).
//
// The order comparisons are strict weak orders: what ranks a video (no
// participant record last, the active video, presenter, host) decides
// first, then the join time, then the user id, so two presenters or two
// hosts are ordered like everybody else.
//
// Every tile's picture is drawn by one OpenGL surface (QNVideoSurface) that
// lies under the tiles and covers the region: one context and framebuffer
// for the region, not one per tile. Coordinates are y up. Main thread.

#include "meeting/video/QNVideoItemInfo.h"
#include "meeting/video/QNVideoWindowState.h"
#include "ui/QNBaseView.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QNVideoItemView;
class QNVideoSurface;

class QNVideoRegionView : public QNBaseView {
    Q_OBJECT
public:
    explicit QNVideoRegionView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNVideoRegionView() override;

    void installAllSubviews() override;
    void layoutAllSubviews() override;
    void layoutAllSubviews(const QSizeF&) { layoutCurrentVideoItemSubViews(); }
    void layoutCurrentVideoItemSubViews();
    void layoutCurrentVideoItemFullScreen();

    // Joins, quits and display.
    void didUserJoinVideo(qint64 userID);
    void didUserQuitVideo(qint64 userID);
    void resetVideoItemPlayMode() { updateVideoItemsWorkByShowMode(m_showMode); }
    void updateVideoItemsWorkByShowMode(qint64 mode);
    // Whether video may be displayed now, in place of the main window's
    // isCanDisplayVideoState (the window installs its own test).
    void setCanDisplayTest(std::function<bool()> test) { m_canDisplay = std::move(test); }
    // The window the region stands in, handed on to every tile.
    void setPaneContext(const QNPaneContext& context);

    // Region full screen.
    void videoViewDoubleTap(const QVariantMap& object);
    void setMeetingViewExitFullScreenMode(qint64 userID);
    void setVideoItemViewEnterFullScreenMode(qint64 userID);
    void setVideoItemViewExitFullScreenMode(qint64 userID);
    void mouseDown(QMouseEvent* e) override;
    void keyDown(QKeyEvent* e);

    // Records, ids and tiles.
    qint64 numberOfVideoItemIDs() const { return m_videoItemIDs.size(); }
    bool IDsHasUserID(qint64 userID) const;
    void IDsRemoveUserID(qint64 userID);
    void resetVideoItemCountByShowVideoUserList();
    QNVideoItemInfo* getVideoItemInfoByItemID(qint64 userID) const;
    QNVideoItemInfo* insertVideoItemInfoByItemID(qint64 userID);
    std::shared_ptr<QNVideoItemInfo> removeVideoItemInfoByItemID(qint64 userID);
    QNVideoItemView* getVideoItemViewByEmpty() const;
    QNVideoItemView* getVideoItemViewByItemID(qint64 userID) const;
    QNVideoItemView* removeVideoItemViewByItemID(qint64 userID);
    QNVideoItemView* insertVideoItemViewByItemID(qint64 userID);
    QNVideoItemView* insertOneItemView();
    QNVideoItemView* getVideoItemViewAtIndex(qint64 index);
    QNVideoItemView* itemViewAtIndex(qint64 index) { return getVideoItemViewAtIndex(index); }
    QMap<QString, qint64> remapVideoItemViewsWithSortArray(const QStringList& ids);

    // Order and names.
    QString nickNameByUserID(qint64 userID) const;
    QStringList sortWithMyUserListArray(const QStringList& ids, qint64 maximum) const;
    QStringList resetSortVideoItemInfos(qint64 maximum);
    // The two orders: the cut's (the active video, presenters, hosts, the
    // newest first) and the shown one (presenters, hosts, the oldest first).
    bool sortedBefore(const QString& a, const QString& b) const;
    bool sortedBefore2(const QString& a, const QString& b) const;
    void resetAllItemViewsNameLabel();

    // Notifications.
    void insertNotification();
    void uninsertNotification();
    void microphoneAudioWaveValue(const QVariantMap& object);
    void speakerAudioWaveValueUserID(const QVariantMap& object);
    void roomDidChangeRole();
    void meetingViewWillExitFullScreen();

    // Fields.
    qint64 maxVideos() const { return m_maxVideos; }
    bool hasOneVideoMode() const { return m_hasOneVideoMode; }
    void setHasOneVideoMode(bool on) { m_hasOneVideoMode = on; }
    double lineSpace() const { return m_lineSpace; }
    void setLineSpace(double space) { m_lineSpace = space; }
    double leftSpace() const { return m_leftSpace; }
    void setLeftSpace(double space) { m_leftSpace = space; }
    qint64 lineSubviews() const { return m_lineSubviews; }
    const QList<QNVideoItemView*>& videoSubviews() const { return m_videoSubviews; }
    const QStringList& videoItemIDs() const { return m_videoItemIDs; }
    const QMap<QString, std::shared_ptr<QNVideoItemInfo>>& videoItemInfos() const { return m_videoItemInfos; }
    qint64 fullScreenUserID() const { return m_fullScreenUserID; }
    void setFullScreenUserID(qint64 userID) { m_fullScreenUserID = userID; }
    bool isVideoShowModeFullScreen() const { return m_isVideoShowModeFullScreen; }
    void setIsVideoShowModeFullScreen(bool on) { m_isVideoShowModeFullScreen = on; }
    QNBaseView* fullScreenBackSubs() const { return m_fullScreenBackSubs; }
    // The one OpenGL drawable of every tile's picture (QNVideoSurface).
    QNVideoSurface* videoSurface() const { return m_videoSurface; }
    qint64 showMode() const { return m_showMode; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QNVideoWindowState windowState() const;
    // What shows behind the region: the gaps between tiles keep it.
    QColor backdropColour() const;
    void refreshVideoSurface();
    QNVideoItemView* freeTile();
    void moveTileToFront(QNVideoItemView* tile);
    void bringUserToFront(qint64 userID);
    void leaveRegionFullScreen();
    void announceFullScreen(qint64 userID, bool enter);
    QNVideoItemView* waveTile(qint64 userID) const;
    qint64 roleRank(qint64 userID, bool* hasRecord) const;
    qint64 joinDateOf(const QString& id) const;

    qint64 m_maxVideos = 16;
    bool m_hasOneVideoMode = true;
    double m_lineSpace = 1.0;
    double m_leftSpace = 1.0;
    qint64 m_lineSubviews = 1;
    QList<QNVideoItemView*> m_videoSubviews;
    QStringList m_videoItemIDs;
    QMap<QString, std::shared_ptr<QNVideoItemInfo>> m_videoItemInfos;
    qint64 m_fullScreenUserID = 0;
    bool m_isVideoShowModeFullScreen = false;
    QNBaseView* m_fullScreenBackSubs = nullptr;
    QNVideoSurface* m_videoSurface = nullptr;
    qint64 m_showMode = 3;
    std::function<bool()> m_canDisplay;
    QNPaneContext m_paneContext;
};
