/*
 * Draws a fixed set of small cursor and pointer pictures in code and stores them as PNG files. The
 * public write names each picture and hands a drawing callback to save, which owns the canvas, the
 * painter and the file. A failed picture does not stop the rest; the failures merge into one
 * result.
 */
#include "AnnotationAssets.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kSide = 32;

// Creates the folder on demand, so callers may pass one that does not exist yet. The callback gets
// an antialiasing painter on a cleared canvas.
bool save(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "nk_assetgen: cannot make %s\n", qPrintable(folder));
        return false;
    }
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so without this fill the undrawn parts would hold
    // garbage.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is written out.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

// A pen lying from its tip at (4, 28) (pixels, y down: (4, 4) from the
// bottom left) up to the top right corner.
void drawPen(QPainter& p, const QColor& body, double width) {
    p.save();
    // After these two steps the origin is the tip and x runs up and to the right, so the shapes
    // below are laid out along a straight axis.
    p.translate(4, 28);
    p.rotate(-45);
    const double length = 32;
    QPainterPath tip;
    tip.moveTo(0, 0);
    tip.lineTo(7, -width / 2);
    tip.lineTo(7, width / 2);
    tip.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    p.drawPath(tip);
    p.setBrush(body);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // The body runs from 7 to 29 along the axis (7 + 32 - 10), its far end centred near (24.5,
    // 7.5) in the image.
    p.drawRoundedRect(QRectF(7, -width / 2, length - 10, width), 1.5, 1.5);
    p.restore();
}

}  // namespace

bool AnnotationAssets::write(const QString& folder) {
    bool ok = save(folder, QStringLiteral("userCursor"), [](QPainter& p) {
        // A laser dot: red with a white ring and a soft halo.
        p.setPen(Qt::NoPen);
        // Painted from back to front: the red disc of radius 6 covers the white one of radius 8,
        // leaving a ring 2 pixels wide.
        p.setBrush(QColor(255, 40, 40, 70));
        p.drawEllipse(QPointF(16, 16), 14, 14);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 8, 8);
        p.setBrush(QColor(230, 20, 20));
        p.drawEllipse(QPointF(16, 16), 6, 6);
    });
    // The call stands before "&& ok" so that it runs even after an earlier failure; the other
    // order would skip it.
    ok = save(folder, QStringLiteral("anno_pen_solid"), [](QPainter& p) { drawPen(p, QColor(34, 144, 255), 7); }) && ok;
    ok = save(folder, QStringLiteral("lightCurSor"), [](QPainter& p) { drawPen(p, QColor(255, 220, 40), 10); }) && ok;
    // The line and rectangle cursor: a thin cross, its centre the hot spot (16, 16).
    ok = save(folder, QStringLiteral("lineCursor"), [](QPainter& p) {
        p.setPen(QPen(Qt::white, 3.0));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
        // The same lines again, thinner: 1 dark over 3 white leaves a white edge that keeps the
        // cross visible on dark content.
        p.setPen(QPen(QColor(30, 30, 30), 1.0));
        p.drawLine(QPointF(16, 4), QPointF(16, 28));
        p.drawLine(QPointF(4, 16), QPointF(28, 16));
    }) && ok;
    // The eraser: a tilted block whose lower left corner, where it erases,
    // lies 12 left of and below the hot spot (16, 16), at (4, 28).
    ok = save(folder, QStringLiteral("anno_eraser"), [](QPainter& p) {
        p.save();
        p.translate(4, 28);
        p.rotate(-45);
        p.setPen(QPen(QColor(60, 60, 60), 1.0));
        p.setBrush(QColor(250, 250, 250));
        p.drawRoundedRect(QRectF(0, -6, 9, 12), 1.5, 1.5);
        p.setBrush(QColor(230, 90, 120));
        // Starts where the white part ends, at 9, and reaches 27 along the tilted axis.
        p.drawRoundedRect(QRectF(9, -6, 18, 12), 1.5, 1.5);
        p.restore();
    }) && ok;
    // No separate step makes this subfolder, since save creates it.
    const QString sdk = folder + QStringLiteral("/LqSDK.bundle");
    ok = save(sdk, QStringLiteral("cross"), [](QPainter& p) {
        p.setPen(QPen(QColor(230, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 3), QPointF(16, 29));
        p.drawLine(QPointF(3, 16), QPointF(29, 16));
    }) && ok;
    ok = save(sdk, QStringLiteral("arrow"), [](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(6, 3);
        arrow.lineTo(6, 27);
        arrow.lineTo(12, 21);
        arrow.lineTo(17, 30);
        arrow.lineTo(21, 28);
        arrow.lineTo(16, 19);
        arrow.lineTo(24, 19);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(QColor(230, 20, 20));
        p.drawPath(arrow);
    }) && ok;
    return ok;
}
