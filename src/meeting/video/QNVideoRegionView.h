#pragma once
// The video tile region of the video panel in its least form: one tile per
// user with camera video, laid out in a grid with the region's margins,
// each tile keeping the last frame it was handed. The region decides again
// whether each tile's stream is displayed (resetVideoItemPlayMode): only
// while the content view says video can be seen. Main thread.

#include "ui/QNView.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class VLVideoFrame;
class VLVideoFrameRGB;
class QNVideoItemView;

// One user's tile.
class QNVideoItemInfo {
public:
    explicit QNVideoItemInfo(qint64 userID) : m_userID(userID) {}
    qint64 userID() const { return m_userID; }
    void renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame);
    void renderVideoFrameRGB(const std::shared_ptr<VLVideoFrameRGB>& frame);
    const std::shared_ptr<VLVideoFrame>& lastFrame() const { return m_frame; }
    const std::shared_ptr<VLVideoFrameRGB>& lastFrameRGB() const { return m_frameRGB; }
    bool isDisplayed() const { return m_displayed; }
    void setDisplayed(bool on) { m_displayed = on; }
    QNVideoItemView* itemView() const { return m_view.data(); }
    void setItemView(QNVideoItemView* view);

private:
    qint64 m_userID;
    bool m_displayed = false;
    std::shared_ptr<VLVideoFrame> m_frame;
    std::shared_ptr<VLVideoFrameRGB> m_frameRGB;
    QPointer<QNVideoItemView> m_view;
};

class QNVideoItemView : public QNView {
    Q_OBJECT
public:
    QNVideoItemView(const QRectF& frame, qint64 userID, QWidget* parent = nullptr);
    qint64 userID() const { return m_userID; }
    void drawRect(QPainter& painter, const QRectF& dirty) override;

private:
    qint64 m_userID;
};

class QNVideoRegionView : public QNView {
    Q_OBJECT
public:
    explicit QNVideoRegionView(const QRectF& frame, QWidget* parent = nullptr);
    ~QNVideoRegionView() override;

    void layoutAllSubviews() override;

    void didUserJoinVideo(qint64 userID);
    void didUserQuitVideo(qint64 userID);
    QNVideoItemInfo* getVideoItemInfoByItemID(qint64 userID) const;
    // User id (decimal text) to tile.
    const QMap<QString, std::shared_ptr<QNVideoItemInfo>>& videoItemInfos() const { return m_items; }
    // Displays every tile's stream while video can be seen, undisplays it
    // otherwise; a tile's state changes only when it differs.
    void resetVideoItemPlayMode();
    // Whether video can be seen now (the content view's display test).
    void setCanDisplayTest(std::function<bool()> test) { m_canDisplay = std::move(test); }

    double leftSpace() const { return m_leftSpace; }
    void setLeftSpace(double space) { m_leftSpace = space; }
    double lineSpace() const { return m_lineSpace; }
    void setLineSpace(double space) { m_lineSpace = space; }

private:
    QMap<QString, std::shared_ptr<QNVideoItemInfo>> m_items;
    std::function<bool()> m_canDisplay;
    double m_leftSpace = 1.0;
    double m_lineSpace = 1.0;
};
