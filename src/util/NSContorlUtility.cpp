#include "NSContorlUtility.h"

#include <QGuiApplication>

QNTextAttributes NSContorlUtility::attributeStringInfo(qint64 fontSize) {
    QNTextAttributes attributes;
    attributes.font = QGuiApplication::font();
    // As the system font lookup does, a size of 0 or less means the default.
    attributes.font.setPointSizeF(double(fontSize > 0 ? fontSize : kDefaultFontSize));
    attributes.foregroundColor = Qt::black;
    attributes.alignment = Qt::AlignHCenter;
    return attributes;
}
