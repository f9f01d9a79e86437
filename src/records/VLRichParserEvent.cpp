/*
 * Loads the emoticon tables from the emotion folder and uses them to turn a chat message's rich
 * text into pieces for display. A body is parsed by VLRichTextDocument, its text runs are decoded
 * by VLTransferString, and an image's path is looked up first as an emoticon name and then as an
 * image file name. One mutex guards the tables, and the accessors hand out copies, so callers work
 * on them without the lock. The clock and time-of-day helpers use none of this state.
 */
#include "VLRichParserEvent.h"

#include "platform/TestReset.h"
#include "records/VLEmotionBundle.h"
#include "records/VLEmotionNames.h"
#include "records/VLRichTextDocument.h"
#include "records/VLTransferString.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <chrono>

namespace {

using Lock = std::lock_guard<std::mutex>;

// Compared with exact case and without the dot: "png" is found, "PNG" is not.
const QSet<QString>& imageExtensions() {
    static const QSet<QString> kExtensions = {
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("jp2"), QStringLiteral("exr"),  QStringLiteral("pdf"), QStringLiteral("png"),
        QStringLiteral("nef"), QStringLiteral("raw"),  QStringLiteral("gif"), QStringLiteral("psd"),
        QStringLiteral("psb"),
    };
    return kExtensions;
}

// An invalid date gives a null string, which getChatFullStyleTime tests for. The whole date-time
// is passed with a time-only pattern, so that a pattern that prints the time zone can take it from
// the date.
QString timeOfDay(const QDateTime& date, QLocale::FormatType type) {
    if (!date.isValid()) return {};
    const QLocale locale = QLocale::system();
    return locale.toString(date, locale.timeFormat(type));
}

}  // namespace

VLRichParserEvent* VLRichParserEvent::sharedInstance() {
    static VLRichParserEvent instance;  // initialised once, thread-safe since C++11
    // The comma expression registers the reset as a side effect of initialising a static, so it
    // happens once however often this is called. The lambda needs no capture because the instance
    // is static too.
    static const bool resettable =
        (nk::addTestReset("VLRichParserEvent", nk::TestResetKind::Singleton, [] { instance.initAllVariable(); }), true);
    (void)resettable;
    return &instance;
}

VLRichParserEvent::VLRichParserEvent() { initAllVariable(); }

void VLRichParserEvent::resetForTests() { sharedInstance()->initAllVariable(); }

void VLRichParserEvent::initAllVariable() {
    const QString folder = VLEmotionBundle::folderPath();
    const QMap<QString, QString> paths = VLEmotionBundle::readTable(folder, QStringLiteral("emotionPath"));
    const QMap<QString, QString> images = VLEmotionBundle::readTable(folder, QStringLiteral("emotionImage"));
    QList<QMap<QString, QString>> array;
    for (const char* name : nk::records::kEmotionNames) {
        const QString key = QString::fromUtf8(name);
        QMap<QString, QString> entry;
        // A name without an image still adds an empty map, so that positions in the array keep
        // matching those in kEmotionNames.
        if (images.contains(key)) entry.insert(key, images.value(key));
        array.append(entry);
    }
    {
        // The lock covers just this assignment, because the setters below take the same
        // non-recursive mutex and would deadlock if it were still held. The tables are therefore
        // replaced one after another, and a reader during a reload can meet a new one beside an
        // old one.
        Lock lock(m_mutex);
        m_folder = folder;
    }
    setEmojiPaths(paths);
    setEmojiImages(images);
    setEmojiArray(array);
}

quint64 VLRichParserEvent::timeNowValue() {
    using namespace std::chrono;
    return static_cast<quint64>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

quint64 VLRichParserEvent::timeStepValue(quint64 from, quint64 to) {
    // The steady clock ticks in nanoseconds: a timebase of 1/1.
    constexpr quint64 kNumerator = 1;
    constexpr quint64 kDenominator = 1;
    // Division drops the remainder: from 5000000 to 12900000 is 7900000 ns, which gives 7. With
    // `to` before `from` the subtraction wraps round to a huge value.
    return (to - from) * kNumerator / kDenominator / 1000000u;
}

bool VLRichParserEvent::isImage(const QString& fileName) {
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) ||
        fileName.contains(QLatin1String("..")))
        return false;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Only what follows the last dot counts: "a.b.png" is tested as "png", and a name without a
    // dot is turned down. The disk is asked last, and only for a name found in the table.
    if (dot < 0 || !imageExtensions().contains(fileName.mid(dot + 1))) return false;
    const QString path = sharedInstance()->imageFilePath(fileName);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Searches the table's values, since the names are its keys, and builds the path from the table's
// own entry. It reads m_emojiImages directly because emojiImages() would lock the mutex a second
// time. An empty result means no folder or no such image.
QString VLRichParserEvent::imageFilePath(const QString& fileName) const {
    Lock lock(m_mutex);
    if (m_folder.isEmpty() || fileName.isEmpty()) return {};
    for (const QString& image : m_emojiImages)
        if (image == fileName && !image.contains(QLatin1Char('/')) && !image.contains(QLatin1String("..")))
            return m_folder + QLatin1Char('/') + image;
    return {};
}

QImage VLRichParserEvent::imageForEmojiFile(const QString& fileName) const {
    const QString path = imageFilePath(fileName);
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    // A file that can't be read or decoded gives a null image, the same answer as for an unknown
    // name.
    return reader.read();
}

QString VLRichParserEvent::getChatShortStyleTime(const QDateTime& date) {
    return timeOfDay(date, QLocale::ShortFormat);
}

QString VLRichParserEvent::getChatLongStyleTime(const QDateTime& date) {
    return timeOfDay(date, QLocale::LongFormat);
}

// Qt has no "full" time style; it is the long style with the time zone's
// long name in place of its abbreviation.
QString VLRichParserEvent::getChatFullStyleTime(const QDateTime& date) {
    QString text = timeOfDay(date, QLocale::LongFormat);
    if (text.isEmpty()) return text;
    const QString shortName = date.timeZoneAbbreviation();
    const QString longName = date.timeZone().displayName(date, QTimeZone::LongName, QLocale::system());
    // The last occurrence is replaced, since the same letters may also stand earlier in the text.
    // For example, a closing "CET" becomes the zone's long name. If the locale's long format shows
    // no abbreviation, the text stays as it is.
    if (!shortName.isEmpty() && !longName.isEmpty() && text.contains(shortName))
        text.replace(text.lastIndexOf(shortName), shortName.size(), longName);
    return text;
}

QString VLRichParserEvent::emoticonForPath(const QString& path) const {
    Lock lock(m_mutex);
    return m_nameForPath.value(path);
}

QStringList VLRichParserEvent::getChatParserRichText(const QString& richText) const {
    QStringList pieces;
    const VLRichTextDocument document(richText);
    if (!document.isParsed()) return pieces;
    // The match is greedy and runs to the last "gif" or "png" on the line. From
    // src="emotion%5Ca.gif" it takes emotion%5Ca.gif, which becomes emotion\a.gif, the form looked
    // up in the path table.
    static const QRegularExpression kEmotionPath(QStringLiteral("emotion.*(gif|png)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QMap<QString, QString> images = emojiImages();
    for (const VLRichTextDocument::Child& child : document.spanChildren()) {
        switch (child.kind) {
        case VLRichTextDocument::Child::Text: {
            const QString text = VLTransferString::getOriginaString(child.markup);
            // A null text becomes an empty one, so that the list holds no null pieces.
            pieces.append(text.isNull() ? QStringLiteral("") : text);
            break;
        }
        case VLRichTextDocument::Child::Image: {
            QRegularExpressionMatchIterator it = kEmotionPath.globalMatch(child.markup);
            while (it.hasNext()) {
                QString path = it.next().captured(0);
                // The serialiser writes a backslash in a src value as "%5C".
                path.replace(QLatin1String("%5C"), QLatin1String("\\"));
                const QString name = emoticonForPath(path);
                const QString image = name.isEmpty() ? QString() : images.value(name);
                // An image whose path or name is not in the tables is left out without a trace in
                // the result.
                if (!image.isEmpty()) pieces.append(image);
            }
            break;
        }
        case VLRichTextDocument::Child::Other:
            // Only a bare break counts. Any other element directly in the span is dropped together
            // with the text inside it.
            if (child.markup == QLatin1String("<br>") || child.markup == QLatin1String("<BR>"))
                pieces.append(QStringLiteral("\n"));
            break;
        }
    }
    return pieces;
}

const QString& VLRichParserEvent::cutMark() {
    static const QString mark = QStringLiteral("……（消息过长，其余部分未显示）");
    return mark;
}

QStringList VLRichParserEvent::getChatParserRichTextShown(const QString& richText) const {
    QStringList pieces = getChatParserRichText(richText);
    // The limit is the longest rich text that a full input could produce, so a body within it is
    // returned whole.
    if (richText.size() <= VLTransferString::longestChatRichText(emojiPaths())) return pieces;
    const QList<QString> images = emojiImages().values();
    QStringList shown;
    qsizetype room = VLTransferString::kMaxInputLength;
    for (const QString& piece : pieces) {
        if (room == 0) break;
        // An emoticon's image and a line break are one unit each.
        const bool single = piece == QLatin1String("\n") || images.contains(piece);
        if (single || piece.size() <= room) {
            shown.append(piece);
            room -= single ? 1 : piece.size();
            continue;
        }
        qsizetype cut = room;
        // Cutting after a high surrogate would split a character in two, so the cut moves back by
        // one. The index is valid because room is above 0 here and the piece is longer than room.
        // With room 3, "abcdef" is cut to "abc".
        if (piece.at(cut - 1).isHighSurrogate()) --cut;
        shown.append(piece.left(cut));
        room = 0;
    }
    // Added even if every piece fitted, because long markup can yield few pieces. A body that the
    // parser refused yields none, and the mark then stands alone.
    shown.append(cutMark());
    return shown;
}

// The values keep the order of the style attribute and carry no names, so callers can tell them
// apart only by position or form. "FONT-STYLE: normal; COLOR: #000000; FONT-SIZE: 12pt;
// FONT-WEIGHT: bold" gives normal, #000000, 12pt and bold. Empty parts, such as the one after a
// closing semicolon, are skipped.
QStringList VLRichParserEvent::getChatContentStyle(const QString& richText) {
    QStringList values;
    // The body's reading (getChatParserRichText) logs a refusal of the same text.
    const VLRichTextDocument document(richText, true);
    QString style = document.isParsed() ? document.spanStyle() : QString();
    if (style.isNull()) return values;
    QString compact;
    compact.reserve(style.size());
    for (QChar c : std::as_const(style))
        if (!c.isSpace()) compact.append(c);
    for (const char* name : {"FONT-STYLE:", "COLOR:", "FONT-SIZE:", "FONT-WEIGHT:"})
        compact.remove(QLatin1String(name), Qt::CaseSensitive);
    for (const QString& part : compact.split(QLatin1Char(';')))
        if (!part.isEmpty()) values.append(part);
    return values;
}

QMap<QString, QString> VLRichParserEvent::emojiPaths() const {
    Lock lock(m_mutex);
    return m_emojiPaths;
}

void VLRichParserEvent::setEmojiPaths(const QMap<QString, QString>& paths) {
    // Several names may share a path; the last in key order wins.
    QHash<QString, QString> nameForPath;
    // The reverse table is built before locking, then stored together with the paths under one
    // lock, so that the two always agree. If "a" and "b" share a path, it leads to "b".
    for (auto it = paths.begin(); it != paths.end(); ++it) nameForPath.insert(it.value(), it.key());
    Lock lock(m_mutex);
    m_emojiPaths = paths;
    m_nameForPath = nameForPath;
}

QMap<QString, QString> VLRichParserEvent::emojiImages() const {
    Lock lock(m_mutex);
    return m_emojiImages;
}

void VLRichParserEvent::setEmojiImages(const QMap<QString, QString>& images) {
    Lock lock(m_mutex);
    m_emojiImages = images;
}

QList<QMap<QString, QString>> VLRichParserEvent::emojiArray() const {
    Lock lock(m_mutex);
    return m_emojiArray;
}

void VLRichParserEvent::setEmojiArray(const QList<QMap<QString, QString>>& array) {
    Lock lock(m_mutex);
    m_emojiArray = array;
}

QString VLRichParserEvent::emotionFolder() const {
    Lock lock(m_mutex);
    return m_folder;
}
