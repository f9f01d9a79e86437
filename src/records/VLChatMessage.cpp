/*
 * Turns incoming message text into its stored forms: plain text has its escapes decoded, while
 * markup is cut down to its SPAN part and otherwise left as it is.
 */
#include "VLChatMessage.h"

#include <QRegularExpression>
#include <array>
#include <utility>

void VLChatMessage::setText(const QString& text) { m_text = escapedString(text); }

void VLChatMessage::setRichText(const QString& markup) {
    // Cleared first, so null or unmatched markup leaves no older text behind.
    m_richText = QString();
    if (markup.isNull()) return;
    // The middle part is greedy: "a<span>x</span>b<span>y</span>c" gives
    // "<span>x</span>b<span>y</span>".
    static const QRegularExpression kSpanRun(QStringLiteral("<SPAN.*?>[\\s|\\S]*</SPAN>"),
                                             QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatchIterator it = kSpanRun.globalMatch(markup);
    while (it.hasNext()) m_richText = it.next().captured(0);
}

QString VLChatMessage::escapedString(const QString& text) {
    if (text.isNull()) return {};
    // "&amp;" comes after "&lt;" and "&gt;": a twice-encoded "<" stays "&lt;".
    static const std::array<std::pair<QLatin1String, QLatin1String>, 9> kSteps = {{
        {QLatin1String("&lt;"), QLatin1String("<")},
        {QLatin1String("&gt;"), QLatin1String(">")},
        {QLatin1String("&amp;"), QLatin1String("&")},
        {QLatin1String("&nbsp;"), QLatin1String(" ")},
        {QLatin1String("&#47;"), QLatin1String("/")},
        {QLatin1String("&#92;"), QLatin1String("\\")},
        {QLatin1String("&#39;"), QLatin1String("'")},
        {QLatin1String("&quot;"), QLatin1String("\"")},
        {QLatin1String("<br>"), QLatin1String(" ")},
    }};
    QString result = text;
    // Each step works on the result of the one before, so order matters: "&amp;nbsp;" becomes
    // "&nbsp;" and then a space.
    for (const auto& [from, to] : kSteps) result.replace(from, to, Qt::CaseSensitive);
    return result;
}
