#pragma once
// How much room a text needs, on one line or wrapped to a width, with a
// font or with the text attributes titles are drawn with. Sizes are not
// rounded. Stateless; main thread (font metrics).

#include "util/NSContorlUtility.h"

#include <QFont>
#include <QSizeF>
#include <QString>

class QNAlertTextHelper {
public:
    // (0, 0) for a null string.
    static QSizeF textSizeWithAttrFont(const QFont& font, const QString& text);
    static QSizeF textSizeWithAttribute(const QNTextAttributes& attributes, const QString& text);
    // Wrapped in `width`; a null or empty string measures as one space.
    static QSizeF textSizeWithBoundsWidth(double width, const QString& text, const QFont& font);
    static QSizeF textSizeWithBoundsWidth(double width, const QString& text, const QNTextAttributes& attributes);
    // (0, 0) for a null attributed string (a null text).
    static QSizeF textSizeWithBoundsWidth(double width, const QNAttributedString& text);
};
