#include "MyColorConfig.h"

#include "util/QNColorConfig.h"

#include <cmath>

namespace {

quint32 in(const QColor& c) { return QNColorConfig::colorFromNSColor(c); }
QColor out(quint32 c) { return QNColorConfig::colorToNSColor(c); }

quint32 componentOf(float fraction) {
    const float v = std::trunc(fraction * 255.0f);
    if (std::isnan(v) || std::isinf(v)) return 0;
    // Only the low eight bits are used; wrap like a 32-bit integer would.
    return static_cast<quint32>(static_cast<qint64>(v));
}

}  // namespace

QColor MyColorConfig::getXorColor(const QColor& c) { return out(QNColorConfig::getXorColor(in(c))); }
QColor MyColorConfig::getMinColor(const QColor& c, const QColor& o) { return out(QNColorConfig::getMinColor(in(c), in(o))); }
QColor MyColorConfig::getMaxColor(const QColor& c, const QColor& o) { return out(QNColorConfig::getMaxColor(in(c), in(o))); }
QColor MyColorConfig::getSumColor(const QColor& c, const QColor& o) { return out(QNColorConfig::getSumColor(in(c), in(o))); }
QColor MyColorConfig::getSubColor(const QColor& c, const QColor& o) { return out(QNColorConfig::getSubColor(in(c), in(o))); }
QColor MyColorConfig::getBlendColor(const QColor& c, const QColor& o, float percent) {
    return out(QNColorConfig::getBlendColor(in(c), in(o), percent));
}
QColor MyColorConfig::getScaleColor(const QColor& c, float percent) { return out(QNColorConfig::getScaleColor(in(c), percent)); }
QColor MyColorConfig::getReplaceColorRed(const QColor& c, float v) {
    return out(QNColorConfig::getReplaceColorRed(in(c), componentOf(v)));
}
QColor MyColorConfig::getReplaceColorGreen(const QColor& c, float v) {
    return out(QNColorConfig::getReplaceColorGreen(in(c), componentOf(v)));
}
QColor MyColorConfig::getReplaceColorBlue(const QColor& c, float v) {
    return out(QNColorConfig::getReplaceColorBlue(in(c), componentOf(v)));
}
QColor MyColorConfig::getReplaceColorAlpha(const QColor& c, float v) {
    return out(QNColorConfig::getReplaceColor(in(c), componentOf(v)));
}
