/*
 * Routes each received picture to the tile the record points at now. Each render method looks the
 * tile up afresh and returns if there is no tile or no video view, so pictures for a participant
 * without a tile are dropped, not kept for later.
 */
#include "meeting/video/QNVideoItemInfo.h"

#include "media/VLVideoFrame.h"
#include "meeting/video/QNShowVideoView.h"
#include "meeting/video/QNVideoItemView.h"
#include "meeting/video/QNVideoWaveValueView.h"

// The pointer is stored as a QObject, and setItemView is the only way in for a tile, so the
// downcast matches. QPointer yields null once the tile is deleted.
QNVideoItemView* QNVideoItemInfo::itemView() const { return static_cast<QNVideoItemView*>(m_itemView.data()); }

void QNVideoItemInfo::setItemView(QNVideoItemView* view) { m_itemView = view; }

// The nickname and join date keep their values. The tile is only let go of, not deleted.
void QNVideoItemInfo::resetVariable() {
    m_userID = 0;
    m_status = 0;
    m_itemView = nullptr;
    m_memoryWarning = false;
}

void QNVideoItemInfo::renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame) {
    QNVideoItemView* tile = itemView();
    QNShowVideoView* video = tile ? tile->videoView() : nullptr;
    if (!video) return;
    if (frame) {
        tile->setVideoSize(QSizeF(double(frame->width()), double(frame->height())));
        tile->emptyView().hidden = true;
        tile->labelSuper()->setHidden(false);
        tile->backgroundView()->setHidden(true);
        video->setPixelBuffer(frame);
        return;
    }
    tile->setVideoSize(QSizeF(0, 0));
    tile->emptyView().hidden = false;
    tile->labelSuper()->setHidden(true);
    tile->backgroundView()->setHidden(false);
    video->setPixelBuffer(nullptr);
    tile->waveLabel()->resetUserWaveValue(0);
}

void QNVideoItemInfo::renderVideoFrameRGB(const std::shared_ptr<VLVideoFrameRGB>& frame) {
    QNVideoItemView* tile = itemView();
    QNShowVideoView* video = tile ? tile->videoView() : nullptr;
    if (!video) return;
    // Only the empty view follows the frame here; the name bar, background and video size stay as
    // they were.
    tile->emptyView().hidden = frame != nullptr;
    video->setFrameBuffer(frame);
}

void QNVideoItemInfo::renderEmptyImage(const QImage& image) {
    QNVideoItemView* tile = itemView();
    QNShowVideoView* video = tile ? tile->videoView() : nullptr;
    if (!video) return;
    video->setEmptyImage(image);
    tile->emptyView().hidden = false;
    tile->emptyView().image = image;
}
