#include "QNAlertTextHelper.h"

#include "ui/QNBaseLabel.h"

#include <QFontMetricsF>

namespace {

QNTextAttributes fontOnly(const QFont& font) {
    QNTextAttributes a;
    a.font = font;
    return a;
}

}  // namespace

QSizeF QNAlertTextHelper::textSizeWithAttrFont(const QFont& font, const QString& text) {
    return textSizeWithAttribute(fontOnly(font), text);
}

QSizeF QNAlertTextHelper::textSizeWithAttribute(const QNTextAttributes& attributes, const QString& text) {
    if (text.isNull()) return QSizeF(0, 0);
    if (text.isEmpty()) return QSizeF(0, QFontMetricsF(attributes.font).height());
    return QFontMetricsF(attributes.font).size(Qt::TextSingleLine, text);
}

QSizeF QNAlertTextHelper::textSizeWithBoundsWidth(double width, const QString& text, const QFont& font) {
    return textSizeWithBoundsWidth(width, text, fontOnly(font));
}

QSizeF QNAlertTextHelper::textSizeWithBoundsWidth(double width, const QString& text, const QNTextAttributes& attributes) {
    const QString measured = text.isEmpty() ? QStringLiteral(" ") : text;
    return textSizeWithBoundsWidth(width, QNAttributedString{measured, attributes});
}

QSizeF QNAlertTextHelper::textSizeWithBoundsWidth(double width, const QNAttributedString& text) {
    if (text.text.isNull()) return QSizeF(0, 0);
    const double w = width > 0 ? width : 1e7;
    // The labels' own layout, so that a label sized by this shows every line.
    return QNBaseLabel::measure(text.text, text.attributes.font, QSizeF(w, 1e7), QNBaseLabel::WordWrap);
}
