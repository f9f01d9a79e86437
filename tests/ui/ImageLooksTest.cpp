// What the drawn images look like, told apart by their ink (the pixels that
// stand out from a cell's own fill), not by their colours: the annotation
// tools' buttons each show a glyph of their own, and no two sheets of the
// image-name table that stand for different things look alike, while the
// state cells of one sheet (the same picture in other colours) do.

#include "ControlAssets.h"
#include "MultiViewAssets.h"
#include "ui/QNImageNameTable.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

constexpr int kGrid = 24;
// Two pictures look different when at least this share of the pixels inked
// in either is inked in one only.
constexpr double kApart = 0.3;

using Mask = std::vector<bool>;

// The ink of `cell`: on a cell mostly clear, its opaque pixels; on a filled
// cell, the pixels far from its commonest opaque colour. Sampled on a
// kGrid x kGrid grid over the centred square of the cell's shorter side, a
// grid point inked when a third of its pixels are.
Mask inkOf(const QImage& cell) {
    const QImage image = cell.convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) < 128) ++clear;
            else ++counts[c | 0xff000000u];
        }
    const bool onClear = clear * 2 > image.width() * image.height();
    QRgb fill = 0;
    int most = -1;
    for (const auto& [colour, n] : counts)
        if (n > most) most = n, fill = colour;
    auto distance = [&](QRgb c) {
        return std::abs(qRed(c) - qRed(fill)) + std::abs(qGreen(c) - qGreen(fill)) + std::abs(qBlue(c) - qBlue(fill));
    };
    // On a filled cell the ink is what lies at least halfway from the fill to
    // the colour farthest from it, whatever the two colours are.
    int farthest = 0;
    if (!onClear)
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) >= 128) farthest = std::max(farthest, distance(image.pixel(x, y)));
    auto inked = [&](QRgb c) {
        if (qAlpha(c) < 128) return false;
        if (onClear) return true;
        return farthest >= 60 && distance(c) * 2 >= farthest;
    };
    const int side = std::min(image.width(), image.height());
    const int left = (image.width() - side) / 2, top = (image.height() - side) / 2;
    Mask mask(kGrid * kGrid, false);
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            const int x0 = left + gx * side / kGrid, x1 = std::max(x0 + 1, left + (gx + 1) * side / kGrid);
            const int y0 = top + gy * side / kGrid, y1 = std::max(y0 + 1, top + (gy + 1) * side / kGrid);
            int on = 0, all = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++all) on += inked(image.pixel(x, y)) ? 1 : 0;
            mask[gy * kGrid + gx] = all > 0 && on * 3 >= all;
        }
    return mask;
}

int inkCount(const Mask& m) { return int(std::count(m.begin(), m.end(), true)); }

// The share of the pixels inked in either mask that are inked in one only.
double apart(const Mask& a, const Mask& b) {
    int either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    return either == 0 ? 0.0 : double(one) / either;
}

QImage cellOf(const QImage& sheet, int width, int index) {
    return sheet.copy(index * width, 0, width, sheet.height());
}

class ImageLooks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir();
        // As the build draws them: the multi-view sheets replace the generic ones.
        ASSERT_TRUE(ControlAssets::write(dir->path()));
        ASSERT_TRUE(MultiViewAssets::write(dir->path()));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QImage sheet(const QString& name) { return QImage(dir->filePath(name + ".png")); }
    static QImage normalCell(const nk::ui::QNImageNameRow& row) {
        const QImage image = sheet(QString::fromUtf8(row.name));
        return row.xStep > 0 ? cellOf(image, row.xStep, 0) : image;
    }
    static inline QTemporaryDir* dir = nullptr;
};

const char* const kTools[] = {"btnNoteLaserPointer", "btnNotePencil", "btnNoteBrush", "btnNoteLine", "btnNoteBox",
                              "btnNoteBack",         "btnNoteEraser", "btnNoteClear", "btnNoteText"};

TEST_F(ImageLooks, TheThresholdTellsAPlantedNearIdenticalPairFromDifferentGlyphs) {
    auto letter = [](const QString& text, bool dot) {
        QImage image(33, 33, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(60, 130, 220));
        QPainter p(&image);
        QFont font;
        font.setPixelSize(16);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(image.rect()), Qt::AlignCenter, text);
        if (dot) p.fillRect(QRectF(4, 4, 2, 2), Qt::white);
        return image;
    };
    // One capital with and without a speck, and "O" beside "Q": alike.
    EXPECT_LT(apart(inkOf(letter("N", false)), inkOf(letter("N", true))), kApart);
    EXPECT_LT(apart(inkOf(letter("O", false)), inkOf(letter("Q", false))), kApart);
    // Different capitals are not.
    EXPECT_GE(apart(inkOf(letter("N", false)), inkOf(letter("T", false))), kApart);
    // Two tools' glyphs are not.
    QImage pen = cellOf(sheet("btnNotePencil"), 33, 0), undo = cellOf(sheet("btnNoteBack"), 33, 0);
    EXPECT_GE(apart(inkOf(pen), inkOf(undo)), kApart);
}

TEST_F(ImageLooks, EveryAnnotationToolShowsItsOwnGlyphInEveryStateCell) {
    std::vector<Mask> normal;
    for (const char* tool : kTools) {
        SCOPED_TRACE(tool);
        const QImage image = sheet(QString::fromLatin1(tool));
        ASSERT_EQ(image.width(), 33 * 5);
        const Mask first = inkOf(cellOf(image, 33, 0));
        EXPECT_GT(inkCount(first), kGrid * kGrid / 20) << "a glyph is drawn";
        // Normal, hover, pressed, disabled and selected: one glyph.
        for (int cell = 1; cell < 5; ++cell) EXPECT_LT(apart(first, inkOf(cellOf(image, 33, cell))), 0.05) << cell;
        normal.push_back(first);
    }
    for (size_t a = 0; a < normal.size(); ++a)
        for (size_t b = a + 1; b < normal.size(); ++b)
            EXPECT_GE(apart(normal[a], normal[b]), kApart) << kTools[a] << " and " << kTools[b];
}

// Pictures that stand for the same thing and may look alike.
bool sameMeaning(const QString& a, const QString& b) {
    auto stem = [](QString name) {
        if (name.endsWith("Cur")) return name.chopped(3);
        if (name.size() > 1 && name.at(name.size() - 2).isLower() &&
            (name.endsWith('S') || name.endsWith('M') || name.endsWith('L')))
            return name.chopped(1);
        return name;
    };
    if (stem(a) == stem(b)) return true;
    // A drop-down's arrow opens its list.
    if (a.contains("Arow") && b.contains("Arow")) return true;
    // A cross closes or empties what it sits on.
    const QStringList crosses{"fullBtnNoteClose", "searchBtnClear", "btnWindowsClose"};
    return crosses.contains(a) && crosses.contains(b);
}

TEST_F(ImageLooks, NoTwoSheetsOfTheTableThatStandForDifferentThingsLookAlike) {
    struct Picture {
        QString name;
        Mask ink;
    };
    std::vector<Picture> pictures;
    for (const auto& row : nk::ui::kImageNameTable) {
        const QImage cell = normalCell(row);
        ASSERT_FALSE(cell.isNull()) << row.name;
        const Mask ink = inkOf(cell);
        // Backgrounds, borders and tracks picture nothing: no ink to compare.
        if (inkCount(ink) < 4) continue;
        pictures.push_back({QString::fromUtf8(row.name), ink});
        // A sheet's state cells are one picture in other colours.
        if (row.xStep > 0) {
            const QImage image = sheet(QString::fromUtf8(row.name));
            const int cells = image.width() / row.xStep;
            for (int c = 1; c < std::min(cells, 4); ++c) {
                if (row.name != std::string("iconNetState") && row.name != std::string("btnNoteColor") &&
                    row.name != std::string("btnNoteBrushSize") && row.name != std::string("i.doc.icon")) {
                    EXPECT_LT(apart(ink, inkOf(cellOf(image, row.xStep, c))), 0.15) << row.name << " cell " << c;
                }
            }
        }
    }
    EXPECT_GT(pictures.size(), 100u);
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            if (sameMeaning(pictures[a].name, pictures[b].name)) continue;
            EXPECT_GE(apart(pictures[a].ink, pictures[b].ink), kApart)
                << pictures[a].name.toStdString() << " and " << pictures[b].name.toStdString();
        }
}

}  // namespace
