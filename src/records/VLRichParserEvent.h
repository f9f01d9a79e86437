#pragma once
// Knows the client's emoticons and reads the rich text of chat messages into
// display pieces and style values. One instance per process, made on first
// use; its tables are loaded once and then only read, and each accessor is
// indivisible, so the readers may run on any thread.

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>

class VLRichParserEvent {
public:
    static VLRichParserEvent* sharedInstance();

    // Monotonic tick count now (nanoseconds of the steady clock).
    static quint64 timeNowValue();
    // Whole milliseconds from `from` to `to` (unsigned arithmetic).
    static quint64 timeStepValue(quint64 from, quint64 to);

    // True only for the image file names of our emoticon table (a name with a
    // listed extension, exact case, that exists in the emotion folder). Peer
    // text is never taken as a path: nothing outside the table is probed.
    static bool isImage(const QString& fileName);

    // Time of day in the user's locale, without the date.
    static QString getChatShortStyleTime(const QDateTime& date);
    static QString getChatLongStyleTime(const QDateTime& date);
    static QString getChatFullStyleTime(const QDateTime& date);

    // The style values of the first SPAN, property names and white space removed.
    static QStringList getChatContentStyle(const QString& richText);

    // (Re)loads the tables from the emotion folder.
    void initAllVariable();
    // The emoticon image of that table file name; null for any other name.
    QImage imageForEmojiFile(const QString& fileName) const;
    // Text runs, "\n" line breaks and emoticon image file names, in reading order.
    // The pieces of a received body to show: those of getChatParserRichText,
    // and, for rich text longer than any input can produce, only its first
    // VLTransferString::kMaxInputLength units (text units, emoticons and line
    // breaks) followed by the piece cutMark(), so that its layout stays bounded.
    QStringList getChatParserRichTextShown(const QString& richText) const;
    static const QString& cutMark();
    QStringList getChatParserRichText(const QString& richText) const;

    // Emoticon name -> path in rich text ("emotionPath"); empty when missing.
    QMap<QString, QString> emojiPaths() const;
    void setEmojiPaths(const QMap<QString, QString>& paths);
    // Emoticon name -> image file name ("emotionImage"); empty when missing.
    QMap<QString, QString> emojiImages() const;
    void setEmojiImages(const QMap<QString, QString>& images);
    // One single-pair map (name -> image file name, or empty) per emoticon,
    // in picker order.
    QList<QMap<QString, QString>> emojiArray() const;
    void setEmojiArray(const QList<QMap<QString, QString>>& array);

    // The folder the tables were loaded from; empty when none was found.
    QString emotionFolder() const;

    // Tests only: reloads the tables, from the folder the setting names now.
    static void resetForTests();

private:
    VLRichParserEvent();
    QString imageFilePath(const QString& fileName) const;
    QString emoticonForPath(const QString& path) const;

    mutable std::mutex m_mutex;
    QString m_folder;
    QMap<QString, QString> m_emojiPaths;
    QMap<QString, QString> m_emojiImages;
    QList<QMap<QString, QString>> m_emojiArray;
    QHash<QString, QString> m_nameForPath;
};
