/*
 * Shows a pending upload as a row with a looping frame animation where the document row has its
 * type icon. Construction loads the frames, startImageAnimation sets a repeating timer, and each
 * tick moves a shared index and swaps the picture. The timer calls back into the row, so deleting
 * the upload, leaving the parent and destruction all stop it. The delete press only posts a
 * notification; the list view does the removal.
 */
#include "meeting/documents/QNDocumentUploadCell.h"

#include "center/QNMeetingCenter.h"
#include "meeting/MeetingNotificationNames.h"
#include "platform/Clock.h"
#include "ui/QNBaseView.h"
#include "util/QNDispatchThreadHelp.h"

QNDocumentUploadCell::QNDocumentUploadCell(const QRectF& frame, QWidget* parent) : QNDocumentItemCell(frame, parent) {
    initAllVariable();
    installAllSubviews();
}

QNDocumentUploadCell::~QNDocumentUploadCell() {
    // The timer's callback holds a raw pointer to this row, so it is stopped before the members
    // go.
    stopImageAnimation();
    m_imageList.clear();
}

void QNDocumentUploadCell::initAllVariable() {
    QNDocumentItemCell::initAllVariable();
    m_imageIndex = 0;
}

QNImageSourcePtr QNDocumentUploadCell::sourceWithName(const QString& name) {
    return QNImageSource::sourceWithPath(QString(), name, QStringLiteral("png"), 0, name.contains(QLatin1String("@2x")));
}

void QNDocumentUploadCell::installAllSubviews() {
    QNDocumentItemCell::installAllSubviews();
    if (m_loadImage) return;
    m_loadImage = new QNBaseView(QRectF(0, 0, 30, 30), this);
    m_loadImage->setIsImageScale(true);
    m_loadImage->setIsMouseEnabled(false);
    installLoadingProcessImageList();
    if (!m_imageList.isEmpty()) m_loadImage->setImageNormal(m_imageList.first());
    if (typeImage()) typeImage()->hide();
    layoutAllSubviews();
}

void QNDocumentUploadCell::installLoadingProcessImageList() {
    for (int n = 1; n <= 7; ++n) {
        const QNImageSourcePtr source = sourceWithName(QStringLiteral("i.doc.loding.process%1").arg(n));
        // Frames that fail to load are left out, so the list can be shorter than seven; the index
        // wraps at its real length.
        if (QNImageDataPtr frame = source ? source->imageDataWithIndex(0) : nullptr) m_imageList.append(frame);
    }
    layoutAllSubviews();
}

void QNDocumentUploadCell::layoutAllSubviews() {
    QNDocumentItemCell::layoutAllSubviews();
    if (!m_loadImage) return;
    // Centres the 30-point image in the height less 1, then moves it by 1: a row 49 high gives (48
    // - 30) / 2 + 1 = 10.
    m_loadImage->setFrame(QRectF(10, ((bounds().height() - 1) - 30) / 2 + 1, 30, 30));
}

bool QNDocumentUploadCell::isAnimating() const { return m_imageTimer && m_imageTimer->isActive(); }

void QNDocumentUploadCell::startImageAnimation(QObject*) {
    m_imageTimer.reset();
    // Loading appends to the list, so it runs only on an empty one; a second load would double the
    // frames.
    if (m_imageList.isEmpty()) installLoadingProcessImageList();
    m_imageIndex = 0;
    m_imageTimer = std::make_unique<nk::ClockTimer>();
    m_imageTimer->startRepeating(kFrameIntervalMs, [this] { loadingImageProcess(); });
}

void QNDocumentUploadCell::stopImageAnimation(QObject*) {
    if (!m_imageTimer) return;
    m_imageTimer->stop();
    m_imageTimer.reset();
}

void QNDocumentUploadCell::loadingImageProcess() {
    // A tick without a parent leaves the index as it was.
    if (!parentWidget() || !m_loadImage) return;
    ++m_imageIndex;
    if (m_imageIndex >= m_imageList.size()) m_imageIndex = 0;
    // With no frames the index wraps to 0 but the list size is also 0, so this test prevents a
    // read from an empty list.
    if (m_imageIndex >= 0 && m_imageIndex < m_imageList.size()) m_loadImage->setImageNormal(m_imageList.at(m_imageIndex));
}

bool QNDocumentUploadCell::canShowDeleteDocumentButton() const {
    const QNMeetingCenter* center = QNMeetingCenter::sharedInstance();
    return center->isMyUserRoleLecturer() || center->isMyUserRoleOrganizer();
}

void QNDocumentUploadCell::deleteDocumentItemPressed(QNBaseButton*) {
    stopImageAnimation();
    // The handler identifies the upload through the cell and takes the name from the list's own
    // entry, not from the name sent here.
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::documentUploadCellDeletePressed),
        QVariantMap{{QStringLiteral("uploadCell"), QVariant::fromValue(static_cast<QObject*>(this))},
                    {QStringLiteral("uploadID"), m_uploadID},
                    {QStringLiteral("uploadName"), m_uploadName},
                    {QStringLiteral("uploadRow"), QString::number(rowIndex())}},
        std::nullopt, false);
}

bool QNDocumentUploadCell::event(QEvent* event) {
    // Qt sends ParentChange after the parent has changed, so parentWidget() is already the new
    // one. A move straight to another parent therefore keeps the animation running.
    const bool handled = QNDocumentItemCell::event(event);
    // Taken out of its list: the timer would hold a row nobody shows.
    if (event->type() == QEvent::ParentChange && !parentWidget()) stopImageAnimation();
    return handled;
}
