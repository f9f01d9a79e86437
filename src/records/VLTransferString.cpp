#include "VLTransferString.h"

#include <array>
#include <utility>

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
