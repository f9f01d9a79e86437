/*
 * Finds inline images under the mouse, frames or previews them, marks links and exports the
 * selection. Mouse events are turned into a character position, and the image's rectangle is
 * computed from the text layout at that position. The frame is kept in document coordinates and
 * shifted by the scroll offset only when painted. It is dropped when the selection goes, the view
 * is resized or the image is double-clicked, while the selected path stays. Each text change runs
 * the link marking, which itself changes formats and so guards against re-entry.
 */
#include "QNRichTextView.h"

#include "meeting/chat/QNImagePreviewWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

QNRichTextView::QNRichTextView(const QRect& frame, QWidget* parent) : QTextEdit(parent) {
    setGeometry(frame);
    setAcceptRichText(true);
    document()->setDocumentMargin(12);
    connect(this, &QTextEdit::textChanged, this, [this] { markLinks(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (!textCursor().hasSelection()) {
            m_imageRect = QRectF();
            viewport()->update();
        }
    });
}

QImage QNRichTextView::scaleImage(const QImage& image) {
    if (image.isNull()) return image;
    // The sides are capped independently, so proportions can change: 1024 x 300 becomes 512 x 300.
    const int w = std::min(image.width(), kMaxImageSide), h = std::min(image.height(), kMaxImageSide);
    if (w == image.width() && h == image.height()) return image;
    QImage scaled(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and drawing an image with transparency over them
    // would let them show through.
    scaled.fill(Qt::transparent);
    if (w > 1 && h > 1) {
        QPainter p(&scaled);
        p.drawImage(QRect(0, 0, w, h), image);
    }
    return scaled;
}

int QNRichTextView::imagePositionAt(const QPoint& point) const {
    const QPointF content = point + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = document()->documentLayout()->hitTest(content, Qt::ExactHit);
    if (hit < 0) return -1;
    // The hit test gives a cursor position between characters. For an image at position 7, a click
    // on its left half can give 7 and one on its right half 8, so the character before is tried
    // too. The rectangle check then rejects clicks that are merely near the image.
    for (int position : {hit, hit - 1}) {
        if (position < 0) continue;
        QTextCursor cursor(document());
        cursor.setPosition(position);
        // A cursor reports the format of the character before it, so it has to step over the
        // character at this position to read that character's format.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        if (cursor.charFormat().isImageFormat() && imageRectAt(position).contains(content)) return position;
    }
    return -1;
}

QRectF QNRichTextView::imageRectAt(int position) const {
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (!cursor.charFormat().isImageFormat()) return {};
    const QTextImageFormat format = cursor.charFormat().toImageFormat();
    const QTextBlock block = document()->findBlock(position);
    // Lines are addressed relative to their block, not to the document.
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    if (!line.isValid()) return {};
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const double x = line.cursorToX(position - block.position());
    const double h = format.height() > 0 ? format.height() : line.height();
    // The image stands on the baseline, so its top is the baseline less its height. In a block at
    // y 100 whose first line has an ascent of 40, an image 30 high starts at y 110.
    return QRectF(origin.x() + x, origin.y() + line.y() + line.ascent() - h, format.width(), h);
}

bool QNRichTextView::clickedOnImageAt(int position) {
    const QRectF rect = imageRectAt(position);
    if (rect.isEmpty()) return false;
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    m_imageRect = rect;
    const QString name = cursor.charFormat().toImageFormat().name();
    // An image without a name gets the frame but leaves the earlier path in place.
    if (!name.isEmpty()) m_selectedImagePath = name;
    viewport()->update();
    return true;
}

void QNRichTextView::doubleClickedOnImageAt(int position) {
    // The first press of a double click has already framed the image through clickedOnImageAt, so
    // that frame is removed before the preview opens.
    m_imageRect = QRectF();
    viewport()->update();
    QTextCursor cursor(document());
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    if (!cursor.charFormat().isImageFormat()) return;
    const QString name = cursor.charFormat().toImageFormat().name();
    if (!name.isEmpty()) QNImagePreviewWindow::showImageFile(name);
}

void QNRichTextView::mousePressEvent(QMouseEvent* event) {
    const int position = imagePositionAt(event->position().toPoint());
    if (position >= 0 && event->button() == Qt::LeftButton) {
        clickedOnImageAt(position);
        // The base class is not called for an image, as its own press handling would move the
        // caret and drop the selection just made.
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void QNRichTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int position = imagePositionAt(event->position().toPoint());
    if (position >= 0) {
        doubleClickedOnImageAt(position);
        event->accept();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(event);
}

void QNRichTextView::paintEvent(QPaintEvent* event) {
    // The text is painted first, so the frame lies on top of it.
    QTextEdit::paintEvent(event);
    if (m_imageRect.isEmpty()) return;
    QPainter p(viewport());
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_imageRect.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()));
}

void QNRichTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    // The text moves under the frame: the selected image loses it.
    m_imageRect = QRectF();
    viewport()->update();
}

void QNRichTextView::markLinks() {
    // Format changes below emit textChanged again, which leads back here; the flag stops that
    // recursion. Without a detector, the existing marks are left as they are.
    if (!m_dataDetector || m_marking) return;
    m_marking = true;
    QTextCursor all(document());
    all.beginEditBlock();
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setAnchor(false);
    plain.setAnchorHref(QString());
    plain.clearForeground();
    // Old marks are cleared from the whole document first, so text that has stopped matching loses
    // its link.
    all.mergeCharFormat(plain);
    // Raw text has one character for each document position, including paragraph separators and
    // image placeholders, so match offsets serve directly as cursor positions.
    const QString text = document()->toRawText();
    auto matches = m_dataDetector->globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QTextCursor link(document());
        link.setPosition(int(match.capturedStart()));
        link.setPosition(int(match.capturedEnd()), QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(match.captured());
        link.mergeCharFormat(format);
    }
    // Closing the edit block sends the change notification, so the flag may be lowered only
    // afterwards.
    all.endEditBlock();
    m_marking = false;
}

void QNRichTextView::writeToPasteboard(QMimeData* pasteboard) const {
    if (!pasteboard) return;
    QString plain;
    QJsonArray elements;
    const QTextCursor selection = textCursor();
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection. For a fragment at 10 with length 6 and a
            // selection from 12 to 14, two characters are taken, starting at offset 2. With an
            // empty selection every fragment is skipped, leaving empty text and no element list.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end) continue;
            const QString run = fragment.text().mid(start - fragment.position(), end - start);
            const QTextCharFormat format = fragment.charFormat();
            plain += run;
            // An image's placeholder character is written as a text element first, followed by a
            // second element with the image's name if it has one.
            elements.append(QJsonObject{{"QNElementType", kElementText}, {"QNElementValue", run}});
            if (format.isImageFormat() && !format.toImageFormat().name().isEmpty())
                elements.append(
                    QJsonObject{{"QNElementType", kElementImageName}, {"QNElementValue", format.toImageFormat().name()}});
        }
        // Paragraph breaks go into the plain text only; the element list has none. A selection
        // that ends exactly where the next paragraph starts adds no newline.
        if (block.next().isValid() && block.next().position() < to) plain += QLatin1Char('\n');
    }
    pasteboard->setText(plain);
    if (!elements.isEmpty())
        pasteboard->setData(QString::fromLatin1(kElementListType), QJsonDocument(elements).toJson(QJsonDocument::Compact));
}
