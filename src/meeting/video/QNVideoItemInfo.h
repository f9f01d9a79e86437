#pragma once
// The video region's record of one participant whose camera video joined:
// when it joined (the tile order sorts by it) and the tile that shows the
// participant now, if any. It is the one entry through which a received
// frame reaches that tile: it sets which of the tile's layers show (video,
// grey panel, name bar) and hands the pixels to the tile's video view.
//
// The region owns the records and the tiles; a record points at its tile
// weakly (the region clears it whenever the tile is freed or rebound).
// And QNVideoContainerView, the plain layer-backed view in which an older
// participants pane hosted its video area. Main thread.

#include "ui/QNView.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <memory>

class QNVideoItemView;
class VLVideoFrame;
class VLVideoFrameRGB;

class QNVideoItemInfo {
public:
    QNVideoItemInfo() = default;
    ~QNVideoItemInfo() { resetVariable(); }

    void resetVariable();
    // A frame: the tile takes its size (keeping its aspect), hides the grey
    // panel, shows the name bar and draws the frame. None: the tile waits
    // (grey panel, no name bar, level 0, picture cleared).
    void renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame);
    // Passed to the video view, which draws no RGB frames.
    void renderVideoFrameRGB(const std::shared_ptr<VLVideoFrameRGB>& frame);
    void renderEmptyImage(const QImage& image);

    qint64 userID() const { return m_userID; }
    void setUserID(qint64 userID) { m_userID = userID; }
    QString userNick() const { return m_userNick; }
    void setUserNick(const QString& nick) { m_userNick = nick; }
    // nk::Clock milliseconds when the video joined.
    qint64 joinDate() const { return m_joinDate; }
    void setJoinDate(qint64 ms) { m_joinDate = ms; }
    qint64 status() const { return m_status; }
    void setStatus(qint64 status) { m_status = status; }
    bool memoryWarning() const { return m_memoryWarning; }
    void setMemoryWarning(bool on) { m_memoryWarning = on; }
    QNVideoItemView* itemView() const;
    void setItemView(QNVideoItemView* view);

private:
    qint64 m_userID = 0;
    QString m_userNick;
    qint64 m_joinDate = 0;
    qint64 m_status = 0;
    bool m_memoryWarning = false;
    QPointer<QObject> m_itemView;
};

class QNVideoContainerView : public QNView {
    Q_OBJECT
public:
    explicit QNVideoContainerView(const QRectF& frame, QWidget* parent = nullptr) : QNView(frame, parent) {
        setWantsLayer(true);
    }
};
