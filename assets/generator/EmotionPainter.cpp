/*
 * Composes each emoticon from small vector helpers. draw prepares a transparent image and a
 * painter scaled to a 100 x 100 space, and paint picks the shapes for the index. The helpers share
 * that one painter and leave their pen and brush set, so every shape sets its own before drawing.
 * Later shapes cover earlier ones, which is why the face comes first and hands, tears and props
 * follow.
 */
#include "EmotionPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kFace(0xFF, 0xD2, 0x3F);
const QColor kFaceEdge(0xC9, 0x8A, 0x00);
const QColor kInk(0x4A, 0x2C, 0x0A);
// The fourth number is the alpha, 176 of 255 or about 0.69, so the face colour shows through the
// cheeks.
const QColor kBlush(0xFF, 0x7F, 0x7F, 0xB0);
const QColor kTear(0x4F, 0xA8, 0xF0);
const QColor kRed(0xE5, 0x3B, 0x3B);
const QColor kGreen(0x3C, 0xB3, 0x4A);
const QColor kWhite(0xFF, 0xFF, 0xFF);

// Widths are in units of the 100 x 100 space and shrink with the painter: 5 units are 1.2 pixels
// in a 24-pixel image. The round cap adds half the width at each end, so a line from x 36 to 64
// covers 33.5 to 66.5.
QPen inkPen(qreal width = 5.0, const QColor& colour = kInk) {
    QPen pen(colour, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// With half the outline added, the circle spans 6.5 to 93.5 across and 8.5 to 95.5 down, inside
// the 100-unit space. The fixed positions in eyes, mouth and blush are laid out for this circle,
// so moving it means moving them too.
void face(QPainter& p, const QColor& fill = kFace) {
    p.setPen(inkPen(3.0, kFaceEdge));
    p.setBrush(fill);
    p.drawEllipse(QPointF(50, 52), 42, 42);
}

enum class Eyes { Dot, Happy, Sad, Heart, Spiral, Wide, Flat, Squint, Cross, Side, Angry, Big };

// Two mirrored curves run from the bottom tip, r below c, to the notch, r / 2 above it, and back.
// For c = (76, 76) and r = 8 the tip is at y 84 and the notch at y 72.
void heart(QPainter& p, QPointF c, qreal r, const QColor& colour) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() + r);
    path.cubicTo(c.x() - 2.2 * r, c.y() - 0.2 * r, c.x() - 0.8 * r, c.y() - 1.6 * r, c.x(), c.y() - 0.5 * r);
    path.cubicTo(c.x() + 0.8 * r, c.y() - 1.6 * r, c.x() + 2.2 * r, c.y() - 0.2 * r, c.x(), c.y() + r);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// Starts with a stroke-only setup that suits the line-drawn kinds; the filled kinds replace pen
// and brush themselves. `left` matters only to Squint and Angry, which are mirrored about the
// nose; the other kinds draw both eyes alike.
void eye(QPainter& p, Eyes kind, QPointF c, bool left) {
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen());
    switch (kind) {
    case Eyes::Dot:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(c, 5, 6);
        break;
    // y grows downwards, so the control point above the ends makes an arch. The curve goes only
    // part of the way to that point: its top is 2.5 above c, not 8.
    case Eyes::Happy: {
        QPainterPath path;
        path.moveTo(c.x() - 7, c.y() + 3);
        path.quadTo(c.x(), c.y() - 8, c.x() + 7, c.y() + 3);
        p.drawPath(path);
        break;
    }
    case Eyes::Sad: {
        QPainterPath path;
        path.moveTo(c.x() - 7, c.y() - 2);
        path.quadTo(c.x(), c.y() + 7, c.x() + 7, c.y() - 2);
        p.drawPath(path);
        break;
    }
    case Eyes::Heart:
        heart(p, c, 7, kRed);
        break;
    // 41 points, 0.45 radians apart, make nearly three turns while the radius grows from 1 to 9.
    // Neighbouring turns lie about 2.8 apart, so the pen is cut to 2.5; the default width of 5
    // would run them together into a blot.
    case Eyes::Spiral: {
        QPainterPath path;
        for (int i = 0; i <= 40; ++i) {
            const qreal a = i * 0.45;
            const qreal r = 1.0 + i * 0.2;
            const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
            // The first point has to be a moveTo, or the path would begin with a line from the
            // origin.
            if (i == 0) path.moveTo(pt); else path.lineTo(pt);
        }
        p.setPen(inkPen(2.5));
        p.drawPath(path);
        break;
    }
    // Both kinds share the white and the pupil; Big is taller and gets a highlight, which must
    // come last to lie on the pupil.
    case Eyes::Wide:
    case Eyes::Big:
        p.setPen(inkPen(2.5));
        p.setBrush(kWhite);
        p.drawEllipse(c, 9, kind == Eyes::Big ? 11 : 9);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(c + QPointF(0, 1), 4.5, 5);
        if (kind == Eyes::Big) {
            p.setBrush(kWhite);
            p.drawEllipse(c + QPointF(-1.5, -1.5), 1.8, 1.8);
        }
        break;
    case Eyes::Flat:
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        break;
    case Eyes::Squint: {
        // d flips the x offsets, so the left eye becomes ">" and the right one "<", both with the
        // tip towards the nose.
        const qreal d = left ? 1 : -1;
        p.drawLine(QPointF(c.x() - 6 * d, c.y() - 5), QPointF(c.x() + 5 * d, c.y()));
        p.drawLine(QPointF(c.x() + 5 * d, c.y()), QPointF(c.x() - 6 * d, c.y() + 5));
        break;
    }
    case Eyes::Cross:
        p.drawLine(c + QPointF(-6, -6), c + QPointF(6, 6));
        p.drawLine(c + QPointF(-6, 6), c + QPointF(6, -6));
        break;
    case Eyes::Side:
        p.drawLine(QPointF(c.x() - 8, c.y() - 1), QPointF(c.x() + 8, c.y() - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        // The pupil is shifted to the same side in both eyes, not mirrored, so that they look in
        // one direction.
        p.drawEllipse(QPointF(c.x() + 4, c.y() + 2), 4, 3.5);
        break;
    case Eyes::Angry: {
        // The brow's low end is at +5 * d, on the nose side of either eye, which gives the
        // frowning slant.
        const qreal d = left ? 1 : -1;
        p.drawLine(QPointF(c.x() - 9 * d, c.y() - 9), QPointF(c.x() + 5 * d, c.y() - 3));
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(c + QPointF(0, 3), 4.5, 5);
        break;
    }
    }
}

// The centres lie 16 units either side of x 50, the middle of the face. "Left" is the viewer's
// left.
void eyes(QPainter& p, Eyes kind) {
    eye(p, kind, QPointF(34, 42), true);
    eye(p, kind, QPointF(66, 42), false);
}

enum class Mouth { Smile, Grin, Frown, O, Flat, Wavy, Kiss, Zip, Smirk, Teeth, Small };

// Unlike eye, this takes no centre: the coordinates are absolute and fit only the circle drawn by
// face. It begins with the same stroke-only setup, which the filled mouths replace.
void mouth(QPainter& p, Mouth kind) {
    p.setBrush(Qt::NoBrush);
    p.setPen(inkPen());
    switch (kind) {
    case Mouth::Smile: {
        QPainterPath path;
        path.moveTo(32, 64);
        // The middle of the curve lies halfway between the ends and the control point, at y 73. A
        // control point above the ends, as in Frown, turns the mouth down.
        path.quadTo(50, 82, 68, 64);
        p.drawPath(path);
        break;
    }
    case Mouth::Grin: {
        QPainterPath path;
        path.moveTo(28, 60);
        path.lineTo(72, 60);
        path.quadTo(70, 84, 50, 84);
        // The last curve returns to the starting point, so the outline is complete without closing
        // the path.
        path.quadTo(30, 84, 28, 60);
        p.setPen(inkPen(3));
        p.setBrush(QColor(0x8B, 0x1E, 0x1E));
        p.drawPath(path);
        break;
    }
    case Mouth::Frown: {
        QPainterPath path;
        path.moveTo(34, 76);
        path.quadTo(50, 60, 66, 76);
        p.drawPath(path);
        break;
    }
    case Mouth::O:
        p.setPen(inkPen(3));
        p.setBrush(QColor(0x8B, 0x1E, 0x1E));
        p.drawEllipse(QPointF(50, 70), 8, 10);
        break;
    case Mouth::Flat:
        p.drawLine(QPointF(36, 70), QPointF(64, 70));
        break;
    case Mouth::Wavy: {
        QPainterPath path;
        // Three arcs joined end to end, with control points alternately above and below y 70, so
        // the line swings between y 66 and 74.
        path.moveTo(32, 70);
        path.quadTo(39, 62, 45, 70);
        path.quadTo(51, 78, 57, 70);
        path.quadTo(63, 62, 69, 70);
        p.drawPath(path);
        break;
    }
    case Mouth::Kiss: {
        QPainterPath path;
        path.moveTo(46, 62);
        path.quadTo(56, 66, 47, 70);
        path.quadTo(56, 74, 46, 78);
        p.drawPath(path);
        break;
    }
    case Mouth::Zip:
        p.drawLine(QPointF(32, 70), QPointF(68, 70));
        p.setPen(inkPen(2.5));
        // Five stitches, at x 36, 43, 50, 57 and 64, in a thinner pen so that they stay apart.
        for (int x = 36; x <= 64; x += 7) p.drawLine(QPointF(x, 65), QPointF(x, 75));
        break;
    case Mouth::Smirk: {
        QPainterPath path;
        path.moveTo(36, 72);
        path.quadTo(54, 74, 66, 62);
        p.drawPath(path);
        break;
    }
    case Mouth::Teeth:
        p.setPen(inkPen(3));
        p.setBrush(kWhite);
        p.drawRoundedRect(QRectF(32, 62, 36, 14), 4, 4);
        p.drawLine(QPointF(32, 69), QPointF(68, 69));
        // Lines at x 41, 50 and 59 cut the 36-unit width into four columns of 9; with the middle
        // line that makes eight teeth.
        for (int x = 41; x <= 59; x += 9) p.drawLine(QPointF(x, 62), QPointF(x, 76));
        break;
    case Mouth::Small: {
        QPainterPath path;
        path.moveTo(42, 68);
        path.quadTo(50, 74, 58, 68);
        p.drawPath(path);
        break;
    }
    }
}

// `alpha` multiplies the alpha of kBlush and does not replace it: 0.7 gives about 0.69 * 0.7 =
// 0.48.
void blush(QPainter& p, qreal alpha = 1.0) {
    QColor c = kBlush;
    c.setAlphaF(c.alphaF() * alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(24, 58), 8, 5);
    p.drawEllipse(QPointF(76, 58), 8, 5);
}

// Hangs from `tip`: the bottom is 2.4 * r below it. r is not the half width, since the curves
// reach only 0.75 * r to each side: with r = 6 the drop is 9 wide and 14.4 high.
void drop(QPainter& p, QPointF tip, qreal r, const QColor& colour = kTear) {
    QPainterPath path;
    path.moveTo(tip);
    path.cubicTo(tip + QPointF(-r, 1.4 * r), tip + QPointF(-r, 2.4 * r), tip + QPointF(0, 2.4 * r));
    path.cubicTo(tip + QPointF(r, 2.4 * r), tip + QPointF(r, 1.4 * r), tip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

// c lies inside the palm and is not the middle of the whole hand, which reaches from 9 left to 17
// right of it and from 14 above to 12 below, times `scale`. The outline width is not scaled, so
// large hands have relatively thinner edges.
void hand(QPainter& p, QPointF c, qreal scale, const QColor& fill = QColor(0xFF, 0xC0, 0x7A)) {
    p.setPen(inkPen(2.0, kFaceEdge));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(c.x() - 9 * scale, c.y() - 4 * scale, 18 * scale, 16 * scale), 5 * scale, 5 * scale);
    // Fingers are 4 wide at steps of 4.6, so the fourth ends at 17.8 of the palm's 18. Each
    // reaches 2 units into the palm, which leaves no gap between them.
    for (int i = 0; i < 4; ++i)
        p.drawRoundedRect(QRectF(c.x() - 9 * scale + i * 4.6 * scale, c.y() - 14 * scale, 4 * scale, 12 * scale),
                          2 * scale, 2 * scale);
    p.drawRoundedRect(QRectF(c.x() + 8 * scale, c.y() - 1 * scale, 9 * scale, 4.5 * scale), 2 * scale, 2 * scale);
}

// x is the left end of the first arrow and y the height of the tips. For x = 28 the arrows run
// from 28 to 44 and from 50 to 66, before the pen's width is added.
void chevrons(QPainter& p, qreal x, qreal y, const QColor& colour) {
    p.setPen(inkPen(8, colour));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const qreal dx = x + i * 22;
        p.drawLine(QPointF(dx, y - 18), QPointF(dx + 16, y));
        p.drawLine(QPointF(dx + 16, y), QPointF(dx, y + 18));
    }
}

void questionMark(QPainter& p, QPointF c, qreal s, const QColor& colour) {
    QPainterPath path;
    path.moveTo(c.x() - 10 * s, c.y() - 10 * s);
    path.cubicTo(c.x() - 10 * s, c.y() - 26 * s, c.x() + 12 * s, c.y() - 26 * s, c.x() + 12 * s, c.y() - 10 * s);
    path.cubicTo(c.x() + 12 * s, c.y() - 2 * s, c.x(), c.y(), c.x(), c.y() + 8 * s);
    p.setPen(inkPen(7 * s, colour));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(c.x(), c.y() + 20 * s), 4.5 * s, 4.5 * s);
}

// Stem, leaf, petals and centre are painted in that order, so that the petals cover the stem's end
// and the centre covers where the petals meet. When wilted, the stem bends over to (72, 46) and
// the head hangs 10 units below its end.
void flower(QPainter& p, bool wilted) {
    p.setPen(inkPen(5, wilted ? QColor(0x7A, 0x8A, 0x3A) : kGreen));
    p.setBrush(Qt::NoBrush);
    QPainterPath stem;
    stem.moveTo(50, 94);
    if (wilted) stem.cubicTo(50, 60, 60, 40, 72, 46);
    else stem.lineTo(50, 46);
    p.drawPath(stem);
    p.setPen(Qt::NoPen);
    p.setBrush(wilted ? QColor(0x7A, 0x8A, 0x3A) : kGreen);
    p.drawEllipse(QPointF(wilted ? 42 : 38, 74), 10, 5);
    const QPointF centre = wilted ? QPointF(72, 56) : QPointF(50, 30);
    const QColor petal = wilted ? QColor(0x9C, 0x6B, 0x4E) : kRed;
    p.setBrush(petal);
    for (int i = 0; i < 5; ++i) {
        // Petals are 72 degrees apart. A fresh flower starts with one pointing straight up, a
        // wilted one at 1.2 radians, so that it looks tilted.
        const qreal a = (wilted ? 1.2 : -M_PI / 2) + i * 2 * M_PI / 5;
        const qreal spread = wilted ? 0.7 : 1.0;
        // The spread narrows the ring of petals only sideways but shrinks each petal in both
        // directions, from radius 11 to 7.7.
        p.drawEllipse(centre + QPointF(14 * spread * qCos(a), 14 * qSin(a)), 11 * spread, 11 * spread);
    }
    p.setBrush(wilted ? QColor(0x6B, 0x4A, 0x2A) : QColor(0xFF, 0xD2, 0x3F));
    p.drawEllipse(centre, 8, 8);
}

void gift(QPainter& p) {
    p.setPen(inkPen(3, QColor(0x8B, 0x1E, 0x1E)));
    p.setBrush(kRed);
    p.drawRect(QRectF(18, 44, 64, 48));
    p.drawRect(QRectF(12, 32, 76, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(kFace);
    // One band from y 32 to 92 crosses both lid and box, so it has to follow both.
    p.drawRect(QRectF(44, 32, 12, 60));
    p.setPen(inkPen(5, kFace));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(40, 24), 10, 7);
    p.drawEllipse(QPointF(60, 24), 10, 7);
}

void lightbulb(QPainter& p) {
    p.setPen(inkPen(3, kFaceEdge));
    p.setBrush(QColor(0xFF, 0xE8, 0x6B));
    QPainterPath bulb;
    bulb.moveTo(38, 66);
    bulb.cubicTo(20, 50, 28, 14, 50, 14);
    bulb.cubicTo(72, 14, 80, 50, 62, 66);
    // Closing the path gives the bulb its bottom edge between x 38 and 62, exactly the width of
    // the cap drawn below it.
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setBrush(QColor(0x9A, 0x9A, 0xA0));
    p.setPen(inkPen(2, QColor(0x5A, 0x5A, 0x60)));
    p.drawRoundedRect(QRectF(38, 66, 24, 18), 3, 3);
    p.drawLine(QPointF(38, 72), QPointF(62, 72));
    p.drawLine(QPointF(38, 78), QPointF(62, 78));
    p.setPen(inkPen(3, QColor(0xFF, 0xB0, 0x00)));
    for (int i = 0; i < 5; ++i) {
        const qreal a = -M_PI + i * M_PI / 4;
        p.drawLine(QPointF(50 + 40 * qCos(a), 38 + 40 * qSin(a)), QPointF(50 + 47 * qCos(a), 38 + 47 * qSin(a)));
    }
}

void hourglass(QPainter& p) {
    p.setPen(inkPen(4, QColor(0x7A, 0x4A, 0x1A)));
    p.setBrush(QColor(0xF2, 0xE6, 0xC8));
    QPainterPath glass;
    glass.moveTo(28, 16);
    glass.lineTo(72, 16);
    // The sides draw in to a neck 4 units wide at y 50; the sand drawn later stays in the lower
    // half, its tip at y 64.
    glass.lineTo(52, 50);
    glass.lineTo(72, 84);
    glass.lineTo(28, 84);
    glass.lineTo(48, 50);
    glass.closeSubpath();
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xA0, 0x30));
    QPainterPath sand;
    sand.moveTo(36, 82);
    sand.lineTo(50, 64);
    sand.lineTo(64, 82);
    sand.closeSubpath();
    p.drawPath(sand);
    p.setPen(inkPen(6, QColor(0x7A, 0x4A, 0x1A)));
    p.drawLine(QPointF(20, 12), QPointF(80, 12));
    p.drawLine(QPointF(20, 88), QPointF(80, 88));
}

void disc(QPainter& p, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(50, 50), 44, 44);
}

// Both hands turn about c, 18 degrees each way. The rotations add up, so the second call turns by
// 36 to get from -18 to +18. Without the restore, whatever the caller draws next would be shifted
// and tilted.
void clappingHands(QPainter& p, QPointF c, qreal s) {
    p.save();
    p.translate(c);
    p.rotate(-18);
    hand(p, QPointF(-6 * s, 0), s);
    p.rotate(36);
    hand(p, QPointF(6 * s, 0), s);
    p.restore();
}

}  // namespace

// `size` is the side in pixels. An index that paint does not know gives a fully transparent image,
// not an error.
QImage EmotionPainter::draw(int index, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before anything is drawn with
    // blending.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Size 24 gives a factor of 0.24 and size 48 gives 0.48, so both sizes come from the same
    // coordinates.
    p.scale(size / 100.0, size / 100.0);
    paint(p, index);
    // Painting ends before the image is returned, so that no painter is still active on it.
    p.end();
    return image;
}

// The case numbers must keep the order of kEmotionNames, because EmotionAssets uses one index for
// the picture, its file name and its table key. Moving a case would put a picture under another
// name.
void EmotionPainter::paint(QPainter& p, int index) {
    switch (index) {
    case 0:  // 亲亲
        face(p); eyes(p, Eyes::Happy); mouth(p, Mouth::Kiss); blush(p); heart(p, QPointF(76, 76), 8, kRed);
        break;
    case 1:  // 弱爆
        face(p, QColor(0xD8, 0xDC, 0xA0)); eyes(p, Eyes::Flat); mouth(p, Mouth::Wavy);
        p.setPen(inkPen(5, QColor(0x55, 0x66, 0x99)));
        p.drawLine(QPointF(84, 14), QPointF(84, 34)); p.drawLine(QPointF(77, 27), QPointF(84, 34));
        p.drawLine(QPointF(91, 27), QPointF(84, 34));
        break;
    case 2:  // 色
        face(p); eyes(p, Eyes::Heart); mouth(p, Mouth::Grin);
        break;
    case 3:  // 偷笑
        // No mouth is drawn: the hand lies where it would be.
        face(p); eyes(p, Eyes::Happy); blush(p); hand(p, QPointF(52, 72), 0.9);
        break;
    case 4:  // 嘘
        face(p); eyes(p, Eyes::Dot); mouth(p, Mouth::Small);
        p.setPen(inkPen(2, kFaceEdge)); p.setBrush(QColor(0xFF, 0xC0, 0x7A));
        // The finger runs from y 52 to 86 across the mouth, so it must come after it.
        p.drawRoundedRect(QRectF(45, 52, 10, 34), 5, 5);
        break;
    case 5:  // 晕
        face(p); eyes(p, Eyes::Spiral); mouth(p, Mouth::Wavy);
        break;
    case 6:  // 惊讶
        face(p); eyes(p, Eyes::Wide); mouth(p, Mouth::O);
        break;
    case 7:  // 抠鼻
        face(p); eyes(p, Eyes::Flat); mouth(p, Mouth::Smirk);
        p.setPen(inkPen(2, kFaceEdge)); p.setBrush(QColor(0xFF, 0xC0, 0x7A));
        p.drawRoundedRect(QRectF(47, 48, 8, 24), 4, 4);
        p.drawEllipse(QPointF(51, 80), 10, 9);
        break;
    case 8:  // 可怜
        face(p); eyes(p, Eyes::Big); mouth(p, Mouth::Small); drop(p, QPointF(30, 54), 4);
        break;
    case 9:  // 流泪
        face(p); eyes(p, Eyes::Sad); mouth(p, Mouth::Frown);
        drop(p, QPointF(30, 48), 5); drop(p, QPointF(70, 48), 5);
        break;
    case 10:  // 敲打
        face(p); eyes(p, Eyes::Cross); mouth(p, Mouth::O);
        // The hammer is drawn upright around its own origin and then placed and tilted by the
        // painter. The restore returns the painter to the plain 100 x 100 space.
        p.save(); p.translate(72, 18); p.rotate(-35);
        p.setPen(inkPen(2, QColor(0x5A, 0x3A, 0x1A))); p.setBrush(QColor(0xA0, 0x6A, 0x3A));
        p.drawRect(QRectF(-3, 0, 6, 30));
        p.setBrush(QColor(0x80, 0x80, 0x88)); p.drawRoundedRect(QRectF(-14, -8, 28, 12), 3, 3);
        p.restore();
        break;
    case 11:  // 强悍
        face(p); mouth(p, Mouth::Smirk);
        // The dark glasses take the place of eyes: the lenses run from y 34 to 50, centred on the
        // height of 42 that eyes uses.
        p.setPen(inkPen(3)); p.setBrush(QColor(0x20, 0x20, 0x28));
        p.drawRoundedRect(QRectF(20, 34, 26, 16), 6, 6); p.drawRoundedRect(QRectF(54, 34, 26, 16), 6, 6);
        p.drawLine(QPointF(46, 40), QPointF(54, 40));
        break;
    case 12:  // 闭嘴
        face(p); eyes(p, Eyes::Dot); mouth(p, Mouth::Zip);
        break;
    case 13:  // 奋斗
        face(p); eyes(p, Eyes::Angry); mouth(p, Mouth::Teeth);
        // At this height the face is about 66 units wide, so the band of 76 stands out some 5
        // units on each side.
        p.setPen(Qt::NoPen); p.setBrush(kRed); p.drawRect(QRectF(12, 22, 76, 8));
        break;
    case 14:  // 尴尬
        face(p); eyes(p, Eyes::Dot); mouth(p, Mouth::Flat); blush(p, 0.7); drop(p, QPointF(80, 22), 6);
        break;
    case 15:  // 鼓掌
        face(p); eyes(p, Eyes::Happy); mouth(p, Mouth::Smile); clappingHands(p, QPointF(50, 86), 0.8);
        break;
    case 16:  // 害羞
        face(p); eyes(p, Eyes::Sad); mouth(p, Mouth::Small); blush(p, 1.6);
        break;
    case 17: {  // 惊恐
        face(p);
        // A second face, clipped to y below 40, tints only the forehead. The eyes reach up to
        // about y 33, so they must follow the tint, and the clip must be lifted first or it would
        // cut them off.
        p.save(); p.setClipRect(QRectF(0, 0, 100, 40)); face(p, QColor(0x8C, 0xA8, 0xE8)); p.restore();
        eyes(p, Eyes::Wide); mouth(p, Mouth::O);
        break;
    }
    case 18:  // 太快了
        disc(p, QColor(0x3C, 0x9A, 0xE0)); chevrons(p, 28, 50, kWhite);
        break;
    case 19:  // 太慢了
        hourglass(p);
        break;
    case 20:  // 赞同
        disc(p, kGreen);
        p.setPen(inkPen(10, kWhite)); p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(28, 52), QPointF(44, 68), QPointF(74, 34)}));
        break;
    case 21:  // 反对
        disc(p, kRed);
        p.setPen(inkPen(10, kWhite));
        p.drawLine(QPointF(32, 32), QPointF(68, 68)); p.drawLine(QPointF(68, 32), QPointF(32, 68));
        break;
    case 22:  // 鼓掌1
        clappingHands(p, QPointF(50, 56), 1.8);
        p.setPen(inkPen(4, QColor(0xFF, 0xB0, 0x00)));
        p.drawLine(QPointF(14, 20), QPointF(22, 28)); p.drawLine(QPointF(50, 8), QPointF(50, 18));
        p.drawLine(QPointF(86, 20), QPointF(78, 28));
        break;
    case 23:  // 值得思考
        lightbulb(p);
        break;
    case 24:  // 流汗
        face(p); eyes(p, Eyes::Flat); mouth(p, Mouth::Wavy); drop(p, QPointF(78, 16), 9);
        break;
    case 25:  // 疑问
        disc(p, QColor(0x7A, 0x5C, 0xD6)); questionMark(p, QPointF(50, 50), 1.3, kWhite);
        break;
    case 26:  // 鄙视
        face(p); eyes(p, Eyes::Side); mouth(p, Mouth::Smirk);
        break;
    case 27:  // 鲜花
        flower(p, false);
        break;
    case 28:  // 凋谢
        flower(p, true);
        break;
    case 29:  // 礼物
        gift(p);
        break;
    case 30:  // 你好
        // At this scale the hand covers about x 23 to 90 and y 20 to 87; c is left of the middle
        // to make room for the thumb.
        hand(p, QPointF(46, 56), 2.6);
        break;
    case 31:  // 再见
        face(p); eyes(p, Eyes::Happy); mouth(p, Mouth::Smile); hand(p, QPointF(80, 30), 1.0);
        break;
    case 32:  // 高兴
        face(p); eyes(p, Eyes::Happy); mouth(p, Mouth::Grin); blush(p, 0.6);
        break;
    case 33:  // 伤心
        face(p); eyes(p, Eyes::Dot); mouth(p, Mouth::Frown); drop(p, QPointF(66, 50), 5);
        break;
    case 34:  // 愤怒
        face(p, QColor(0xF2, 0x6A, 0x4A)); eyes(p, Eyes::Angry); mouth(p, Mouth::Frown);
        break;
    case 35:  // 无聊
        face(p); eyes(p, Eyes::Flat); mouth(p, Mouth::Flat);
        p.setPen(inkPen(3.5, QColor(0x55, 0x66, 0x99))); p.setBrush(Qt::NoBrush);
        // Four points joined by three strokes make a Z.
        p.drawPolyline(QPolygonF({QPointF(74, 10), QPointF(86, 10), QPointF(74, 22), QPointF(86, 22)}));
        break;
    default:
        break;
    }
}
