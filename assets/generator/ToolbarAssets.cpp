/*
 * Paints three groups of toolbar pictures, for items, network levels and recording, and saves them
 * as PNG files. The words in the tables are both parts of the file names and the keys by which the
 * drawing functions choose shapes and colours, so changing a word means changing the comparisons
 * too. names() and write() walk the same tables in the same order but build each name separately,
 * and the two must keep agreeing. For an item, itemPicture() lays out the background and the
 * glyph's square, then drawPictureGlyph() fills that square.
 */
#include "ToolbarAssets.h"

#include "ControlAssets.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QString kBtnPrefix = QStringLiteral("LeftToolBar-btn-");
const QString kNetPrefix = QString::fromUtf8("LeftToolBar-icon-网络状态-");
const QString kRecorderPrefix = QString::fromUtf8("Settings-更多-录制-");

// The pictures of the items; the last three also have a disabled variant.
const char* const kPictures[] = {"取消静音", "静音",   "电话取消静音", "电话静音", "打开视频",
                                 "停止视频", "数据",   "聊天",         "有新消息", "举手",
                                 "取消举手", "更多",   "三角更多"};
const char* const kDisabledPictures[] = {"打开视频", "停止视频", "数据"};
// The variants every picture gets. "停用" is left out because it is made only for the entries of
// kDisabledPictures.
const char* const kVariants[] = {"浮动小", "浮动大", "选中", "正常"};
// The order carries meaning: write() uses an entry's position as the number of missing bars, from
// 0 for "full" to 5 for "无". Moving an entry would put the wrong picture under its name.
const char* const kNetLevels[] = {"full", "缺1", "缺2", "缺3", "缺4", "无"};
const char* const kRecorderKinds[] = {"开始录制", "暂停", "停止可用", "停止不可用"};

QString u(const char* s) { return QString::fromUtf8(s); }

// A `back` with alpha 0 means no background; itemPicture() then leaves the area around the glyph
// clear.
struct Variant {
    QColor back;
    QColor ink;
};

// A variant that is not matched, which includes "正常", gets the last pair: no background and dark
// grey ink.
Variant variantColours(const QString& variant) {
    if (variant == u("浮动大")) return {QColor(226, 238, 252), QColor(3, 100, 189)};
    if (variant == u("浮动小")) return {QColor(236, 243, 252), QColor(3, 100, 189)};
    if (variant == u("选中")) return {QColor(200, 222, 248), QColor(2, 78, 150)};
    if (variant == u("停用")) return {QColor(0, 0, 0, 0), QColor(190, 190, 190)};
    return {QColor(0, 0, 0, 0), QColor(90, 96, 104)};
}

// The line through a closed microphone or camera: red, grey like the rest
// of a disabled picture (`mark`).
void strikeThrough(QPainter& p, const QRectF& g, const QColor& ink, const QColor& mark) {
    p.setPen(QPen(mark, g.width() / 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(g.topLeft(), g.bottomRight());
    // The ink's colour is put back, so the mark's colour does not carry over to later strokes.
    p.setPen(QPen(ink, g.width() / 12, Qt::SolidLine, Qt::RoundCap));
}

// The glyph of one picture inside g; `ink` is the variant's colour.
void drawPictureGlyph(QPainter& p, const QRectF& g, const QString& picture, const QColor& ink, const QColor& mark) {
    const double w = g.width();
    p.setPen(QPen(ink, w / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Compared as a whole, because "更多" is contained in this name and belongs to the three dots at
    // the end, where every picture not matched before arrives.
    if (picture == u("三角更多")) {
        QPainterPath t;
        t.moveTo(g.center().x() - w * 0.2, g.center().y() - w * 0.1);
        t.lineTo(g.center().x() + w * 0.2, g.center().y() - w * 0.1);
        t.lineTo(g.center().x(), g.center().y() + w * 0.12);
        t.closeSubpath();
        p.fillPath(t, ink);
        return;
    }
    // Catches four names at once, the microphone pair and the telephone pair; "电话" then decides
    // between handset and microphone.
    if (picture.contains(u("静音"))) {
        const bool phone = picture.contains(u("电话"));
        if (phone) {
            QPainterPath handset;
            handset.moveTo(g.left() + w * 0.2, g.top() + w * 0.25);
            handset.cubicTo(g.left() + w * 0.2, g.top() + w * 0.8, g.left() + w * 0.45, g.bottom() - w * 0.05,
                            g.right() - w * 0.2, g.bottom() - w * 0.2);
            p.drawPath(handset);
        } else {
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(g.center().x() - w * 0.13, g.top(), w * 0.26, w * 0.55), w * 0.13, w * 0.13);
            p.setBrush(Qt::NoBrush);
            // The angles are in sixteenths of a degree, counter-clockwise from three o'clock, so
            // this is the lower half of the circle.
            p.drawArc(QRectF(g.center().x() - w * 0.25, g.top() + w * 0.2, w * 0.5, w * 0.5), 180 * 16, 180 * 16);
            p.drawLine(QPointF(g.center().x(), g.top() + w * 0.7), QPointF(g.center().x(), g.bottom()));
        }
        // The picture shows the line's state, as a participant's row does:
        // struck in state 0 ("取消静音", a microphone closed or muted),
        // plain in state 1 ("静音", open and heard).
        if (picture.contains(u("取消"))) strikeThrough(p, g, ink, mark);
        return;
    }
    // Matches both "打开视频" and "停止视频"; the body and the lens are the same for the two.
    if (picture.contains(u("视频"))) {
        p.drawRoundedRect(QRectF(g.left(), g.top() + w * 0.25, w * 0.65, w * 0.5), w * 0.08, w * 0.08);
        QPainterPath lens;
        lens.moveTo(g.left() + w * 0.7, g.center().y());
        lens.lineTo(g.right(), g.top() + w * 0.28);
        lens.lineTo(g.right(), g.bottom() - w * 0.28);
        lens.closeSubpath();
        p.fillPath(lens, ink);
        // Struck in state 0 ("打开视频", the camera closed), plain in
        // state 1 ("停止视频", open).
        if (picture.contains(u("打开"))) strikeThrough(p, g, ink, mark);
        return;
    }
    if (picture == u("数据")) {
        p.drawRect(QRectF(g.left(), g.top() + w * 0.1, w, w * 0.62));
        p.drawLine(QPointF(g.center().x(), g.top() + w * 0.72), QPointF(g.center().x(), g.bottom()));
        p.drawLine(QPointF(g.left() + w * 0.25, g.bottom()), QPointF(g.right() - w * 0.25, g.bottom()));
        return;
    }
    if (picture == u("聊天") || picture == u("有新消息")) {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(g.left(), g.top() + w * 0.1, w, w * 0.6), w * 0.15, w * 0.15);
        // The tail starts and ends on the bubble's lower edge, at 0.1 + 0.6 = 0.7 of the width. It
        // is left open, so its two strokes meet the edge without a second line along it.
        bubble.moveTo(g.left() + w * 0.25, g.top() + w * 0.7);
        bubble.lineTo(g.left() + w * 0.2, g.bottom());
        bubble.lineTo(g.left() + w * 0.45, g.top() + w * 0.7);
        p.drawPath(bubble);
        if (picture == u("有新消息")) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(236, 43, 61));
            // The dot reaches 0.05 of the width beyond the glyph at the top and on the right,
            // which relies on the free space that itemPicture() leaves around it.
            p.drawEllipse(QRectF(g.right() - w * 0.25, g.top() - w * 0.05, w * 0.3, w * 0.3));
        }
        return;
    }
    if (picture.contains(u("举手"))) {
        // A palm of four fingers and a thumb; raised ("取消举手", state 1)
        // it is the orange hand a participant's row shows, plain otherwise.
        const bool raised = picture.contains(u("取消"));
        // The orange replaces the variant's ink for both pen and brush, so a raised hand has the
        // same colour in each variant and only the background differs.
        if (raised) {
            const QColor orange(245, 166, 35);
            p.setPen(QPen(orange, w / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(orange);
        }
        // The fingers stand at 0.22, 0.39, 0.56 and 0.73 of the width, the outer two shorter. They
        // end at 0.55, inside the palm that starts at 0.5, so no gap shows between them.
        for (int i = 0; i < 4; ++i) {
            const double x = g.left() + w * (0.22 + i * 0.17);
            p.drawLine(QPointF(x, g.top() + w * (i == 0 || i == 3 ? 0.2 : 0.05)), QPointF(x, g.top() + w * 0.55));
        }
        p.drawRoundedRect(QRectF(g.left() + w * 0.15, g.top() + w * 0.5, w * 0.6, w * 0.45), w * 0.15, w * 0.15);
        p.drawLine(QPointF(g.left() + w * 0.15, g.top() + w * 0.65), QPointF(g.left(), g.top() + w * 0.45));
        p.setBrush(Qt::NoBrush);
        return;
    }
    // More: three dots.
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The centres lie at 0.15, 0.5 and 0.85 of the width, which keeps the row symmetrical.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(g.left() + w * (0.15 + i * 0.35), g.center().y()), w * 0.09, w * 0.09);
}

QImage itemPicture(const QString& variant, const QString& picture) {
    const bool triangle = picture == u("三角更多");
    // Sizes are in pixels, twice the points: 168 x 168 for an item and 56 x 168 for the triangle.
    const int width = (triangle ? 28 : 84) * 2, height = 84 * 2;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Variant colours = variantColours(variant);
    const QRectF r(0, 0, width, height);
    // The panel is inset by 4 pixels on each side and rounded.
    if (colours.back.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(r.adjusted(4, 4, -4, -4), 12, 12);
        p.fillPath(shape, colours.back);
    }
    // The shorter side sets the scale. An item's glyph is 168 * 0.42 = 70.56 pixels, the
    // triangle's square 56 * 0.8 = 44.8.
    const double side = std::min(r.width(), r.height()) * (triangle ? 0.8 : 0.42);
    // Item glyphs sit 10 pixels above the centre, so their square starts at 84 - 35.28 - 10 =
    // 38.72 from the top; the triangle is centred exactly.
    const QRectF glyph(r.center().x() - side / 2, r.center().y() - side / 2 - (triangle ? 0 : 10), side, side);
    // In a disabled picture the strike takes the grey ink, otherwise it is red whatever the
    // variant.
    const QColor mark = variant == u("停用") ? colours.ink : QColor(236, 43, 61);
    drawPictureGlyph(p, glyph, picture, colours.ink, mark);
    return image;
}

// Bars of rising height; the level names how many are missing.
QImage netIcon(int missing) {
    QImage image(168, 168, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int bars = 5;
    // The row is centred: five bars of 16 and four gaps of 8 take 112 pixels, which leaves 28 on
    // each side. All bars stand on the line at 124.
    const double barWidth = 16, gap = 8, left = (168 - bars * barWidth - (bars - 1) * gap) / 2, bottom = 124;
    for (int i = 0; i < bars; ++i) {
        const double h = 16 + i * 16;
        // Bars go out from the tallest down. With two missing, bars 0 to 2 are lit and 3 and 4 are
        // grey.
        const bool lit = i < bars - missing;
        // The lit bars are green while at most two are missing and orange from three on; with five
        // missing none is lit.
        const QColor colour = !lit ? QColor(210, 214, 220) : (missing >= 3 ? QColor(236, 130, 43) : QColor(62, 176, 88));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(left + i * (barWidth + gap), bottom - h, barWidth, h), 3, 3);
    }
    // With no bar left a red cross is added at the top right. It is drawn after the bars because
    // it overlaps the tallest one, which spans 124 to 140 across and starts at 44.
    if (missing >= bars) {
        p.setPen(QPen(QColor(236, 43, 61), 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(112, 20), QPointF(148, 56));
        p.drawLine(QPointF(148, 20), QPointF(112, 56));
    }
    return image;
}

// Draws 32 x 32 pixels: a red disc to start, two blue bars for pause, and a square for both stop
// kinds.
QImage recorderImage(const QString& kind) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    if (kind == u("开始录制")) {
        p.setBrush(QColor(236, 43, 61));
        p.drawEllipse(QRectF(4, 4, 24, 24));
    } else if (kind == u("暂停")) {
        p.setBrush(QColor(3, 100, 189));
        p.drawRect(QRectF(8, 6, 6, 20));
        p.drawRect(QRectF(18, 6, 6, 20));
    } else {
        // The stop square is blue only for "停止可用"; any other kind reaching this point is drawn in
        // the grey of a disabled picture.
        p.setBrush(kind == u("停止可用") ? QColor(3, 100, 189) : QColor(190, 190, 190));
        p.drawRoundedRect(QRectF(7, 7, 18, 18), 3, 3);
    }
    return image;
}

}  // namespace

// These names have no ".png"; write() appends it when saving.
QStringList ToolbarAssets::names() {
    QStringList out;
    for (const char* picture : kPictures)
        for (const char* variant : kVariants) out << kBtnPrefix + u(variant) + '-' + u(picture) + QStringLiteral("@2x");
    for (const char* picture : kDisabledPictures)
        out << kBtnPrefix + u("停用") + '-' + u(picture) + QStringLiteral("@2x");
    for (const char* level : kNetLevels) out << kNetPrefix + u(level) + QStringLiteral("@2x");
    for (const char* kind : kRecorderKinds) out << kRecorderPrefix + u(kind) + QStringLiteral("@2x");
    return out;
}

// Gives up at the first picture that cannot be saved and keeps the files written before it.
bool ToolbarAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const QDir dir(folder);
    auto put = [&dir](const QImage& image, const QString& name) {
        return ControlAssets::savePng(image, dir.filePath(name + QStringLiteral(".png")));
    };
    for (const char* picture : kPictures)
        for (const char* variant : kVariants)
            if (!put(itemPicture(u(variant), u(picture)), kBtnPrefix + u(variant) + '-' + u(picture) + "@2x"))
                return false;
    for (const char* picture : kDisabledPictures)
        if (!put(itemPicture(u("停用"), u(picture)), kBtnPrefix + u("停用") + '-' + u(picture) + "@2x")) return false;
    int missing = 0;
    // The counter advances once per level, after its value has been passed on, so "缺2", the third
    // entry, is drawn with two bars missing.
    for (const char* level : kNetLevels)
        if (!put(netIcon(missing++), kNetPrefix + u(level) + "@2x")) return false;
    for (const char* kind : kRecorderKinds)
        if (!put(recorderImage(u(kind)), kRecorderPrefix + u(kind) + "@2x")) return false;
    return true;
}
