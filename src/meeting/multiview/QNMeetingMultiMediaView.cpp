#include "meeting/multiview/QNMeetingMultiMediaView.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "platform/Log.h"
#include "platform/TestReset.h"

#include <QPainter>

QNMultiMediaStreamPane::QNMultiMediaStreamPane(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
}

void QNMultiMediaStreamPane::resetUserID(qint64 userID) {
    if (userID == m_userID) return;
    QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    if (m_userID != 0 && center->myUserID() != 0)
        if (QNMeetingManager* manager = center->broadcastManager()) manager->undisplayVideo(m_userID);
    m_lastFrame.reset();
    dropImage();
    m_userID = userID;
    m_imageRendering = userID != 0;
    update();
}

void QNMultiMediaStreamPane::cleanRenderFrame() {
    m_lastFrame.reset();
    update();
}

void QNMultiMediaStreamPane::renderVideoFrame(const std::shared_ptr<VLVideoFrame>& frame) {
    m_lastFrame = frame;
    update();
}

void QNMultiMediaStreamPane::drawRect(QPainter& painter, const QRectF& dirty) {
    QNView::drawRect(painter, dirty);
    if (!m_image.isNull()) drawImageUpright(painter, bounds(), m_image);
}

void QNMultiMediaASStream::cleanRenderImage() {
    m_image = QImage();
    update();
}

void QNMultiMediaASStream::renderAsVideoByImage(const QImage& image) {
    m_image = image;
    update();
}

QNMultiTitleViewManage& QNMultiTitleViewManage::sharedInstance() {
    static QNMultiTitleViewManage manage;
    static const bool registered = (nk::addTestReset("QNMultiTitleViewManage", nk::TestResetKind::Singleton,
                                                     [] { manage.resetForTests(); }),
                                    true);
    (void)registered;
    return manage;
}

QNMeetingMultiMediaView::QNMeetingMultiMediaView(const QRectF& frame, QWidget* parent) : QNView(frame, parent) {
    installAllSubviews();
    const QRectF inner(QPointF(0, 0), frame.size());
    m_multiContainer = new MyBaseView(inner, this);
    m_multiContainer->setIsDrawFill(false);
    m_asstream = new QNMultiMediaASStream(inner, m_multiContainer);
    m_lodshare = new QNMultimediaLodShare(inner, m_multiContainer);
}

void QNMeetingMultiMediaView::layoutAllSubviews() {
    const QRectF inner(QPointF(0, 0), frame().size());
    if (m_multiContainer) m_multiContainer->setFrame(inner);
    if (m_asstream) m_asstream->setFrame(inner);
    if (m_lodshare) m_lodshare->setFrame(inner);
}

void QNMeetingMultiMediaView::DocNewWhiteboard(const QString& name, bool createOnce) {
    nk::log::write(QStringLiteral("[multiview] new whiteboard %1 (once %2)").arg(name).arg(createOnce));
}

void QNMeetingMultiMediaView::LodOpenRemoteFile(const QString& folderPath, bool isMultiSelect) {
    nk::log::write(QStringLiteral("[multiview] open media files in %1 (several %2)").arg(folderPath).arg(isMultiSelect));
}
