#pragma once
// The chat font and colours every chat view draws with, and the measuring
// the chat rows are laid out by. Measuring is one seam: tests replace the
// label and body measures with fixed answers so that row layouts can be
// checked to the point, whatever fonts the machine has. Main thread.

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <functional>

class VLChatMessageInfo;

class QNChatStyle {
public:
    // Helvetica (fontconfig's substitute), neither bold nor italic, `size`
    // pixels (12 when 0 or less): the design's sizes are screen pixels at
    // scale 1, as for the system font.
    static QFont chatInputFontOfSize(double size);
    // Names, receiver links and time badges: RGB (74, 144, 226).
    static QColor accentColor() { return QColor(74, 144, 226); }
    // The header's plain words and sender names: grey 0.4.
    static QColor headerGrey() { return QColor::fromRgbF(0.4, 0.4, 0.4); }

    // The one-line size of `text` in `font`.
    static QSizeF labelSize(const QFont& font, const QString& text);
    // The size a message's body needs wrapped at `widthLimit` (without the
    // 4 points the rows add under it).
    static QSizeF bodySize(const VLChatMessageInfo& message, double widthLimit);

    using LabelMeasure = std::function<QSizeF(const QFont&, const QString&)>;
    using BodyMeasure = std::function<QSizeF(const VLChatMessageInfo&, double)>;
    // Tests: replaces the measures; null puts the real one back. The test
    // reset puts both back.
    static void setLabelMeasureForTests(LabelMeasure measure);
    static void setBodyMeasureForTests(BodyMeasure measure);
};
