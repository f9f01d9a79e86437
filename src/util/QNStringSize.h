#pragma once
// Measuring of a text on one line in the system font, and a substring test.
// Main thread (font metrics).

#include <QSizeF>
#include <QString>

class QNStringSize {
public:
    // Zero for an empty text, otherwise the one-line size with the attributes
    // of NSContorlUtility::attributeStringInfo(fontSize).
    static QSizeF sizeWithFontSize(const QString& text, qint64 fontSize);
    // False for an empty `other`.
    static bool isContainsString(const QString& text, const QString& other);
};
