// Message bodies: the pieces the rich-text reader gave a message, as one
// document in Helvetica 13 with its emoticons inline, and its measure.

#include "meeting/chat/QNChatStyle.h"
#include "meeting/chat/QNMeetingChatCell.h"
#include "meeting/chat/QNMeetingChatView.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLRichParserEvent.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <cmath>

namespace {

// Emoticon images by file name, read once each (main thread).
QImage emoticonImage(const QString& fileName) {
    // The table is shared by every body built during the run and nothing is taken out of it.
    static QHash<QString, QImage> images;
    auto it = images.constFind(fileName);
    if (it != images.constEnd()) return *it;
    const QImage image = VLRichParserEvent::sharedInstance()->imageForEmojiFile(fileName);
    // A null image is kept as well, so a name that yielded no picture is not asked for again.
    images.insert(fileName, image);
    return image;
}

// Stands in only when a message has no style list at all. An empty list counts as a style of its
// own and leaves the text unformatted.
const QStringList& defaultStyle() {
    static const QStringList style{QStringLiteral("10pt"), QStringLiteral("normal"), QStringLiteral("#000000"),
                                   QStringLiteral("normal")};
    return style;
}

}  // namespace

QColor QNMeetingChatView::getHexStringColor(const QString& hex) {
    // Only RRGGBB is a colour: a peer's "#fff" or "#12345g" draws black.
    static const QRegularExpression six(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // The '#' has to be gone by now, as getStyleContentString removes it; with it the match fails
    // and the result is black.
    if (!six.match(hex).hasMatch()) return QColor(Qt::black);
    // Two digits per channel: "FF8000" gives 255, 128 and 0, which become 1.0, about 0.502 and 0.0
    // below.
    const int r = hex.mid(0, 2).toInt(nullptr, 16), g = hex.mid(2, 2).toInt(nullptr, 16), b = hex.mid(4, 2).toInt(nullptr, 16);
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), 1.0f);
}

// Values are told apart by their content, not their position in the list, and a later value of the
// same kind replaces an earlier one.
QTextCharFormat QNMeetingChatView::getStyleContentString(const QStringList& style) {
    QTextCharFormat format;
    // Without properties of its own the text falls back to the document's default font, which
    // getChatAttributeString sets to the same 13 points.
    if (style.isEmpty()) return format;
    QString colour, weight, fontStyle;
    for (const QString& value : style) {
        // A size ("…pt") is read past: every body is 13 points.
        if (value.contains(u'#')) colour = QString(value).remove(u'#');
        if (value.contains(QLatin1String("bold"))) weight = value;
        if (value.contains(QLatin1String("italic"))) fontStyle = value;
    }
    QFont font = QNChatStyle::chatInputFontOfSize(13);
    // The search above accepts any value containing the word, but only the exact word takes effect
    // here: "bolder" is stored as the weight and still draws as regular text.
    font.setItalic(fontStyle == QLatin1String("italic"));
    font.setBold(weight == QLatin1String("bold"));
    format.setFont(font);
    format.setForeground(colour.isEmpty() ? QColor(Qt::black) : getHexStringColor(colour));
    return format;
}

void QNMeetingChatView::getImageAttributeString(QTextCursor& cursor, const QString& fileName) {
    const QImage image = emoticonImage(fileName);
    QTextDocument* document = cursor.document();
    // The resource is registered under the same name the image format carries, since that name is
    // how the document finds the picture when it lays out and draws.
    if (document && !image.isNull()) document->addResource(QTextDocument::ImageResource, QUrl(fileName), image);
    QTextImageFormat format;
    format.setName(fileName);
    if (!image.isNull()) {
        // The size is in points, not pixels: an image 40 pixels wide with a device pixel ratio of
        // 2 takes 20 points in the line.
        format.setWidth(image.width() / image.devicePixelRatio());
        format.setHeight(image.height() / image.devicePixelRatio());
    }
    // An image that could not be read still gets its character, without size or resource, so the
    // pieces around it keep their places.
    cursor.insertImage(format);
}

std::unique_ptr<QTextDocument> QNMeetingChatView::getChatAttributeString(const QStringList& pieces,
                                                                         const std::optional<QStringList>& style) {
    if (pieces.isEmpty()) return nullptr;
    const QStringList& values = style ? *style : defaultStyle();
    auto document = std::make_unique<QTextDocument>();
    // Qt's default margin of 4 would otherwise be added around the text and enter every measured
    // size.
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(QNChatStyle::chatInputFontOfSize(13));
    QTextCursor cursor(document.get());
    const QTextCharFormat text = getStyleContentString(values);
    for (const QString& piece : pieces) {
        if (VLRichParserEvent::isImage(piece)) getImageAttributeString(cursor, piece);
        else cursor.insertText(piece, text);
    }
    return document;
}

// Adding 0.5 before floor rounds to the nearest whole point: a parent of 402 gives 362 × 0.8 =
// 289.6, so 290. Parents narrower than 40 give a negative limit.
double QNMeetingChatView::bodyWidthLimit(double parentWidth) {
    return std::floor((parentWidth - 2 * QNMeetingChatCell::leftSpace) * QNMeetingChatCell::maxRadioWidth + 0.5);
}

QSizeF QNMeetingChatView::measureChatBody(const QStringList& pieces, const QStringList& style, double widthLimit) {
    const std::unique_ptr<QTextDocument> body = getChatAttributeString(pieces, style);
    if (!body) return QSizeF(0, 0);
    // A parent of width 0 leads to a limit of -32, and QTextDocument reads a text width of -1 as
    // no wrapping, so at least 1 is used.
    body->setTextWidth(std::max(1.0, widthLimit));
    // idealWidth is what the wrapped lines really use, so a short message gets a narrow body
    // instead of the whole limit. Rounding up keeps a fraction of a point from forcing another
    // line break.
    return QSizeF(std::ceil(body->idealWidth()), std::ceil(body->size().height()));
}

// The 4 points are already in the height that cachedBodySize stores, so code using that size must
// not add them again.
QSizeF QNMeetingChatView::textViewHeightForMessageInfo(const VLChatMessageInfo& message, const QRectF& parentRect) {
    const QSizeF size = QNChatStyle::bodySize(message, bodyWidthLimit(parentRect.width()));
    return QSizeF(size.width(), size.height() + 4.0);
}
