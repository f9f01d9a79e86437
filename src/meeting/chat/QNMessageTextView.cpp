/*
 * Paints stretched balloon images behind the paragraphs in view and lets the text edit draw its
 * text over them. Each paint walks the document afresh: a paragraph's first character decides the
 * side, its laid-out lines give the text rectangle, and that rectangle is padded into the bubble.
 * No bubble geometry is kept between paints. A separate helper computes paragraph rectangles and
 * text widths without touching the view.
 */
#include "QNMessageTextView.h"

#include "meeting/chat/QNImagePreviewWindow.h"
#include "ui/MyCommonView.h"
#include "ui/QNImageData.h"
#include "ui/QNStretchableImage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

// Ties the literal in the header to Qt's own constant, so the two cannot drift apart unnoticed.
static_assert(QNMessageTextView::kAttachmentAttrType == QTextFormat::UserProperty + 121);

QNMessageTextView::QNMessageTextView(const QRect& frame, QWidget* parent) : QTextEdit(parent) { setGeometry(frame); }

// The margins here match the stretch insets used for drawing: 15 on the outer side, 8 on the other
// three. A bubble must exceed their sum, 23 x 16, or no middle would be left to stretch. Text of 5
// x 10 at (20, 20) from another person grows to 19 x 14, is raised to 24 x 17, and starts at (12,
// 16).
QRectF QNMessageTextView::bubbleRectAroundText(const QRectF& text, bool isSelf) {
    double top = 8, left = 8, bottom = 8, right = 8;
    double x = text.x(), y = text.y(), w = text.width() + 14, h = text.height() + 4;
    if (y > 8) y -= 4;
    if (isSelf) {
        right += 7;
        if (x > 8) x -= 4;
    } else {
        left += 7;
        if (x > 8) x -= 8;
    }
    if (w <= left + right) w = left + right + 1;
    if (h <= top + bottom) h = top + bottom + 1;
    return QRectF(x, y, w, h);
}

int QNMessageTextView::bubbleKindOfBlock(const QTextDocument* document, int blockNumber) {
    if (!document) return -1;
    const QTextBlock block = document->findBlockByNumber(blockNumber);
    // Empty paragraphs leave here, so the fragment read below exists.
    if (!block.isValid() || block.text().isEmpty() || block.text() == QLatin1String("\n")) return -1;
    const QVariant value = block.begin().fragment().charFormat().property(kAttachmentAttrType);
    const int type = value.isValid() ? value.toInt() : 0;
    if (type == 121 || type == 23) return -1;
    return type == 0 ? 0 : 1;
}

QList<QPair<QRectF, bool>> QNMessageTextView::bubblesInView() const {
    QList<QPair<QRectF, bool>> out;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The visible area in document coordinates, the same terms as the block rectangles it is
    // tested against.
    const QRectF view(scroll, viewport()->size());
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (!box.intersects(view)) continue;
        const int kind = bubbleKindOfBlock(document(), block.blockNumber());
        if (kind < 0) continue;
        // Uniting the natural line rectangles makes the bubble hug the text instead of spanning
        // the whole paragraph width. They are relative to the block: with the block at y 500 and a
        // scroll of 450, its text lands at y 50 in the viewport.
        QRectF used;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) used |= lines->lineAt(i).naturalTextRect();
        out.append({used.translated(box.topLeft() - scroll), kind == 1});
    }
    return out;
}

void QNMessageTextView::drawBubbleAroundTextInRect(QPainter& painter, const QRectF& text, bool isSelf) const {
    const QRectF r = bubbleRectAroundText(text, isSelf);
    const QNImageDataPtr data =
        MyCommonView::imageWithName(isSelf ? QStringLiteral("balloon_right_blue") : QStringLiteral("balloon_left_grey"),
                                    QStringLiteral("png"));
    const QImage image = data ? data->imageData : QImage();
    if (image.isNull()) return;
    const QMarginsF insets(isSelf ? 8 : 15, 8, isSelf ? 15 : 8, 8);
    painter.drawImage(r, QNStretchableImage::stretchableImageWithSize(image, r.size(), insets));
}

void QNMessageTextView::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before the base class opens its own on the same viewport, hence
        // the inner scope. Painting first keeps the bubbles behind the text.
        QPainter p(viewport());
        for (const auto& bubble : bubblesInView()) drawBubbleAroundTextInRect(p, bubble.first, bubble.second);
    }
    QTextEdit::paintEvent(event);
}

bool QNMessageTextView::showPreviewPanel() {
    if (m_selectedImagePath.isEmpty()) return false;
    return QNImagePreviewWindow::showImageFile(m_selectedImagePath) != nullptr;
}

void QNBubbleTextBlock::setBubbleType(int type, bool isSelf, const QString& strID) {
    Q_UNUSED(type);
    m_isLeft = !isSelf;
    m_bubbleID = strID;
}

QRectF QNBubbleTextBlock::rectForLayout(const QRectF& layout, const QRectF& given, double textWidth) const {
    if (m_isLeft) return layout;
    // Text that needs more than the layout's width counts as that width. With a layout 300 wide,
    // 400 given and text needing 120, the left edge moves to 280 and the text ends at 400; the
    // rectangle keeps its width of 300.
    const double w = std::min(textWidth, layout.width());
    QRectF r = layout;
    r.moveLeft(given.width() - w);
    return r;
}

double QNBubbleTextBlock::textWidth(const QString& text, const QFont& font, double containerWidth) {
    if (text.isEmpty()) return 0;
    QTextDocument document;
    // Without this, the document's default margin would be added to the measured width.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.setTextWidth(containerWidth);
    return document.idealWidth();
}
