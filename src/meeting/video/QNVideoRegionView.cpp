#include "meeting/video/QNVideoRegionView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "media/VLVideoFrame.h"
#include "media/VLVideoFrameRGB.h"

#include <QPainter>
#include <cmath>

void QNVideoItemInfo::renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame) {
    m_frame = frame;
    if (m_view) m_view->update();
}

void QNVideoItemInfo::renderVideoFrameRGB(const std::shared_ptr<VLVideoFrameRGB>& frame) {
    m_frameRGB = frame;
    if (m_view) m_view->update();
}

void QNVideoItemInfo::setItemView(QNVideoItemView* view) { m_view = view; }

QNVideoItemView::QNVideoItemView(const QRectF& frame, qint64 userID, QWidget* parent)
    : QNView(frame, parent), m_userID(userID) {
    installAllSubviews();
}

void QNVideoItemView::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    painter.fillRect(bounds(), QColor(38, 38, 38));
}

QNVideoRegionView::QNVideoRegionView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

QNVideoRegionView::~QNVideoRegionView() = default;

void QNVideoRegionView::didUserJoinVideo(qint64 userID) {
    if (userID == 0) return;
    const QString key = QString::number(userID);
    if (m_items.contains(key)) return;
    auto info = std::make_shared<QNVideoItemInfo>(userID);
    auto* view = new QNVideoItemView(QRectF(0, 0, 10, 10), userID, this);
    view->show();
    info->setItemView(view);
    m_items.insert(key, info);
    layoutAllSubviews();
}

void QNVideoRegionView::didUserQuitVideo(qint64 userID) {
    const auto it = m_items.find(QString::number(userID));
    if (it == m_items.end()) return;
    if (QNVideoItemView* view = (*it)->itemView()) view->deleteLater();
    m_items.erase(it);
    layoutAllSubviews();
}

QNVideoItemInfo* QNVideoRegionView::getVideoItemInfoByItemID(qint64 userID) const {
    const auto it = m_items.constFind(QString::number(userID));
    return it == m_items.constEnd() ? nullptr : it->get();
}

void QNVideoRegionView::resetVideoItemPlayMode() {
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    QNMeetingManager* manager = center->broadcastManager();
    const bool canDisplay = center->myUserID() != 0 && m_canDisplay && m_canDisplay();
    for (const auto& info : m_items) {
        if (info->isDisplayed() == canDisplay) continue;
        info->setDisplayed(canDisplay);
        if (!manager) continue;
        if (canDisplay) manager->displayVideo(info->userID());
        else manager->undisplayVideo(info->userID());
    }
}

void QNVideoRegionView::layoutAllSubviews() {
    const int count = int(m_items.size());
    if (count == 0) return;
    // A square-ish grid; tiles keep 4:3.
    const int columns = int(std::ceil(std::sqrt(double(count))));
    const int rows = (count + columns - 1) / columns;
    const QSizeF area(frame().width() - 2 * m_leftSpace, frame().height() - 2 * m_leftSpace);
    const double w = (area.width() - (columns - 1) * m_lineSpace) / columns;
    const double h = (area.height() - (rows - 1) * m_lineSpace) / rows;
    int index = 0;
    for (const auto& info : m_items) {
        const int row = index / columns;
        const int column = index % columns;
        const double y = frame().height() - m_leftSpace - (row + 1) * h - row * m_lineSpace;
        if (QNVideoItemView* view = info->itemView())
            view->setFrame(QRectF(m_leftSpace + column * (w + m_lineSpace), y, std::max(0.0, w), std::max(0.0, h)));
        ++index;
    }
}
