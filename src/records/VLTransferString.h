#pragma once
// Text conversions of the chat rich-text format: the writer's escaping of a
// typed text and the reader's decoding of a received text run.

#include <QList>
#include <QMap>
#include <QString>

// One run of a typed chat message: typed text, or one emoticon by its name
// (then `text` is unused).
struct VLChatRun {
    QString text;
    QString emoticon;
};

// The text style a chat message is written in; this client always writes
// the defaults.
struct VLChatTextStyle {
    QString fontStyle = QStringLiteral("normal");
    QString color = QStringLiteral("#333333");
    QString size = QStringLiteral("10");
    QString weight = QStringLiteral("normal");
};

class VLTransferString {
public:
    // Decodes a text run of received rich text. "&amp;" is decoded last, so a
    // typed "&quot;" (sent as "&amp;quot;") reads back as typed. Null for null.
    static QString getOriginaString(const QString& text);
    // Escapes a typed text for the body of the markup: "&" first, so the
    // escapes written after it are not escaped again; every line break (CR LF,
    // LF or CR) becomes one "<BR>". Null for null.
    static QString getEscapeString(const QString& text);

    // The SPAN start tag of the markup for that style.
    static QString getChatSpanStartTag(const VLChatTextStyle& style);
    // The IMG element of an emoticon; the path is written as it stands (the
    // table's paths hold no characters that need escaping).
    static QString getSendImageXml(const QString& path);
    // The plain text of a message: the runs as typed, each emoticon as its
    // name between "【" and "】", nothing escaped.
    static QString getChatPlainText(const QList<VLChatRun>& runs);
    // The rich text of a message: one SPAN in that style, each text run
    // escaped and each emoticon an IMG element of its path in `paths` (an
    // unknown name gets an empty path, which readers show as nothing). Runs
    // are set one by one, so no typed character can stand in for an emoticon.
    static QString getChatRichText(const QList<VLChatRun>& runs, const QMap<QString, QString>& paths,
                                   const VLChatTextStyle& style = {});

    // The longest message an input takes, in UTF-16 code units (an emoticon is one).
    static constexpr int kMaxInputLength = 512;
    // The longest rich text an input of kMaxInputLength units can become,
    // with the emoticons of `paths`: every unit written in its longest form,
    // in the longest style. Longer rich text came from no such input.
    static int longestChatRichText(const QMap<QString, QString>& paths);
};
