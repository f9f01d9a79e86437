/*
 * Draws small icons with QPainter and saves each one as a PNG. names() and write() both expand the
 * list from baseNames(), so a name added there is listed and written at both scales. The picture
 * is chosen from the name alone: drawIcon() parses it and passes a shape function the kind, colour
 * or level it found, so a new name also needs a matching test there. Shapes are laid out in
 * fractions of the glyph's width, which lets the same code draw the 20 pixel and the 40 pixel
 * image.
 */
#include "ParticipantAssets.h"

#include "ControlAssets.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kPoints = 20;
const QColor kInk(120, 126, 134);
const QColor kBlue(33, 140, 240);
const QColor kLevel(60, 200, 90);
const QColor kRed(236, 43, 61);

const char* const kTypes[] = {"Pc", "mac", "ipad", "iphone", "android", "phone"};

// Names without the "@2x" suffix. "Participants-icon" is not among them, because it exists at
// double size only; names() and write() each add it themselves.
QStringList baseNames() {
    QStringList names;
    for (const char* type : kTypes) names << QStringLiteral("Participants-type-%1-ex").arg(QLatin1String(type));
    for (const char* icon : {"handup", "video-closed", "video-open", "mic-closed", "phone-closed"})
        names << QStringLiteral("Participants-icon-%1-ex").arg(QLatin1String(icon));
    // The level must stay the last part of the name, since drawIcon() reads it back from behind
    // the final hyphen.
    for (int level = 0; level < 10; ++level) {
        names << QStringLiteral("Participants-icon-mic-open-ex-%1").arg(level);
        names << QStringLiteral("Participants-icon-phone-open-ex-%1").arg(level);
    }
    return names;
}

void drawMicrophone(QPainter& p, const QRectF& g, const QColor& ink, int level) {
    const double w = g.width();
    const QRectF capsule(g.center().x() - w * 0.16, g.top(), w * 0.32, w * 0.6);
    p.setPen(QPen(ink, w / 12, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(capsule, w * 0.16, w * 0.16);
    // Levels run from 0 to 9, and 9 fills the capsule completely. In the 40 pixel image w is 30.4
    // and the capsule 18.24 high, so level 3 fills the lowest 6.08 pixels. Level 0 leaves the
    // outline empty.
    if (level > 0) {
        // The level fills the capsule from the bottom.
        const double h = capsule.height() * level / 9.0;
        // The fill is a plain rectangle, so it is clipped to the rounded outline to keep its
        // corners inside. Without the save() and restore() pair the clip would stay in force and
        // cut away the arc and the stem drawn next.
        QPainterPath clip;
        clip.addRoundedRect(capsule, w * 0.16, w * 0.16);
        p.save();
        p.setClipPath(clip);
        p.fillRect(QRectF(capsule.left(), capsule.bottom() - h, capsule.width(), h), kLevel);
        p.restore();
    }
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 degrees and sweeping 180 gives the lower half, the cradle under the capsule.
    p.drawArc(QRectF(g.center().x() - w * 0.3, g.top() + w * 0.2, w * 0.6, w * 0.55), 180 * 16, 180 * 16);
    p.drawLine(QPointF(g.center().x(), g.top() + w * 0.75), QPointF(g.center().x(), g.bottom()));
}

void drawHandset(QPainter& p, const QRectF& g, const QColor& ink, int level) {
    const double w = g.width();
    QPainterPath handset;
    handset.moveTo(g.left() + w * 0.15, g.top() + w * 0.1);
    handset.lineTo(g.left() + w * 0.35, g.top() + w * 0.1);
    handset.lineTo(g.left() + w * 0.4, g.top() + w * 0.32);
    handset.lineTo(g.left() + w * 0.3, g.top() + w * 0.42);
    handset.quadTo(g.left() + w * 0.45, g.top() + w * 0.6, g.left() + w * 0.6, g.top() + w * 0.7);
    handset.lineTo(g.left() + w * 0.7, g.top() + w * 0.6);
    handset.lineTo(g.left() + w * 0.9, g.top() + w * 0.66);
    handset.lineTo(g.left() + w * 0.9, g.top() + w * 0.88);
    handset.quadTo(g.left() + w * 0.2, g.top() + w * 0.9, g.left() + w * 0.15, g.top() + w * 0.1);
    p.fillPath(handset, ink);
    // One arc for every three levels begun: levels 1 to 3 draw one, 4 to 6 two, 7 to 9 three, and
    // level 0 none. The test against 9 caps the count at three for larger values.
    for (int bar = 0; bar < level && bar < 9; bar += 3) {
        p.setPen(QPen(kLevel, w / 14, Qt::SolidLine, Qt::RoundCap));
        const double r = w * (0.18 + 0.1 * (bar / 3));
        p.drawArc(QRectF(g.right() - w * 0.35 - r, g.top() - r + w * 0.35, 2 * r, 2 * r), 0, 90 * 16);
    }
}

// An open camera is filled with the ink; a closed one is only outlined and gets a red line, drawn
// last so that it lies over the body and the lens.
void drawCamera(QPainter& p, const QRectF& g, const QColor& ink, bool open) {
    const double w = g.width();
    p.setPen(QPen(ink, w / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(open ? ink : Qt::NoBrush);
    p.drawRoundedRect(QRectF(g.left(), g.top() + w * 0.25, w * 0.65, w * 0.5), w * 0.08, w * 0.08);
    QPainterPath lens;
    lens.moveTo(g.left() + w * 0.68, g.center().y());
    lens.lineTo(g.right(), g.top() + w * 0.25);
    lens.lineTo(g.right(), g.top() + w * 0.75);
    lens.closeSubpath();
    p.drawPath(lens);
    if (!open) {
        p.setPen(QPen(kRed, w / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(g.topLeft(), g.bottomRight());
    }
}

void drawHand(QPainter& p, const QRectF& g) {
    const double w = g.width();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 166, 35));
    p.drawRoundedRect(QRectF(g.left() + w * 0.2, g.top() + w * 0.45, w * 0.6, w * 0.55), w * 0.15, w * 0.15);
    // Fingers are 0.13 wide at steps of 0.15, leaving narrow gaps, and the two outer ones start
    // 0.12 lower than the inner two.
    for (int finger = 0; finger < 4; ++finger)
        p.drawRoundedRect(QRectF(g.left() + w * (0.2 + 0.15 * finger), g.top() + w * (finger == 0 || finger == 3 ? 0.12 : 0),
                                 w * 0.13, w * 0.55),
                          w * 0.06, w * 0.06);
    p.drawRoundedRect(QRectF(g.left(), g.top() + w * 0.45, w * 0.3, w * 0.14), w * 0.06, w * 0.06);
}

// Types are matched by their exact spelling, capitals included. Any other type, "phone" among
// them, is drawn as a handset without level arcs.
void drawDevice(QPainter& p, const QRectF& g, const QString& type) {
    const double w = g.width();
    p.setPen(QPen(kInk, w / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (type == QLatin1String("Pc")) {
        p.drawRoundedRect(QRectF(g.left(), g.top(), w, w * 0.65), w * 0.06, w * 0.06);
        p.drawLine(QPointF(g.center().x(), g.top() + w * 0.65), QPointF(g.center().x(), g.bottom() - w * 0.08));
        p.drawLine(QPointF(g.left() + w * 0.25, g.bottom() - w * 0.04), QPointF(g.right() - w * 0.25, g.bottom() - w * 0.04));
    } else if (type == QLatin1String("mac")) {
        p.drawRoundedRect(QRectF(g.left() + w * 0.1, g.top() + w * 0.15, w * 0.8, w * 0.55), w * 0.06, w * 0.06);
        p.drawLine(QPointF(g.left(), g.top() + w * 0.8), QPointF(g.right(), g.top() + w * 0.8));
    } else if (type == QLatin1String("ipad")) {
        p.drawRoundedRect(QRectF(g.left() + w * 0.1, g.top(), w * 0.8, w), w * 0.1, w * 0.1);
        // With a round-capped pen a point comes out as a dot as wide as the pen.
        p.drawPoint(QPointF(g.center().x(), g.bottom() - w * 0.1));
    } else if (type == QLatin1String("iphone")) {
        p.drawRoundedRect(QRectF(g.left() + w * 0.25, g.top(), w * 0.5, w), w * 0.1, w * 0.1);
        p.drawPoint(QPointF(g.center().x(), g.bottom() - w * 0.1));
    } else if (type == QLatin1String("android")) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 194, 87));
        p.drawPie(QRectF(g.left() + w * 0.15, g.top() + w * 0.1, w * 0.7, w * 0.6), 0, 180 * 16);
        p.drawRoundedRect(QRectF(g.left() + w * 0.15, g.top() + w * 0.45, w * 0.7, w * 0.5), w * 0.08, w * 0.08);
    } else {
        drawHandset(p, g, kInk, 0);
    }
}

// The order of the tests matters. Type names have to be taken out first, since they would
// otherwise fall through to the end and come out as a struck handset. Whatever is left after the
// hand and the cameras is a microphone or a phone.
void drawIcon(QPainter& p, const QRectF& r, const QString& name) {
    // A margin of 12 percent on each side leaves room for strokes that run along the glyph's edge:
    // 20 pixels give a glyph of 15.2.
    const QRectF g = r.adjusted(r.width() * 0.12, r.height() * 0.12, -r.width() * 0.12, -r.height() * 0.12);
    if (name == QLatin1String("Participants-icon")) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QRectF(g.center().x() - g.width() * 0.2, g.top(), g.width() * 0.4, g.width() * 0.4));
        // Only the upper half of this circle is filled, so the shoulders end at 0.95 of the
        // glyph's height although the full circle would reach below it.
        p.drawPie(QRectF(g.left(), g.top() + g.width() * 0.45, g.width(), g.width()), 0, 180 * 16);
        return;
    }
    if (name.startsWith(QLatin1String("Participants-type-"))) {
        // The third part of the name is the type: "Participants-type-ipad-ex" gives "ipad".
        drawDevice(p, g, name.section(u'-', 2, 2));
        return;
    }
    if (name.contains(QLatin1String("handup"))) return drawHand(p, g);
    if (name.contains(QLatin1String("video"))) return drawCamera(p, g, name.contains(QLatin1String("open")) ? kBlue : kInk,
                                                               name.contains(QLatin1String("open")));
    const bool open = name.contains(QLatin1String("open"));
    // "Participants-icon-mic-open-ex-7" gives 7. Closed names end in "ex" and carry no number, so
    // they take level 0.
    const int level = open ? name.section(u'-', -1).toInt() : 0;
    const QColor ink = open ? kBlue : kInk;
    if (name.contains(QLatin1String("-mic-"))) drawMicrophone(p, g, ink, level);
    else drawHandset(p, g, ink, level);
    if (!open) {
        p.setPen(QPen(kRed, g.width() / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(g.topLeft(), g.bottomRight());
    }
}

bool writeOne(const QString& folder, const QString& base, int scale) {
    const int side = kPoints * scale;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawIcon(p, QRectF(0, 0, side, side), base);
    }
    const QString name = scale == 2 ? base + QStringLiteral("@2x") : base;
    return ControlAssets::savePng(image, QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace

QStringList ParticipantAssets::names() {
    QStringList names{QStringLiteral("Participants-icon@2x")};
    for (const QString& base : baseNames()) names << base << base + QStringLiteral("@2x");
    return names;
}

// Stops at the first failure and leaves the files already written in place.
bool ParticipantAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    if (!writeOne(folder, QStringLiteral("Participants-icon"), 2)) return false;
    for (const QString& base : baseNames())
        if (!writeOne(folder, base, 1) || !writeOne(folder, base, 2)) return false;
    return true;
}
