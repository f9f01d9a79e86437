/*
 * Paints the share tiles and the about dialog's two pictures and saves them under fixed names. The
 * words in kKinds serve twice, as part of the file name and as the key by which drawKind() picks a
 * glyph. names() and write() each assemble the tile names on their own, extension included, so a
 * change to the pattern or to the state words has to be made in both.
 */
#include "ShareAssets.h"

#include "ControlAssets.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Turns the UTF-8 literals into QString, for building names and for comparing kinds.
QString u(const char* s) { return QString::fromUtf8(s); }

// drawKind() draws any kind it does not recognise as the film frame, so a new entry needs its own
// branch there.
const char* const kKinds[] = {"白板", "桌面", "程序", "视频"};
constexpr int kIcon = 240;

// One kind's glyph in the 240 x 240 square, stroked in `ink`.
void drawKind(QPainter& p, const QString& kind, const QColor& ink) {
    p.setRenderHint(QPainter::Antialiasing);
    const QPen pen(ink, 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (kind == u("白板")) {
        // A board on its stand with a stroke of writing.
        p.drawRoundedRect(QRectF(40, 44, 160, 112), 10, 10);
        p.drawLine(QPointF(120, 156), QPointF(120, 190));
        p.drawLine(QPointF(84, 206), QPointF(120, 190));
        p.drawLine(QPointF(156, 206), QPointF(120, 190));
        QPainterPath scribble;
        scribble.moveTo(70, 120);
        scribble.cubicTo(90, 80, 110, 130, 130, 96);
        scribble.cubicTo(140, 80, 160, 100, 172, 84);
        p.drawPath(scribble);
    } else if (kind == u("桌面")) {
        // A monitor on its foot.
        p.drawRoundedRect(QRectF(32, 44, 176, 120), 10, 10);
        p.drawLine(QPointF(120, 164), QPointF(120, 192));
        p.drawLine(QPointF(80, 196), QPointF(160, 196));
        // The screen is tinted with the ink at alpha 60, so it follows the tile's colour in both
        // states.
        p.fillRect(QRectF(52, 64, 136, 80), QColor(ink.red(), ink.green(), ink.blue(), 60));
    } else if (kind == u("程序")) {
        // Two overlapping program windows with their title bars.
        p.drawRoundedRect(QRectF(36, 52, 124, 96), 8, 8);
        p.drawLine(QPointF(36, 76), QPointF(160, 76));
        // The front window's fill is translucent, so the lines of the one behind stay visible
        // through it.
        p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 60));
        p.drawRoundedRect(QRectF(84, 100, 124, 96), 8, 8);
        p.drawLine(QPointF(84, 124), QPointF(208, 124));
    } else {
        // A film frame with a play mark.
        p.drawRoundedRect(QRectF(36, 56, 168, 128), 12, 12);
        QPainterPath play;
        play.moveTo(104, 90);
        play.lineTo(104, 150);
        play.lineTo(152, 120);
        play.closeSubpath();
        p.fillPath(play, ink);
    }
}

// The picture stays transparent around the glyph; selection changes only the ink, light when
// selected and blue otherwise.
QImage tileIcon(const QString& kind, bool selected) {
    QImage image(kIcon, kIcon, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawKind(p, kind, selected ? QColor(238, 238, 238) : QColor(3, 100, 189));
    return image;
}

QImage aboutBackground() {
    // A new QImage holds undefined pixels. No fill() is needed here because the gradient below
    // covers the whole rectangle.
    QImage image(500, 265, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 265);
    sky.setColorAt(0, QColor(232, 241, 252));
    sky.setColorAt(1, QColor(252, 253, 255));
    p.fillRect(image.rect(), sky);
    // Two soft waves along the bottom.
    for (int i = 0; i < 2; ++i) {
        QPainterPath wave;
        // The curves start at heights 215 and 233. The second, lower wave is painted over the
        // first and is a little denser, alpha 44 against 28. Each path is closed along the bottom
        // edge to make a fillable area.
        const double base = 215 + i * 18;
        wave.moveTo(0, base);
        wave.cubicTo(140, base - 36, 320, base + 30, 500, base - 12);
        wave.lineTo(500, 265);
        wave.lineTo(0, 265);
        wave.closeSubpath();
        p.fillPath(wave, QColor(3, 100, 189, i == 0 ? 28 : 44));
    }
    return image;
}

QImage aboutLogo() {
    QImage image(264, 72, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A blue mark of two linked rings, then the name.
    p.setBrush(QColor(3, 100, 189));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 4, 64, 64), 14, 14);
    p.setPen(QPen(QColor(255, 255, 255), 6));
    p.setBrush(Qt::NoBrush);
    // The rings span 14 to 42 and 30 to 58 across, so they overlap by 12 pixels.
    p.drawEllipse(QRectF(14, 22, 28, 28));
    p.drawEllipse(QRectF(30, 22, 28, 28));
    // No family is set, so the lettering takes the application's default font and can look
    // different between systems. The size is in pixels, which keeps it independent of the screen's
    // resolution setting.
    QFont font;
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(3, 100, 189));
    p.drawText(QRectF(80, 0, 184, 72), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Netkorvel"));
    return image;
}

}  // namespace

QStringList ShareAssets::names() {
    QStringList out;
    for (const char* kind : kKinds)
        for (const char* state : {"未选", "已选"})
            out << QStringLiteral("DesktopShare-icon-%1-%2@2x.png").arg(u(kind), u(state));
    out << QStringLiteral("Meeting-about_background.tiff") << QStringLiteral("Meeting-about_logo@2x.png");
    return out;
}

// Returns at the first picture that cannot be saved; those written before it remain in the folder.
bool ShareAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    const QDir dir(folder);
    for (const char* kind : kKinds)
        for (const bool selected : {false, true}) {
            const QString name =
                QStringLiteral("DesktopShare-icon-%1-%2@2x.png").arg(u(kind), selected ? u("已选") : u("未选"));
            if (!ControlAssets::savePng(tileIcon(u(kind), selected), dir.filePath(name))) return false;
        }
    // The about picture's type is TIFF (Qt's TIFF plug-in writes it).
    if (!aboutBackground().save(dir.filePath(QStringLiteral("Meeting-about_background.tiff")), "TIFF")) return false;
    return ControlAssets::savePng(aboutLogo(), dir.filePath(QStringLiteral("Meeting-about_logo@2x.png")));
}
