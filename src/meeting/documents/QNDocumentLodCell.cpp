/*
 * Shows one shared media item as a row of the documents list, reusing the layout and delete button
 * of the document row. resetDocumentByLodID copies name, icon and loop state from the media
 * manager and remembers the ID, which the permission test and the delete notification then use. A
 * press deletes nothing here: it posts the cell, and the list view's handler finds the entry and
 * asks for the removal.
 */
#include "meeting/documents/QNDocumentLodCell.h"

#include "meeting/MeetingNotificationNames.h"
#include "records/VLLiveodItem.h"
#include "records/VLLodManager.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"
#include "ui/QNImageDataFactory.h"
#include "util/QNDispatchThreadHelp.h"

// During the base constructor virtual calls reach only the base versions, so the loop button has
// to be built from here.
QNDocumentLodCell::QNDocumentLodCell(const QRectF& frame, QWidget* parent) : QNDocumentItemCell(frame, parent) {
    installAllSubviews();
}

QNImageSourcePtr QNDocumentLodCell::sourceWithName(const QString& name) {
    return QNImageDataFactory::sharedInstance()->imageSourceWithName(name, QStringLiteral("png"));
}

void QNDocumentLodCell::installAllSubviews() {
    QNDocumentItemCell::installAllSubviews();
    // A repeated call keeps the button already made.
    if (m_lodLoopButton) return;
    m_lodLoopButton = new QNBaseButton(QRectF(0, 0, 16, 13), this);
    if (const QNImageSourcePtr loop = sourceWithName(QStringLiteral("btnVideoLoop"))) {
        m_lodLoopButton->setImageNormal(loop->imageDataWithIndex(0));
        m_lodLoopButton->setImageDisable(loop->imageDataWithIndex(0));
        m_lodLoopButton->setImageStateOn(loop->imageDataWithIndex(1));
    }
    m_lodLoopButton->setImagePosition(QNBaseButton::NSImageOnly);
    layoutAllSubviews();
}

void QNDocumentLodCell::layoutAllSubviews() {
    QNDocumentItemCell::layoutAllSubviews();
    if (!m_lodLoopButton || !ownerNameLabel()) return;
    const QRectF line = ownerNameLabel()->frame();
    // Sits 2 above the bottom of the owner line: a line at y 20 with height 17 puts the button at
    // y 22, ending at 35 of 37.
    m_lodLoopButton->setFrame(QRectF(line.x(), line.y() + line.height() - 13 - 2, 16, 13));
}

void QNDocumentLodCell::setIconCell(int cell) {
    const QNImageSourcePtr icons = sourceWithName(QStringLiteral("i.doc.icon"));
    setTypeImageSource(nullptr);
    if (icons && typeImage()) typeImage()->setImageNormal(icons->imageDataWithIndex(cell));
}

QString QNDocumentLodCell::resetDocumentByLodID(const QString& lodID) {
    resetDeleteButtonState();
    if (m_lodLoopButton) m_lodLoopButton->show();
    setOwnerNameString(QString());
    // The loop button takes the place of the owner's name. The hidden label still matters, as its
    // frame positions the button.
    if (ownerNameLabel()) ownerNameLabel()->hide();
    const std::shared_ptr<VLLiveodItem> item = VLLodManager::shareLodMediaManager()->getLiveodItem(lodID);
    if (item) {
        m_lodID = lodID;
        setDocNameString(item->strName());
        setIconCell(item->type() == 1 ? 8 : 10);
        // Only a loop state of exactly 1 switches the indicator on.
        if (m_lodLoopButton) m_lodLoopButton->setState(item->lodLoopState() == 1 ? 1 : 0);
    } else {
        // The requested ID is not kept when no item is found, so the later permission test and
        // delete notification work with an empty one.
        m_lodID = QLatin1String("");
        setDocNameString(QStringLiteral("插播不存在"));
        setIconCell(12);
        if (m_lodLoopButton) m_lodLoopButton->setState(0);
    }
    return docNameString();
}

bool QNDocumentLodCell::canShowDeleteDocumentButton() const {
    return VLLodManager::shareLodMediaManager()->canDeleteLiveodItemWithLodID(m_lodID);
}

// The list's handler finds the entry through the cell pointer; it does not read the ID or row sent
// along.
void QNDocumentLodCell::deleteDocumentItemPressed(QNBaseButton*) {
    QNDispatchThreadHelp::sharedInstance()->postNotificationOnMainThread(
        QString::fromLatin1(MeetingNotificationName::documentLodCellDeletePressed),
        QVariantMap{{QStringLiteral("lodCell"), QVariant::fromValue(static_cast<QObject*>(this))},
                    {QStringLiteral("lodID"), m_lodID},
                    {QStringLiteral("lodRow"), QString::number(rowIndex())}},
        std::nullopt, false);
}
