/*
 * Builds an HTML anchor, filling URL and text in one arg call so that percent escapes in the URL
 * stay literal.
 */
#include "QNHyperlink.h"

QString QNHyperlink::hyperlinkFromString(const QString& text, const QUrl& url) {
    if (text.isEmpty()) return QString();
    return QStringLiteral("<a href=\"%1\" style=\"color: blue; text-decoration: underline;\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}
