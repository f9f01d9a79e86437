#include "NSContorlUtility.h"

#include "util/QNResourceFolder.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <limits>

namespace {

QImage loadImage(const QString& path, bool doubleResolution) {
    if (!QFile::exists(path)) return {};
    QImage image(path);
    if (image.isNull()) return {};
    image.setDevicePixelRatio(doubleResolution ? 2.0 : 1.0);
    return image;
}

}  // namespace

QImage NSContorlUtility::imageWithName(const QString& name) { return imageWithName(name, QStringLiteral("png")); }

QImage NSContorlUtility::imageWithName(const QString& name, const QString& type) {
    if (name.isEmpty()) return {};
    const QString folder = QNResourceFolder::imagesPath();
    if (folder.isEmpty()) return {};
    const bool retina = name.contains(QLatin1String("@2x"));
    const QString extension = type.isEmpty() ? QStringLiteral("png") : type;
    QImage image = loadImage(folder + QLatin1Char('/') + name + QLatin1Char('.') + extension, retina);
    if (!image.isNull()) return image;
    // The named lookup: the double-resolution file of the name, then the plain one.
    image = loadImage(folder + QLatin1Char('/') + name + QStringLiteral("@2x.png"), true);
    if (!image.isNull()) return image;
    return loadImage(folder + QLatin1Char('/') + name + QStringLiteral(".png"), retina);
}

QSizeF NSContorlUtility::sizeForText(const QString& text, const QFont& font) {
    if (text.isEmpty()) return QSizeF(0, 0);
    return QFontMetricsF(font).size(Qt::TextSingleLine, text);
}

QSizeF NSContorlUtility::sizeForText(const QString& text, const QFont& font, const QSizeF& maxSize, quint64) {
    if (text.isEmpty()) return QSizeF(0, 0);
    const double maxW = maxSize.width() > 0 ? maxSize.width() : std::numeric_limits<int>::max() / 4.0;
    const double maxH = maxSize.height() > 0 ? maxSize.height() : std::numeric_limits<int>::max() / 4.0;
    const QRectF r = QFontMetricsF(font).boundingRect(QRectF(0, 0, maxW, maxH), Qt::TextWordWrap, text);
    return r.size();
}

QFont NSContorlUtility::systemFont(double pointSize) {
    // The design's sizes are screen pixels at scale 1, so the size is a pixel
    // size: as a point size Qt would enlarge it by the screen's dpi (13 points
    // are 17 pixels at 96 dpi) and labels laid out for it would clip.
    QFont font = QGuiApplication::font();
    font.setPixelSize(qMax(1, qRound(pointSize)));
    return font;
}

QNTextAttributes NSContorlUtility::attributeStringInfo(const QColor& color, const QFont* font) {
    QNTextAttributes attributes;
    attributes.font = font ? *font : systemFont(double(kDefaultFontSize));
    attributes.foregroundColor = color.isValid() ? color : QColor(Qt::black);
    attributes.alignment = Qt::AlignHCenter;
    return attributes;
}

QNTextAttributes NSContorlUtility::attributeStringInfo(const QColor& color, qint64 fontSize) {
    // As the system font lookup does, a size of 0 or less means the default.
    const QFont font = systemFont(double(fontSize > 0 ? fontSize : kDefaultFontSize));
    return attributeStringInfo(color, &font);
}

QNTextAttributes NSContorlUtility::attributeStringInfo(qint64 fontSize) {
    return attributeStringInfo(QColor(Qt::black), fontSize);
}

QNAttributedString NSContorlUtility::attributeStringText(const QString& text, const QNTextAttributes& attributes) {
    return QNAttributedString{text, attributes};
}
