#pragma once
// A clickable link text for rich-text labels: the text, blue and underlined,
// linking to the URL. Both are escaped, so neither can add markup of its
// own. Stateless; any thread.

#include <QString>
#include <QUrl>

class QNHyperlink {
public:
    // Empty for an empty text.
    static QString hyperlinkFromString(const QString& text, const QUrl& url);
};
