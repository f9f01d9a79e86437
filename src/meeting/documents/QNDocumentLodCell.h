#pragma once
// The row of the documents list for one shared media item: the document
// row's look and hover, with the media icon (cell 8 of "i.doc.icon" for an
// item of type 1, 10 for another, 12 when the media manager holds no such
// item), the item's name, and in the second line a loop indicator that is
// on while the item plays in a loop. Its delete button shows for the host,
// and for anyone on an item of type 1; the press posts
// "QNDocumentLodCell_deleteDocumentItemPressed" with the media id. The row
// shows the item as it was when it was last reset. Main thread.

#include "meeting/documents/QNDocumentItemCell.h"

class QNDocumentLodCell : public QNDocumentItemCell {
    Q_OBJECT

public:
    explicit QNDocumentLodCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);

    void installAllSubviews() override;
    void layoutAllSubviews() override;

    QString lodID() const { return m_lodID; }
    void setLodID(const QString& lodID) { m_lodID = lodID; }
    QNBaseButton* lodLoopButton() const { return m_lodLoopButton; }

    // Fills the row from the media manager; the name shown ("插播不存在"
    // and an empty id for an item it does not hold).
    QString resetDocumentByLodID(const QString& lodID);
    bool canShowDeleteDocumentButton() const override;
    void deleteDocumentItemPressed(QNBaseButton* sender) override;

    static QNImageSourcePtr sourceWithName(const QString& name);

private:
    void setIconCell(int cell);

    QString m_lodID;
    QNBaseButton* m_lodLoopButton = nullptr;
};
