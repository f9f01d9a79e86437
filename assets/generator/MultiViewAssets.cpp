/*
 * Draws the document pane's icons and sheets in memory and saves them as PNG files. The private
 * list builder pairs each image with its file name without extension; names and write both go
 * through it, so they cannot disagree, but each call draws everything again. The type icons
 * contain text, so Qt's GUI application object must exist before either is called. Saving goes
 * through ControlAssets::savePng and ends at the first failure.
 */
#include "MultiViewAssets.h"

#include "ControlAssets.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// `kind` becomes part of the file name, while `letter` is the text painted on the band; both are
// UTF-8 and go through u().
struct TypeIcon {
    const char* kind;
    QColor colour;
    const char* letter;
};

const TypeIcon kTypes[] = {
    {"ppt", QColor(210, 71, 38), "P"},   {"word", QColor(43, 87, 154), "W"},  {"txt", QColor(120, 120, 120), "T"},
    {"excel", QColor(33, 115, 70), "X"}, {"jpg", QColor(0, 150, 170), "J"},   {"pdf", QColor(200, 30, 30), "PDF"},
    {"flash", QColor(160, 40, 150), "F"}, {"白板", QColor(80, 140, 220), "白"}, {"未知", QColor(150, 150, 150), "?"},
};

const QColor kInk(70, 76, 84);
const QColor kLight(190, 190, 190);

// `points` times `scale` gives the side in pixels, so 16 at scale 2 makes 32. The image carries no
// device pixel ratio: a caller that works in points must scale its painter itself, as typeIcon and
// buttonImage do.
QImage canvas(int points, double scale) {
    QImage image(int(points * scale), int(points * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sheet of paper with a folded corner and the kind's letters on a band.
QImage typeIcon(const TypeIcon& type, double scale) {
    QImage image = canvas(16, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QPainterPath sheet;
    // The half coordinates put the 1-unit outline on whole pixels at scale 1: around x 2.5 it
    // covers 2 to 3 and stays sharp.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.fillPath(sheet, Qt::white);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawPath(sheet);
    // The band is wider than the sheet, 1 to 15 against 2.5 to 13.5, and is painted after the
    // outline so that it covers it.
    p.fillRect(QRectF(1, 7, 14, 7), type.colour);
    QFont font;
    font.setBold(true);
    // strlen counts UTF-8 bytes: "P" is one byte and gets size 6, "PDF" is three and gets 5, and
    // so does "白", a single character of three bytes.
    font.setPixelSize(strlen(type.letter) > 1 ? 5 : 6);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 7, 14, 7), Qt::AlignCenter, u(type.letter));
    return image;
}

// Both variants keep to the 16 x 16 space at scale 1: a monitor on a stand, or a screen with a
// play mark.
QImage selectorIcon(bool desktop) {
    QImage image = canvas(16, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1.2));
    if (desktop) {
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1, 1);
        p.drawLine(QPointF(8, 11.5), QPointF(8, 14));
        p.drawLine(QPointF(5, 14), QPointF(11, 14));
    } else {
        p.drawRoundedRect(QRectF(1.5, 3.5, 13, 9), 1.5, 1.5);
        QPainterPath play;
        play.moveTo(6.5, 5.5);
        play.lineTo(11, 8);
        play.lineTo(6.5, 10.5);
        play.closeSubpath();
        p.fillPath(play, kInk);
    }
    return image;
}

// A glyph of the title bar's buttons at `points`, drawn in `ink`.
QImage buttonImage(int points, const QString& glyph, const QColor& ink) {
    // The image is twice `points` on each side, and all shapes are fractions of s, so one drawing
    // serves the 16, 25 and 28 point buttons. A glyph name that matches no branch leaves the image
    // transparent.
    QImage image = canvas(points, 2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    const double s = points;
    p.setPen(QPen(ink, s / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (glyph == u("prev") || glyph == u("next")) {
        QPainterPath arrow;
        const bool prev = glyph == u("prev");
        arrow.moveTo(prev ? s * 0.7 : s * 0.3, s * 0.25);
        arrow.lineTo(prev ? s * 0.3 : s * 0.7, s * 0.5);
        arrow.lineTo(prev ? s * 0.7 : s * 0.3, s * 0.75);
        p.drawPath(arrow);
    } else if (glyph == u("最大化") || glyph == u("最小化")) {
        const bool out = glyph == u("最大化");
        const double a = s * 0.22, b = s * 0.78, m = s * 0.42, n = s * 0.58;
        // The low bit of `corner` selects right or left, the next one bottom or top. (x0, y0) is
        // the outer point and (x1, y1) the inner one; for s = 25 the first corner has 5.5 and
        // 10.5.
        for (int corner = 0; corner < 4; ++corner) {
            const double x0 = corner % 2 ? b : a, y0 = corner / 2 ? b : a;
            const double x1 = corner % 2 ? n : m, y1 = corner / 2 ? n : m;
            // The bracket's angle sits at the outer point with its arms pointing inwards, or at
            // the inner point with its arms pointing outwards. Each arm is 0.8 of the distance, 4
            // points for s = 25.
            if (out) {
                p.drawLine(QPointF(x0, y0), QPointF(x0 + (x1 - x0) * 0.8, y0));
                p.drawLine(QPointF(x0, y0), QPointF(x0, y0 + (y1 - y0) * 0.8));
            } else {
                p.drawLine(QPointF(x1, y1), QPointF(x1 + (x0 - x1) * 0.8, y1));
                p.drawLine(QPointF(x1, y1), QPointF(x1, y1 + (y0 - y1) * 0.8));
            }
        }
    } else if (glyph == u("播放")) {
        QPainterPath play;
        play.moveTo(s * 0.35, s * 0.25);
        play.lineTo(s * 0.75, s * 0.5);
        play.lineTo(s * 0.35, s * 0.75);
        play.closeSubpath();
        p.fillPath(play, ink);
    } else if (glyph == u("暂停")) {
        p.fillRect(QRectF(s * 0.3, s * 0.25, s * 0.14, s * 0.5), ink);
        p.fillRect(QRectF(s * 0.56, s * 0.25, s * 0.14, s * 0.5), ink);
    } else if (glyph == u("停止")) {
        p.fillRect(QRectF(s * 0.3, s * 0.3, s * 0.4, s * 0.4), ink);
    }
    // Only the three playback glyphs get a ring. The brush is still NoBrush here, so the ring does
    // not cover the glyph inside it.
    p.setPen(QPen(ink.lighter(150), s / 20.0));
    if (glyph == u("播放") || glyph == u("暂停") || glyph == u("停止")) p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    return image;
}

QImage separator() {
    QImage image(9, 28, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // One column of pixels with 4 transparent ones on either side and 3 rows free at top and
    // bottom.
    p.fillRect(QRectF(4, 3, 1, 22), QColor(208, 208, 208));
    return image;
}

// Frame n (1 to 7) of the upload row's loading animation, 30 x 30: a ring
// of seven dots, the n-th and the two before it darkest.
QImage loadingFrame(int n) {
    QImage image = canvas(30, 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int dot = 0; dot < 7; ++dot) {
        // The age is how many steps ago a dot was the leading one. Adding 7 keeps the left side of
        // % from going negative: for n = 1, dot 0 has age 0, dot 6 age 1 and dot 5 age 2.
        const int age = (n - 1 - dot + 7) % 7;
        QColor colour = kInk;
        colour.setAlpha(age == 0 ? 255 : age == 1 ? 170 : age == 2 ? 110 : 50);
        // Dot 0 is at the top, and since y grows downwards the dots follow clockwise.
        const double angle = dot * 2 * 3.14159265358979 / 7 - 3.14159265358979 / 2;
        const QPointF centre(15 + 10 * std::cos(angle), 15 + 10 * std::sin(angle));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(centre, 2.6, 2.6);
    }
    return image;
}

// A sheet of `cells` square cells of `side` pixels, each drawn by `draw`.
QImage sheet(int side, int cells, const std::function<void(QPainter&, const QRectF&, int)>& draw) {
    // All cells share one painter, without clipping and in the coordinates of the whole sheet.
    // `draw` must therefore work from its rectangle, stay inside it and set its own pen and brush,
    // since those of the previous cell are still in place.
    QImage image(side * cells, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < cells; ++cell) draw(p, QRectF(cell * side, 0, side, side), cell);
    return image;
}

// The pen options' width sheet "btnNoteBrushSize": for the widths 1, 3 and
// 6 a normal and a selected cell of 16 x 16, a stroke of that width.
QImage widthSheet() {
    return sheet(16, 6, [](QPainter& p, const QRectF& r, int cell) {
        const double widths[] = {1, 3, 6};
        // Even cells are normal and odd ones selected, and cell / 2 is the index of the width:
        // cell 5 is the selected cell for width 6.
        if (cell % 2 == 1) {
            p.setPen(QPen(QColor(60, 130, 220), 1));
            p.setBrush(QColor(220, 234, 252));
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        }
        p.setPen(QPen(kInk, widths[cell / 2], Qt::SolidLine, Qt::RoundCap));
        // The round caps add half the width: at width 6 the stroke reaches from 1 to 15 of the 16
        // pixels, still inside the cell.
        p.drawLine(QPointF(r.left() + 4, r.center().y()), QPointF(r.right() - 4, r.center().y()));
    });
}

// The pen options' colour sheet "btnNoteColor": for each of the eight
// colours a normal and a selected cell of 16 x 16, a swatch (ringed when
// selected).
QImage colourSheet() {
    return sheet(16, 16, [](QPainter& p, const QRectF& r, int cell) {
        const QColor colours[] = {QColor(0, 0, 0),   QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 0, 255),
                                  QColor(0, 0, 255), QColor(255, 255, 0), QColor(255, 127, 0), QColor(153, 102, 0)};
        // Cells come in pairs as in the width sheet: cell 5 is the selected cell of colours[2],
        // the green.
        if (cell % 2 == 1) {
            p.setPen(QPen(QColor(60, 130, 220), 1.5));
            // The previous cell left its swatch colour in the brush; without this line the ring
            // would be filled with it.
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 3, 3);
        }
        p.setPen(QPen(QColor(120, 120, 120), 0.5));
        p.setBrush(colours[cell / 2]);
        // The swatch is inset by 4 and the ring by only 1, so they stay clear of each other.
        p.drawRoundedRect(r.adjusted(4, 4, -4, -4), 1.5, 1.5);
    });
}

// The documents list's media icons "i.doc.icon", thirteen cells of 30 x 30:
// a film frame with a play mark; 8 a media item of type 1, 10 another media
// item, 12 grey (an item that is gone).
QImage mediaIconSheet() {
    return sheet(30, 13, [](QPainter& p, const QRectF& r, int cell) {
        // Only cells 10 and 12 have colours of their own; the remaining ones, 8 among them, come
        // out in the same orange.
        const QColor body = cell == 12 ? QColor(170, 170, 170) : cell == 10 ? QColor(60, 130, 220) : QColor(235, 120, 40);
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRoundedRect(r.adjusted(3, 6, -3, -6), 3, 3);
        p.setBrush(Qt::white);
        for (int hole = 0; hole < 4; ++hole) {
            // Holes begin at 6, 11.5, 17 and 22.5, so the last ends at 25.5, inside the frame's
            // right edge at 27.
            p.drawRect(QRectF(r.left() + 6 + hole * 5.5, r.top() + 7.5, 3, 2));
            p.drawRect(QRectF(r.left() + 6 + hole * 5.5, r.bottom() - 9.5, 3, 2));
        }
        QPainterPath play;
        play.moveTo(r.left() + 12.5, r.top() + 11.5);
        play.lineTo(r.left() + 19, r.center().y());
        play.lineTo(r.left() + 12.5, r.bottom() - 11.5);
        play.closeSubpath();
        p.fillPath(play, Qt::white);
    });
}

struct Named {
    QString name;
    QImage image;
};

// The order of this list is the order in which write saves the files, so of two entries with the
// same name the later one would remain.
QList<Named> all() {
    QList<Named> out;
    for (const TypeIcon& type : kTypes) {
        const QString name = u("Document-type-") + u(type.kind);
        out.append({name, typeIcon(type, 1)});
        out.append({name + QStringLiteral("@2x"), typeIcon(type, 2)});
    }
    out.append({u("DesktopShare-icon-桌面-未选"), selectorIcon(true)});
    out.append({u("DesktopShare-icon-视频-未选"), selectorIcon(false)});
    out.append({u("Document-page-prev@2x"), buttonImage(16, u("prev"), kInk)});
    out.append({u("Document-page-prevUp@2x"), buttonImage(16, u("prev"), kLight)});
    out.append({u("Document-page-next@2x"), buttonImage(16, u("next"), kInk)});
    out.append({u("Document-page-nextUp@2x"), buttonImage(16, u("next"), kLight)});
    out.append({u("Document-page-最大化@2x"), buttonImage(25, u("最大化"), kInk)});
    out.append({u("Document-page-最小化@2x"), buttonImage(25, u("最小化"), kInk)});
    // Each glyph gives two files, such as "Document-lod-播放@2x" in dark ink and
    // "Document-lod-播放-禁用@2x" in light ink.
    for (const char* glyph : {"播放", "暂停", "停止"}) {
        out.append({u("Document-lod-") + u(glyph) + u("@2x"), buttonImage(28, u(glyph), kInk)});
        out.append({u("Document-lod-") + u(glyph) + u("-禁用@2x"), buttonImage(28, u(glyph), kLight)});
    }
    out.append({u("i.doc.toolbar.sep"), separator()});
    for (int n = 1; n <= 7; ++n) out.append({QStringLiteral("i.doc.loding.process%1").arg(n), loadingFrame(n)});
    // Written after the generic sheets of these names, in their place.
    out.append({u("btnNoteBrushSize"), widthSheet()});
    out.append({u("btnNoteColor"), colourSheet()});
    out.append({u("i.doc.icon"), mediaIconSheet()});
    return out;
}

}  // namespace

// Draws all the images just to read their names, so a caller that needs the list often should keep
// it.
QStringList MultiViewAssets::names() {
    QStringList out;
    for (const Named& named : all()) out << named.name;
    return out;
}

// Files saved before a failure stay in the folder; those after it are not attempted.
bool MultiViewAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    for (const Named& named : all())
        if (!ControlAssets::savePng(named.image, QDir(folder).filePath(named.name + QStringLiteral(".png")))) return false;
    return true;
}
