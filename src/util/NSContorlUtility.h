#pragma once
// Images by name from the program's image folder, text measuring, and the
// attributes titles and labels are drawn with. Stateless; main thread (it
// reads the application font).

#include "util/QNTextAttributes.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

// A text with the attributes it is drawn with over its whole length.
struct QNAttributedString {
    QString text;
    QNTextAttributes attributes;
};

class NSContorlUtility {
public:
    static constexpr qint64 kDefaultFontSize = 12;

    // The "png" image of that name.
    static QImage imageWithName(const QString& name);
    // Null for an empty name; otherwise the file <name>.<type> of the image
    // folder (QNResourceFolder::imagesPath), else the image the folder holds
    // under the name itself ("<name>@2x.png", then "<name>.png"), else null.
    // A name with "@2x" reads as a double-resolution image.
    static QImage imageWithName(const QString& name, const QString& type);

    // Zero for an empty text; otherwise the one-line size in `font`, not rounded.
    static QSizeF sizeForText(const QString& text, const QFont& font);
    // Zero for an empty text; otherwise the size of the text laid out inside
    // `maxSize` (wrapping at its width), not rounded. `mode` does not change
    // the result.
    static QSizeF sizeForText(const QString& text, const QFont& font, const QSizeF& maxSize, quint64 mode);

    // Centred; the font or the 12-point system font when it is absent; the
    // colour or black when it is invalid.
    static QNTextAttributes attributeStringInfo(const QColor& color, const QFont* font);
    // The same with the system font of `fontSize` points (12 when 0 or less).
    static QNTextAttributes attributeStringInfo(const QColor& color, qint64 fontSize);
    // The system font of `fontSize` points (12 when 0 or less), black, centred.
    static QNTextAttributes attributeStringInfo(qint64 fontSize);

    static QNAttributedString attributeStringText(const QString& text, const QNTextAttributes& attributes);

    // The system font of `pointSize` points.
    static QFont systemFont(double pointSize);
};
