/*
 * Converts between typed chat text and the HTML-like rich text that messages carry. For sending,
 * getChatRichText wraps the runs in one styled span, with text escaped and emoticons written as
 * image tags; getOriginaString undoes the escaping on a received text run. Both conversions apply
 * an ordered list of replacements, and that order is part of their meaning. longestChatRichText
 * measures the same builders, so its limit follows their format.
 */
#include "VLTransferString.h"

#include <algorithm>
#include <array>
#include <utility>

// "&amp;" must come last: "&amp;lt;" then ends as the "&lt;" that was typed, whereas decoding it
// first would turn it into "<". Real break tags are replaced before "&lt;" is decoded, so a typed
// "<BR>" comes back as text and not as a new line.
QString VLTransferString::getOriginaString(const QString& text) {
    if (text.isNull()) return {};
    static const std::array<std::pair<QLatin1String, QLatin1String>, 13> kSteps = {{
        {QLatin1String("<BR>"), QLatin1String("\n")},
        {QLatin1String("<br>"), QLatin1String("\n")},
        {QLatin1String("<div>"), QLatin1String("")},
        {QLatin1String("</div>"), QLatin1String("")},
        {QLatin1String("<p>"), QLatin1String("\n")},
        {QLatin1String("&lt;"), QLatin1String("<")},
        {QLatin1String("&gt;"), QLatin1String(">")},
        {QLatin1String("&nbsp;"), QLatin1String(" ")},
        {QLatin1String("&#47;"), QLatin1String("/")},
        {QLatin1String("&#92;"), QLatin1String("\\")},
        {QLatin1String("&quot;"), QLatin1String("\"")},
        {QLatin1String("&#39;"), QLatin1String("'")},
        {QLatin1String("&amp;"), QLatin1String("&")},
    }};
    QString result = text;
    for (const auto& [from, to] : kSteps) result.replace(from, to, Qt::CaseSensitive);
    return result;
}

// "&" goes first, or the ampersands of the later entities would be escaped again. "<" and ">" go
// before the line breaks, so that the inserted <BR> tags stay intact. "\r\n" goes before its
// single characters, so that it gives one break and not two.
QString VLTransferString::getEscapeString(const QString& text) {
    if (text.isNull()) return {};
    static const std::array<std::pair<QLatin1String, QLatin1String>, 11> kSteps = {{
        {QLatin1String("&"), QLatin1String("&amp;")},
        {QLatin1String("<"), QLatin1String("&lt;")},
        {QLatin1String(">"), QLatin1String("&gt;")},
        {QLatin1String(" "), QLatin1String("&nbsp;")},
        {QLatin1String("\r\n"), QLatin1String("<BR>")},
        {QLatin1String("\n"), QLatin1String("<BR>")},
        {QLatin1String("\r"), QLatin1String("<BR>")},
        {QLatin1String("/"), QLatin1String("&#47;")},
        {QLatin1String("\\"), QLatin1String("&#92;")},
        {QLatin1String("\""), QLatin1String("&quot;")},
        {QLatin1String("'"), QLatin1String("&#39;")},
    }};
    QString result = text;
    for (const auto& [from, to] : kSteps) result.replace(from, to, Qt::CaseSensitive);
    return result;
}

QString VLTransferString::getChatSpanStartTag(const VLChatTextStyle& style) {
    // The size is a bare number; the unit "pt" is added here.
    return QStringLiteral("<SPAN style =\"FONT-STYLE: ") + style.fontStyle + QStringLiteral("; COLOR: ") + style.color +
           QStringLiteral("; FONT-SIZE: ") + style.size + QStringLiteral("pt; FONT-WEIGHT: ") + style.weight +
           QStringLiteral("\">");
}

QString VLTransferString::getSendImageXml(const QString& path) {
    return QStringLiteral("<IMG src=\"") + path + QStringLiteral("\" width=auto height=auto thePath custom=\"false\">");
}

QString VLTransferString::getChatPlainText(const QList<VLChatRun>& runs) {
    QString result(QLatin1String(""));
    for (const VLChatRun& run : runs) {
        // A run with an emoticon name counts as an emoticon and its text is ignored. The runs "hi"
        // and smile give "hi【smile】".
        if (run.emoticon.isEmpty()) result += run.text;
        else result += QStringLiteral("【") + run.emoticon + QStringLiteral("】");
    }
    return result;
}

QString VLTransferString::getChatRichText(const QList<VLChatRun>& runs, const QMap<QString, QString>& paths,
                                          const VLChatTextStyle& style) {
    QString body;
    for (const VLChatRun& run : runs) {
        // Only typed text is escaped; an image tag must stay markup. A name missing from `paths`
        // gives a tag with an empty src.
        if (run.emoticon.isEmpty()) body += getEscapeString(run.text);
        else body += getSendImageXml(paths.value(run.emoticon));
    }
    return getChatSpanStartTag(style) + body + QStringLiteral("</SPAN>");
}

int VLTransferString::longestChatRichText(const QMap<QString, QString>& paths) {
    // A typed unit is at most "&nbsp;" or "&quot;" long once escaped.
    qsizetype longestUnit = 6;
    // An emoticon counts as one unit but needs a whole tag: 58 units plus its path, so 78 for a
    // path of 20. Without any paths the 6 above stands.
    for (const QString& path : paths) longestUnit = std::max(longestUnit, getSendImageXml(path).size());
    VLChatTextStyle longestStyle;
    longestStyle.fontStyle = QStringLiteral("italic");
    longestStyle.color = QStringLiteral("#000000");
    longestStyle.size = QStringLiteral("100");
    longestStyle.weight = QStringLiteral("normal");
    // sizeof counts the closing zero, hence the minus one: 8 - 1 = 7 for "</SPAN>".
    const qsizetype frame = getChatSpanStartTag(longestStyle).size() + qsizetype(sizeof "</SPAN>") - 1;
    return int(frame + kMaxInputLength * longestUnit);
}
