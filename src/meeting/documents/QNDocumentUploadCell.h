#pragma once
// The row of the documents list for one of my uploads that the meeting does
// not show yet: the document row's name line, hover and delete button, with
// a loading animation of seven frames ("i.doc.loding.process1" to "7") in
// place of the type icon, one frame every 0.125 s on the clock while the row
// is in a list. Presenters and hosts get the delete button; its press stops
// the animation and posts "QNDocumentUploadCell_deleteDocumentItemPressed"
// with the upload's id and name. One timer at most per row: a start
// replaces the running one; a restart begins again at the first index, so
// its first step shows frame 2. The animation stops when the row leaves its
// list, on delete, when the list drops the upload, and with the row.
// Main thread.

#include "meeting/documents/QNDocumentItemCell.h"

#include <QList>
#include <memory>

namespace nk {
class ClockTimer;
}

class QNDocumentUploadCell : public QNDocumentItemCell {
    Q_OBJECT

public:
    static constexpr int kFrameIntervalMs = 125;

    explicit QNDocumentUploadCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocumentUploadCell() override;

    void initAllVariable() override;
    void installAllSubviews() override;
    void installLoadingProcessImageList();
    void layoutAllSubviews() override;

    QString uploadID() const { return m_uploadID; }
    void setUploadID(const QString& id) { m_uploadID = id; }
    QString uploadName() const { return m_uploadName; }
    void setUploadName(const QString& name) { m_uploadName = name; }
    QNBaseView* loadImage() const { return m_loadImage; }
    qint64 imageIndex() const { return m_imageIndex; }
    const QList<QNImageDataPtr>& imageList() const { return m_imageList; }
    bool isAnimating() const;

    void startImageAnimation(QObject* sender = nullptr);
    void stopImageAnimation(QObject* sender = nullptr);
    // One step: the next frame, while the row is in a view.
    void loadingImageProcess();

    bool canShowDeleteDocumentButton() const override;
    void deleteDocumentItemPressed(QNBaseButton* sender) override;

    static QNImageSourcePtr sourceWithName(const QString& name);

protected:
    bool event(QEvent* event) override;

private:
    QString m_uploadID;
    QString m_uploadName;
    QNBaseView* m_loadImage = nullptr;
    qint64 m_imageIndex = 0;
    std::unique_ptr<nk::ClockTimer> m_imageTimer;
    QList<QNImageDataPtr> m_imageList;
};
