#pragma once
// The row of the documents list for one open document (45 high): its type
// icon (30 x 30), the document's name on the first line, an empty second
// line, and while the pointer is over the row and I may delete the
// document a red "删除" button that fades in (0.1 s) and out (0.3 s); its
// press posts "QNDocumentItemCell_deleteDocumentItemPressed" and the list
// decides. The media and upload rows derive from it. Names come from other
// participants and are drawn as plain text on one line, cut with an
// ellipsis. At most one row of the three kinds is lit in the process at a
// time. The lists reuse one row object for many documents: every
// configuration resets it in full. Unflipped. Main thread.

#include "ui/QNImageSource.h"
#include "ui/QNTableCellView.h"

#include <QFont>
#include <QPointer>
#include <functional>

class QNBaseButton;
class QNBaseLabel;
class QNBaseView;
class QNStateButton;

class QNDocumentItemCell : public QNTableCellView {
    Q_OBJECT

public:
    static constexpr double cellHeight() { return 45.0; }
    // The lit row of the documents list (of any kind), or null.
    static QNDocumentItemCell* mouserEnterCell();
    // The delete button's base colour.
    static QColor deleteButtonColor() { return QColor(218, 55, 60); }

    // How the row measures a text on one line (tests put their own in place;
    // null restores the font metrics).
    using TextMeasure = std::function<QSizeF(const QFont&, const QString&)>;
    static void setTextMeasure(TextMeasure measure);
    static QSizeF measureText(const QFont& font, const QString& text);

    explicit QNDocumentItemCell(const QRectF& frame = QRectF(), QWidget* parent = nullptr);
    ~QNDocumentItemCell() override;

    virtual void initAllVariable();
    void installAllSubviews() override;
    void installDeleteButton();
    void layoutAllSubviews() override;
    void setFrameSize(const QSizeF& size) override;

    qint64 docID() const { return m_docID; }
    void setDocID(qint64 docID) { m_docID = docID; }
    qint64 itemType() const { return m_itemType; }
    void setItemType(qint64 type) { m_itemType = type; }
    qint64 rowIndex() const { return m_rowIndex; }
    void setRowIndex(qint64 row) { m_rowIndex = row; }
    QNBaseView* typeImage() const { return m_typeImage; }
    QNBaseLabel* docNameLabel() const { return m_docNameLabel; }
    QNBaseLabel* ownerNameLabel() const { return m_ownerNameLabel; }
    QNStateButton* deleteButton() const { return m_deleteButton; }
    QFont docNameFont() const { return m_docNameFont; }
    QFont ownerNameFont() const { return m_ownerNameFont; }

    // Fills the row from the document manager; the name shown ("文档不存在"
    // and the unknown-type icon for a document it does not hold).
    QString resetDocumentByDocID(quint64 docID);
    // A null text is stored as "".
    void setDocNameString(const QString& text);
    QString docNameString() const;
    // Owner names are shown in no row: the second line is emptied.
    void setOwnerNameString(const QString& text);
    QString ownerNameString() const;

    // Whether I may delete what the row shows (host, presenter, opener).
    virtual bool canShowDeleteDocumentButton() const;
    void showDeleteButtonView(QObject* sender = nullptr);
    void hideDeleteButtonView(QObject* sender = nullptr);
    // The latest fade of the delete button has not ended yet.
    bool isDeleteButtonFading() const { return m_fading; }
    // Enables the delete button and stops its spinner.
    void resetDeleteButtonState();
    // The delete button's action: posts the row's delete notification.
    virtual void deleteDocumentItemPressed(QNBaseButton* sender);

    // "Document-type-<kind>" of a document type ("@2x" on a Retina screen).
    // The picture name of a document type's icon, before the screen's "@2x".
    static QString baseImageNameWithDocumentType(qint64 type);
    QString imageNameWithType(qint64 type) const;
    QNImageSourcePtr sourceWithType(qint64 type) const;
    // Shows cell 0 of `source` as the type icon.
    void setTypeImageSource(const QNImageSourcePtr& source);

    bool hitMouseInView() const { return hitPointerInView(nullptr); }
    void mouseEntered(QEvent* e) override;
    void mouseExited(QEvent* e) override;

    void drawRect(QPainter& painter, const QRectF& dirty) override;
    // The label's text in frame `f`: as wide as it needs up to the frame's
    // width, centred vertically, cut with an ellipsis.
    void drawTextWithFrame(QPainter& painter, const QRectF& f, const QNBaseLabel* label) const;
    // Where drawTextWithFrame puts the text of `label` (empty when nothing is drawn).
    QRectF textRectWithFrame(const QRectF& f, const QNBaseLabel* label) const;

protected:
    void viewDidHide() override;
    void viewDidUnhide() override;
    void viewDidMoveToWindow() override;

    qint64 m_docID = 0;

private:
    void fadeDeleteButton(double seconds, double alpha, bool shown);

    qint64 m_itemType = 0;
    qint64 m_rowIndex = 0;
    QNBaseView* m_typeImage = nullptr;
    QFont m_docNameFont;
    QNBaseLabel* m_docNameLabel = nullptr;
    QFont m_ownerNameFont;
    QNBaseLabel* m_ownerNameLabel = nullptr;
    QNStateButton* m_deleteButton = nullptr;
    // Counts the fades; only the latest one's end shows or hides the button.
    quint64 m_fade = 0;
    bool m_fading = false;
};
