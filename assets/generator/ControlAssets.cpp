#include "ControlAssets.h"

#include "ui/QNImageNameTable.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QBuffer>

#include <cmath>
#include <cstdio>

namespace {

// A sheet wider than this holds one cell: backgrounds and pictures have no states.
constexpr int kMaxSheetWidth = 1024;
// Size of the whole-picture sheets the table leaves at 0 x 0.
constexpr int kWholeWidth = 320, kWholeHeight = 200;

// Points of the whole-picture images (drawn at scale 2).
struct Picture {
    const char* name;
    int width, height;
};
constexpr Picture kPictures[] = {
    {"SettingPanel-icon-ShadowTop@2x", 8, 8},
    {"SettingPanel-icon-ShadowLeft@2x", 8, 8},
    {"SettingPanel-icon-ShadowRight@2x", 8, 8},
    {"SettingPanel-icon-ShadowBottom@2x", 8, 8},
    {"SettingPanel-icon-提示框-叉子-正常2@2x", 22, 22},
    {"LeftToolBar-icon-Logo@2x", 116, 84},
    {"Document-popup-Triangle@2x", 16, 8},
    {"Participants-icon-search-ex@2x", 16, 16},
    {"Participants-icon-搜索框-叉子-正常@2x", 16, 16},
    {"Participants-icon-搜索框-叉子-滑动@2x", 16, 16},
    {"Participants-icon-搜索框-叉子-点击@2x", 16, 16},
    {"Meeting-login-background@2x", 1008, 715},
    {"Meeting-login-logo@2x", 512, 140},
    {"Meeting-login-Group@2x", 16, 32},
    {"login-icon-信息-大图", 24, 24},
    {"Settings-更多-设置-优选网络-选中@2x", 24, 24},
    {"Settings-更多-设置-优选网络-未选中@2x", 24, 24},
    {"SettingPanel-icon-扬声器@2x", 104, 104},
    {"SettingPanel-icon-麦克风@2x", 104, 104},
    {"Document-lod-进度滑块@2x", 14, 14},
};

// The chat images, one cell each, drawn at their size in points: the input's
// send button (normal and hover) and the two speech bubbles, whose corners
// stay 8 points (15 on the tail's side) when they are stretched; the tools
// row's emoticon button (normal and pressed) and the style picker's bold and
// word-type toggles.
constexpr Picture kChatPictures[] = {
    {"chatSend", 18, 18},
    {"chatSendHover", 18, 18},
    {"emoji", 22, 22},
    {"emojiHover", 22, 22},
    {"bold_normal", 20, 24},
    {"wordType_normal", 20, 24},
    {"balloon_left_grey", 40, 32},
    {"balloon_right_blue", 40, 32},
};

// The media player panel's pictures, one cell each at its size in points:
// the play and pause button's two faces, the progress bar's played part and
// rest (9 high, stretched along the bar) and its knob.
constexpr Picture kProgressPictures[] = {
    {"startNormal", 20, 20},
    {"pauseNormal", 20, 20},
    {"i.process.left.bg", 8, 9},
    {"i.process.right", 8, 9},
    {"i.process.knob", 12, 12},
};

bool isProgressPicture(const QString& name) {
    for (const auto& picture : kProgressPictures)
        if (name == QString::fromUtf8(picture.name)) return true;
    return false;
}

void drawProgressPicture(QPainter& p, const QRectF& r, const QString& name) {
    const QColor ink(3, 100, 189);
    if (name == QLatin1String("startNormal")) {
        QPainterPath play;
        play.moveTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.2);
        play.lineTo(r.left() + r.width() * 0.8, r.center().y());
        play.lineTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.8);
        play.closeSubpath();
        p.fillPath(play, ink);
        return;
    }
    if (name == QLatin1String("pauseNormal")) {
        p.fillRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.2, r.width() * 0.18, r.height() * 0.6), ink);
        p.fillRect(QRectF(r.left() + r.width() * 0.57, r.top() + r.height() * 0.2, r.width() * 0.18, r.height() * 0.6), ink);
        return;
    }
    if (name.endsWith(QLatin1String("knob"))) {
        p.setPen(QPen(QColor(3, 100, 189), 1));
        p.setBrush(Qt::white);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        return;
    }
    const QRectF bar(r.left(), r.center().y() - 1.5, r.width(), 3);
    p.fillRect(bar, name.contains(QLatin1String("left")) ? QColor(3, 100, 189) : QColor(200, 200, 200));
}

bool isChatPicture(const QString& name) {
    for (const auto& picture : kChatPictures)
        if (name == QString::fromUtf8(picture.name)) return true;
    return false;
}

void drawChatPicture(QPainter& p, const QRectF& r, const QString& name) {
    if (name.startsWith(QLatin1String("emoji"))) {
        // A smiling face, blue when pressed.
        const QColor ink = name.endsWith(QLatin1String("Hover")) ? QColor(74, 144, 226) : QColor(140, 140, 140);
        const QRectF face = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
        p.setPen(QPen(ink, r.width() / 14));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(face);
        p.setBrush(ink);
        const double eye = r.width() * 0.07;
        p.drawEllipse(QPointF(face.left() + face.width() * 0.33, face.top() + face.height() * 0.38), eye, eye);
        p.drawEllipse(QPointF(face.left() + face.width() * 0.67, face.top() + face.height() * 0.38), eye, eye);
        p.setBrush(Qt::NoBrush);
        p.drawArc(face.adjusted(face.width() * 0.25, face.height() * 0.3, -face.width() * 0.25, -face.height() * 0.2),
                  200 * 16, 140 * 16);
        return;
    }
    if (name == QLatin1String("bold_normal") || name == QLatin1String("wordType_normal")) {
        // A bold "B" or a serif "T" in dark grey.
        QFont font;
        font.setPixelSize(int(r.height() * 0.6));
        font.setBold(name.startsWith(QLatin1String("bold")));
        if (!font.bold()) font.setStyleHint(QFont::Serif);
        p.setFont(font);
        p.setPen(QColor(51, 51, 51));
        p.drawText(r, Qt::AlignCenter, name.startsWith(QLatin1String("bold")) ? QStringLiteral("B") : QStringLiteral("T"));
        return;
    }
    if (name.startsWith(QLatin1String("chatSend"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(name.endsWith(QLatin1String("Hover")) ? QColor(74, 144, 226) : QColor(150, 170, 200));
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
        // A paper plane pointing right.
        QPainterPath plane;
        plane.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.3);
        plane.lineTo(r.left() + r.width() * 0.78, r.center().y());
        plane.lineTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.7);
        plane.lineTo(r.left() + r.width() * 0.35, r.center().y());
        plane.closeSubpath();
        p.fillPath(plane, Qt::white);
        return;
    }
    const bool right = name.contains(QLatin1String("right"));
    const QColor fill = right ? QColor(74, 144, 226) : QColor(232, 232, 232);
    // The body leaves 7 points on the tail's side for the tail.
    const QRectF body = right ? r.adjusted(0.5, 0.5, -7.5, -0.5) : r.adjusted(7.5, 0.5, -0.5, -0.5);
    QPainterPath bubble;
    bubble.addRoundedRect(body, 6, 6);
    QPainterPath tail;
    const double y = r.top() + 10;
    if (right) {
        tail.moveTo(body.right() - 1, y);
        tail.lineTo(r.right(), y - 4);
        tail.lineTo(body.right() - 1, y + 6);
    } else {
        tail.moveTo(body.left() + 1, y);
        tail.lineTo(r.left(), y - 4);
        tail.lineTo(body.left() + 1, y + 6);
    }
    tail.closeSubpath();
    p.fillPath(bubble.united(tail), fill);
}

const QColor kBlue(34, 144, 255);

// Normal, hover, pressed, disabled.
QColor stateColour(int cell) {
    switch (cell % 4) {
    case 1: return QColor(78, 166, 248);
    case 2: return QColor(20, 110, 210);
    case 3: return QColor(190, 190, 190);
    default: return QColor(60, 130, 220);
    }
}

// A name without its state or size suffix ("Cur" for the current item, a
// last capital S, M or L for a size): pictures of one stem stand for the
// same thing and get the same mark.
QString stemOf(const QString& name) {
    if (name.endsWith(QLatin1String("Cur"))) return name.chopped(3);
    if (name.size() > 1 && name.at(name.size() - 2).isLower() &&
        (name.endsWith(QLatin1Char('S')) || name.endsWith(QLatin1Char('M')) || name.endsWith(QLatin1Char('L'))))
        return name.chopped(1);
    return name;
}

// Sheets that picture nothing of their own: backgrounds, borders, tracks,
// fields and boxes, drawn as their plain shape.
bool isPlainSheet(const QString& name) {
    static const char* const parts[] = {"Bg", "bg", "Border", "Line", "Slider", "Input", "Inut", "SubMenu", "tipsBg"};
    for (const char* part : parts)
        if (name.contains(QLatin1String(part))) return true;
    return name == QLatin1String("chatTab") || name == QLatin1String("navMoreBox") || name == QLatin1String("SubBox") ||
           name == QLatin1String("confirmBoxBtn");
}

// Marks of 18 bits (six rows of three, mirrored into six columns), any two
// apart in at least six bits and each with six to ten set.
const QList<quint32>& markCodes() {
    static const QList<quint32> codes = [] {
        QList<quint32> out;
        for (quint32 v = 1; v < (1u << 18) && out.size() < 512; ++v) {
            const int set = __builtin_popcount(v);
            if (set < 6 || set > 10) continue;
            bool apart = true;
            for (const quint32 c : out)
                if (__builtin_popcount(v ^ c) < 6) { apart = false; break; }
            if (apart) out.append(v);
        }
        return out;
    }();
    return codes;
}

// The mark of a stem: its place among the stems of the image-name table that
// take a mark, so that no two of them share one.
quint32 markOf(const QString& name) {
    static const QStringList stems = [] {
        QStringList out;
        for (const auto& row : nk::ui::kImageNameTable) {
            const QString stem = stemOf(QString::fromUtf8(row.name));
            if (!out.contains(stem)) out.append(stem);
        }
        return out;
    }();
    qsizetype at = stems.indexOf(stemOf(name));
    if (at < 0) {
        // Not in the table: a fixed hash of the name (FNV-1a), the same on every build.
        quint32 h = 2166136261u;
        for (const QChar c : name) h = (h ^ c.unicode()) * 16777619u;
        at = qsizetype(h);
    }
    const QList<quint32>& codes = markCodes();
    // Spread over the codes, so that neighbouring stems differ the more.
    return codes.at(int((size_t(at) * 3) % size_t(codes.size())));
}

void drawMark(QPainter& p, const QRectF& r, const QString& name, const QColor& ink) {
    // Whole-pixel blocks, drawn without smoothing, so that small cells keep
    // their marks crisp.
    const int block = std::max(1, int(std::min(r.width(), r.height()) * 0.64 / 6));
    const QPointF origin(std::floor(r.center().x() - 3 * block), std::floor(r.center().y() - 3 * block));
    const quint32 code = markOf(name);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 3; ++col) {
            if (!(code & (1u << (row * 3 + col)))) continue;
            for (const int c : {col, 5 - col})
                p.fillRect(QRectF(origin.x() + c * block, origin.y() + row * block, block, block), ink);
        }
    p.restore();
}

// The annotation tools' own glyphs, in `g`, the middle of the cell.
bool drawToolGlyph(QPainter& p, const QRectF& g, const QString& name, const QColor& ink) {
    const double u = g.width() / 16;
    const QPen line(ink, 1.6 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto at = [&](double x, double y) { return QPointF(g.left() + x * u, g.top() + y * u); };
    // A path through points given in sixteenths of the glyph, closed or open.
    auto path = [&](std::initializer_list<QPointF> points, bool closed = true) {
        QPainterPath out;
        bool first = true;
        for (const QPointF& q : points) {
            if (first) out.moveTo(at(q.x(), q.y()));
            else out.lineTo(at(q.x(), q.y()));
            first = false;
        }
        if (closed) out.closeSubpath();
        return out;
    };
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("btnNoteLaserPointer")) {
        // A dot with four rays.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(at(8, 8), 2.6 * u, 2.6 * u);
        p.setPen(line);
        p.drawLine(at(8, 0.5), at(8, 3.5));
        p.drawLine(at(8, 12.5), at(8, 15.5));
        p.drawLine(at(0.5, 8), at(3.5, 8));
        p.drawLine(at(12.5, 8), at(15.5, 8));
        return true;
    }
    if (name == QLatin1String("btnNotePencil")) {
        // A pencil from the top right down to its point at the bottom left.
        const QPainterPath pencil = path({{11, 1}, {15, 5}, {5, 15}, {1, 15}, {1, 11}});
        p.drawPath(pencil);
        p.drawLine(at(9, 3), at(13, 7));
        return true;
    }
    if (name == QLatin1String("btnNoteBrush")) {
        // A highlighter: a broad body over a thick stroke.
        const QPainterPath body = path({{6, 1}, {12, 1}, {12, 7}, {10, 10}, {8, 10}, {6, 7}});
        p.fillPath(body, ink);
        p.fillRect(QRectF(at(1, 12.5), at(15, 15.5)), ink);
        return true;
    }
    if (name == QLatin1String("btnNoteLine")) {
        p.drawLine(at(2, 14), at(14, 2));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(at(2, 14), 1.8 * u, 1.8 * u);
        p.drawEllipse(at(14, 2), 1.8 * u, 1.8 * u);
        return true;
    }
    if (name == QLatin1String("btnNoteBox")) {
        p.drawRect(QRectF(at(1.5, 3.5), at(14.5, 12.5)));
        return true;
    }
    if (name == QLatin1String("btnNoteBack")) {
        // Undo: an arrow bending back to the left.
        QPainterPath bend;
        bend.moveTo(at(4, 6));
        bend.lineTo(at(10, 6));
        bend.cubicTo(at(15, 6), at(15, 14), at(10, 14));
        bend.lineTo(at(6, 14));
        p.drawPath(bend);
        const QPainterPath head = path({{0.5, 6}, {5, 2}, {5, 10}});
        p.fillPath(head, ink);
        return true;
    }
    if (name == QLatin1String("btnNoteEraser")) {
        // A tilted block, its rubber end filled.
        const QPainterPath block = path({{9, 2}, {15, 8}, {8, 15}, {2, 9}});
        p.drawPath(block);
        const QPainterPath rubber = path({{5.5, 5.5}, {11.5, 11.5}, {8, 15}, {2, 9}});
        p.fillPath(rubber, ink);
        return true;
    }
    if (name == QLatin1String("btnNoteClear")) {
        // Clear the page: a waste bin.
        p.drawLine(at(1, 3.5), at(15, 3.5));
        p.drawLine(at(6, 1), at(10, 1));
        const QPainterPath bin = path({{3, 3.5}, {4, 15}, {12, 15}, {13, 3.5}}, false);
        p.drawPath(bin);
        p.drawLine(at(6.5, 6.5), at(6.5, 12.5));
        p.drawLine(at(9.5, 6.5), at(9.5, 12.5));
        return true;
    }
    if (name == QLatin1String("btnNoteText")) {
        // A capital T beside a text cursor.
        p.fillRect(QRectF(at(1, 1), at(11, 3.5)), ink);
        p.fillRect(QRectF(at(4.75, 1), at(7.25, 15)), ink);
        p.drawLine(at(14, 6), at(14, 15));
        p.drawLine(at(12.5, 6), at(15.5, 6));
        p.drawLine(at(12.5, 15), at(15.5, 15));
        return true;
    }
    return false;
}

void drawGlyph(QPainter& p, const QRectF& r, const QString& name, const QColor& ink) {
    p.setPen(QPen(ink, std::max(1.0, std::min(r.width(), r.height()) / 12)));
    p.setBrush(Qt::NoBrush);
    const QRectF g = r.adjusted(r.width() * 0.25, r.height() * 0.25, -r.width() * 0.25, -r.height() * 0.25);
    if (name.startsWith(QLatin1String("btnNote"))) {
        const double side = std::min(r.width(), r.height()) * 0.6;
        const QRectF square(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        if (drawToolGlyph(p, square, name, ink)) return;
    }
    // The search field's magnifier ("Participants-icon-search-ex@2x") is no cross.
    if (name.contains(QLatin1String("search")) && !name.contains(QString::fromUtf8("叉子"))) {
        p.drawEllipse(QRectF(g.topLeft(), g.size() * 0.7));
        p.drawLine(g.topLeft() + QPointF(g.width() * 0.6, g.height() * 0.6), g.bottomRight());
        return;
    }
    // Crosses close or empty what they sit on; the settings' "Close" icons
    // say a device is off and take marks of their own.
    const bool closes = name.contains(QLatin1String("Close")) && !name.startsWith(QLatin1String("iconSet"));
    if (name.contains(QString::fromUtf8("叉子")) || closes || name.contains(QLatin1String("Clear")) ||
        name.endsWith(QLatin1String("-ex@2x"))) {
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        return;
    }
    if (name.contains(QLatin1String("Arow")) || name.contains(QLatin1String("Triangle"))) {
        QPainterPath t;
        t.moveTo(g.left(), g.top());
        t.lineTo(g.right(), g.top());
        t.lineTo(g.center().x(), g.bottom());
        t.closeSubpath();
        p.fillPath(t, ink);
        return;
    }
    if (name.contains(QLatin1String("search"))) {
        p.drawEllipse(QRectF(g.topLeft(), g.size() * 0.7));
        p.drawLine(g.topLeft() + QPointF(g.width() * 0.6, g.height() * 0.6), g.bottomRight());
        return;
    }
    if (isPlainSheet(name)) return;
    // A mark of its own, so that no two sheets look alike on screen.
    drawMark(p, r, name, ink);
}

// The rate view's icons: cell 0 an arrow up (sent), the others an arrow
// down (received).
void drawRateArrow(QPainter& p, const QRectF& r, int cell) {
    const bool up = cell == 0;
    const QColor ink = up ? QColor(3, 100, 189) : QColor(46, 160, 80);
    p.setPen(QPen(ink, std::max(1.0, r.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double x = r.center().x();
    const double top = r.top() + r.height() * 0.18, bottom = r.bottom() - r.height() * 0.18;
    const double head = r.width() * 0.28;
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    const QPointF tip(x, up ? top : bottom);
    const double back = up ? head : -head;
    p.drawLine(tip, QPointF(x - head, tip.y() + back));
    p.drawLine(tip, QPointF(x + head, tip.y() + back));
}

void drawCell(QPainter& p, const QRectF& r, const QString& name, int cell) {
    if (name == QLatin1String("iconNetState")) {
        drawRateArrow(p, r, cell);
        return;
    }
    if (r.width() <= 2 || r.height() <= 2) {
        p.fillRect(r, stateColour(cell));
        return;
    }
    const QColor fill = cell == 4 ? QColor(245, 140, 30) : stateColour(cell);
    const double radius = std::min(r.width(), r.height()) * 0.18;
    QPainterPath shape;
    shape.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(shape, fill);
    drawGlyph(p, r, name, Qt::white);
}

void drawPicture(QPainter& p, const QRectF& r, const QString& name) {
    if (name.contains(QLatin1String("Shadow"))) {
        QPointF from = r.topLeft(), to = r.bottomLeft();
        if (name.contains(QLatin1String("Top"))) std::swap(from, to);
        if (name.contains(QLatin1String("Left"))) { from = r.topRight(); to = r.topLeft(); }
        if (name.contains(QLatin1String("Right"))) { from = r.topLeft(); to = r.topRight(); }
        QLinearGradient g(from, to);
        g.setColorAt(0, QColor(0, 0, 0, 70));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(r, g);
        return;
    }
    if (name.contains(QLatin1String("background"))) {
        QLinearGradient g(r.topLeft(), r.bottomRight());
        g.setColorAt(0, QColor(28, 86, 170));
        g.setColorAt(1, QColor(16, 40, 96));
        p.fillRect(r, g);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 18));
        p.drawEllipse(QRectF(r.width() * 0.55, -r.height() * 0.2, r.width() * 0.7, r.width() * 0.7));
        return;
    }
    if (name.contains(QLatin1String("logo")) || name.contains(QLatin1String("Logo"))) {
        const double d = r.height() * 0.6;
        const QString word = QStringLiteral("netkorvel");
        QFont font;
        font.setBold(true);
        font.setPixelSize(std::max(4, int(r.height() * 0.42)));
        // The word fits beside the disc.
        const double room = r.width() - d * 1.6;
        const double wide = QFontMetricsF(font).horizontalAdvance(word);
        if (wide > room && room > 0) font.setPixelSize(std::max(4, int(font.pixelSize() * room / wide)));
        p.setFont(font);
        p.setPen(name.contains(QLatin1String("login")) ? QColor(Qt::white) : kBlue);
        p.setBrush(name.contains(QLatin1String("login")) ? QColor(Qt::white) : kBlue);
        p.drawEllipse(QRectF(r.left() + d * 0.2, r.center().y() - d / 2, d, d));
        p.drawText(r.adjusted(d * 1.5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, word);
        return;
    }
    if (name.startsWith(QLatin1String("Document-lod-"))) {
        // The media progress knob: a white disc ringed in blue.
        p.setPen(QPen(QColor(3, 100, 189), r.width() / 10));
        p.setBrush(Qt::white);
        p.drawEllipse(r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1));
        return;
    }
    if (name.contains(QLatin1String("Group"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QRectF(r.width() * 0.2, r.height() * 0.15, r.width() * 0.6, r.width() * 0.6));
        p.drawRoundedRect(QRectF(r.width() * 0.05, r.height() * 0.55, r.width() * 0.9, r.height() * 0.35), 4, 4);
        return;
    }
    if (name.contains(QString::fromUtf8("信息"))) {
        p.setPen(QPen(Qt::white, r.width() / 12));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1));
        QFont font;
        font.setPixelSize(int(r.height() * 0.55));
        font.setBold(true);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("i"));
        return;
    }
    if (name.contains(QString::fromUtf8("优选网络"))) {
        // The network list's check: a blue disc with a tick, or an empty ring.
        const QRectF disc = r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
        if (name.contains(QString::fromUtf8("未选中"))) {
            p.setPen(QPen(QColor(189, 189, 189), r.width() / 16));
            p.setBrush(Qt::white);
            p.drawEllipse(disc);
            return;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(3, 100, 189));
        p.drawEllipse(disc);
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.66);
        tick.lineTo(r.left() + r.width() * 0.72, r.top() + r.height() * 0.36);
        p.setPen(QPen(Qt::white, r.width() / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        return;
    }
    if (name.contains(QString::fromUtf8("扬声器")) || name.contains(QString::fromUtf8("麦克风"))) {
        // The audio dialog's pictures: a grey disc with a speaker or a microphone.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(236, 240, 246));
        p.drawEllipse(r.adjusted(2, 2, -2, -2));
        const QColor ink(3, 100, 189);
        const double u = r.width() / 104.0;
        if (name.contains(QString::fromUtf8("扬声器"))) {
            QPainterPath cone;
            cone.moveTo(r.left() + 30 * u, r.top() + 42 * u);
            cone.lineTo(r.left() + 42 * u, r.top() + 42 * u);
            cone.lineTo(r.left() + 58 * u, r.top() + 28 * u);
            cone.lineTo(r.left() + 58 * u, r.top() + 76 * u);
            cone.lineTo(r.left() + 42 * u, r.top() + 62 * u);
            cone.lineTo(r.left() + 30 * u, r.top() + 62 * u);
            cone.closeSubpath();
            p.fillPath(cone, ink);
            p.setPen(QPen(ink, 4 * u, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(r.left() + 50 * u, r.top() + 38 * u, 24 * u, 28 * u), -60 * 16, 120 * 16);
            p.drawArc(QRectF(r.left() + 50 * u, r.top() + 30 * u, 36 * u, 44 * u), -60 * 16, 120 * 16);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRoundedRect(QRectF(r.left() + 42 * u, r.top() + 24 * u, 20 * u, 36 * u), 10 * u, 10 * u);
            p.setPen(QPen(ink, 4 * u, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(r.left() + 34 * u, r.top() + 36 * u, 36 * u, 34 * u), 180 * 16, 180 * 16);
            p.drawLine(QPointF(r.left() + 52 * u, r.top() + 70 * u), QPointF(r.left() + 52 * u, r.top() + 80 * u));
            p.drawLine(QPointF(r.left() + 42 * u, r.top() + 80 * u), QPointF(r.left() + 62 * u, r.top() + 80 * u));
        }
        return;
    }
    drawGlyph(p, r, name, QColor(110, 110, 110));
}

bool save(const QImage& image, const QString& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

bool ControlAssets::savePng(const QImage& image, const QString& path) { return save(image, path); }

QList<ControlImageSpec> ControlAssets::specs() {
    QList<ControlImageSpec> out;
    for (const auto& row : nk::ui::kImageNameTable) {
        const int w = row.xStep > 0 ? row.xStep : kWholeWidth;
        const int h = row.yStep > 0 ? row.yStep : kWholeHeight;
        int cells = row.xStep > 0 && row.xStep * 4 <= kMaxSheetWidth ? 4 : 1;
        // The annotation tools' sheets have a fifth cell: the selected tool.
        if (QString::fromUtf8(row.name).startsWith(QLatin1String("btnNote")) && row.xStep == 33) cells = 5;
        // The tools sheet of the tabbed window's bottom bar reaches cell 11.
        if (QString::fromUtf8(row.name) == QLatin1String("iconSetToolbar")) cells = 12;
        out.append({QString::fromUtf8(row.name), w, h, cells, 1.0});
    }
    for (const auto& picture : kPictures) {
        out.append({QString::fromUtf8(picture.name), picture.width * 2, picture.height * 2, 1, 2.0});
    }
    for (const auto& picture : kChatPictures) out.append({QString::fromUtf8(picture.name), picture.width, picture.height, 1, 1.0});
    for (const auto& picture : kProgressPictures)
        out.append({QString::fromUtf8(picture.name), picture.width, picture.height, 1, 1.0});
    return out;
}

bool ControlAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "nk_assetgen: cannot create %s\n", qPrintable(folder));
        return false;
    }
    for (const ControlImageSpec& spec : specs()) {
        QImage image(spec.cellWidth * spec.cells, spec.cellHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            const bool picture = spec.scale != 1.0;
            for (int c = 0; c < spec.cells; ++c) {
                const QRectF cell(c * spec.cellWidth, 0, spec.cellWidth, spec.cellHeight);
                if (isChatPicture(spec.name)) drawChatPicture(p, cell, spec.name);
                else if (isProgressPicture(spec.name)) drawProgressPicture(p, cell, spec.name);
                else if (picture) drawPicture(p, cell, spec.name);
                else drawCell(p, cell, spec.name, c);
            }
        }
        if (!save(image, QDir(folder).filePath(spec.name + QStringLiteral(".png")))) return false;
    }
    return true;
}
