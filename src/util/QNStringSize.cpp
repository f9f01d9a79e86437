/*
 * Measures one line of text in the font that NSContorlUtility supplies for the size, and tests for
 * substrings with an empty needle counted as absent.
 */
#include "QNStringSize.h"

#include "util/NSContorlUtility.h"

#include <QFontMetricsF>

QSizeF QNStringSize::sizeWithFontSize(const QString& text, qint64 fontSize) {
    if (text.isEmpty()) return QSizeF(0, 0);
    const QNTextAttributes attributes = NSContorlUtility::attributeStringInfo(fontSize);
    return QFontMetricsF(attributes.font).size(Qt::TextSingleLine, text);
}

bool QNStringSize::isContainsString(const QString& text, const QString& other) {
    return !other.isEmpty() && text.contains(other);
}
