#pragma once
// Chat messages as speech bubbles in one text view: behind every visible
// paragraph a stretched bubble image, grey on the left for the others'
// messages and blue on the right for mine, chosen by the paragraph's first
// character's "attachment_attr_type" (0 or none: left; 121 or 23: none; any
// other: right). The selected image opens in our own preview window. With
// QNBubbleTextBlock, which pushes my paragraphs to the right edge. Main thread.

#include <QRectF>
#include <QTextEdit>

class QTextDocument;

class QNMessageTextView : public QTextEdit {
    Q_OBJECT

public:
    // The character property that carries "attachment_attr_type".
    static constexpr int kAttachmentAttrType = 0x100000 + 121;  // QTextFormat::UserProperty + 121

    explicit QNMessageTextView(const QRect& frame = QRect(), QWidget* parent = nullptr);

    QRectF imageRect() const { return m_imageRect; }
    void setImageRect(const QRectF& rect) { m_imageRect = rect; }
    QString getSelectedImagePath() const { return m_selectedImagePath; }
    void setSelectedImagePath(const QString& path) { m_selectedImagePath = path; }

    // The rectangle a bubble around the text rectangle `text` is drawn in.
    static QRectF bubbleRectAroundText(const QRectF& text, bool isSelf);
    // The bubble of a paragraph: -1 none, 0 left, 1 right.
    static int bubbleKindOfBlock(const QTextDocument* document, int blockNumber);
    // The paragraphs' text rectangles and kinds in view, in viewport terms.
    QList<QPair<QRectF, bool>> bubblesInView() const;

    void drawBubbleAroundTextInRect(QPainter& painter, const QRectF& text, bool isSelf) const;
    // The preview of the selected image (our own window); false when there is none.
    bool showPreviewPanel();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_imageRect;
    QString m_selectedImagePath;
};

// Layout of one bubble paragraph: the others' paragraphs keep the layout
// rectangle they were given, mine are pushed to end at its right edge.
class QNBubbleTextBlock {
public:
    bool isLeft() const { return m_isLeft; }
    QString bubbleID() const { return m_bubbleID; }
    // The type is not used: the side follows `isSelf` alone.
    void setBubbleType(int type, bool isSelf, const QString& strID);

    // `layout` is the rectangle the paragraph was laid out in, `given` the
    // rectangle it may use, `textWidth` the width its text needs.
    QRectF rectForLayout(const QRectF& layout, const QRectF& given, double textWidth) const;
    // The width `text` needs laid out alone `containerWidth` wide in `font`.
    static double textWidth(const QString& text, const QFont& font, double containerWidth);

private:
    bool m_isLeft = true;
    QString m_bubbleID;
};
