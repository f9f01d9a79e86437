/*
 * Follows a picture from its sheet on disk to the control that shows it. The tests cut sheets into
 * cells, keep them by name in a shared factory, draw the application's whole image set into a
 * temporary folder, build buttons from cells and stretch images around fixed corners. The factory
 * is a single instance that outlives a test, so tests that depend on what it holds call
 * nk::resetAllForTests() before they start and again when they finish. Test pictures are coloured
 * by position, so one pixel tells which part of the source a result came from.
 */
#include "ControlAssets.h"
#include "platform/TestReset.h"
#include "ui/MyCommonView.h"
#include "ui/QNBaseButton.h"
#include "ui/QNCommonView.h"
#include "ui/QNImageDataFactory.h"
#include "ui/QNImageNameTable.h"
#include "ui/QNImageSource.h"
#include "ui/QNStateButton.h"
#include "ui/QNStretchableImage.h"
#include "util/NSContorlUtility.h"
#include "util/QNResourceFolder.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A sheet whose pixel columns are coloured by x, so a cut shows where it came from.
void writeSheet(const QString& path, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    // Red is the column and green the row. No sheet written here is wider than 128, so the modulo
    // never wraps and red reads directly as x.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixelColor(x, y, QColor(x % 256, y % 256, 7));
    // A failed ASSERT returns from this helper only, and the calling test goes on. PNG is
    // lossless, so the colours can be compared exactly after loading.
    ASSERT_TRUE(image.save(path));
}

}  // namespace

TEST(ImageSource, CellsCutByIndexInPixels) {
    QTemporaryDir dir;
    writeSheet(dir.filePath("strip.png"), 64, 16);
    writeSheet(dir.filePath("odd.png"), 100, 40);
    writeSheet(dir.filePath("grid.png"), 48, 48);
    writeSheet(dir.filePath("retina.png"), 128, 32);

    // The step is 16 pixels, so 64 / 16 gives 4 cells, and index 3 covers columns 48 to 63.
    const auto strip = QNImageSource::sourceWithPath(dir.path(), "strip", "png", 16, false);
    EXPECT_EQ(strip->itemCount(), 4);
    EXPECT_EQ(strip->itemSize(), QSize(16, 16));
    const auto third = strip->imageDataWithIndex(3);
    ASSERT_TRUE(third->hasImage());
    EXPECT_EQ(third->imageData.pixelColor(0, 0).red(), 48);
    EXPECT_EQ(third->imageData.pixelColor(15, 0).red(), 63);
    // An index outside the sheet still gives an object, one without an image, so callers test
    // hasImage() and not the pointer.
    EXPECT_FALSE(strip->imageDataWithIndex(4)->hasImage());
    EXPECT_FALSE(strip->imageDataWithIndex(-1)->hasImage());

    // Only whole cells count: 100 / 30 gives 3, and the last 10 columns belong to no cell.
    const auto odd = QNImageSource::sourceWithPath(dir.path(), "odd", "png", 30, false);
    EXPECT_EQ(odd->itemCount(), 3);
    EXPECT_EQ(odd->imageDataWithIndex(2)->imageData.pixelColor(0, 0).red(), 60);
    EXPECT_FALSE(odd->imageDataWithIndex(3)->hasImage());

    // With a step in both directions, one index moves along the top row (2 starts at x 32), and
    // the second argument picks the row (2 starts at y 32).
    const auto grid = QNImageSource::sourceWithPath(dir.path(), "grid", "png", 16, 16, false);
    EXPECT_EQ(grid->imageDataWithIndex(2)->imageData.pixelColor(0, 0), QColor(32, 0, 7));
    EXPECT_EQ(grid->imageDataWithIndex(0, 2)->imageData.pixelColor(0, 0), QColor(0, 32, 7));

    // The step stays in file pixels for a retina sheet. The cell is 32 pixels wide, and the scale
    // of 2 gives a logical size of 16 x 16.
    const auto retina = QNImageSource::sourceWithPath(dir.path(), "retina", "png", 32, true);
    const auto cell = retina->imageDataWithIndex(1);
    EXPECT_EQ(cell->width, 32);
    EXPECT_EQ(cell->scaleFix, 2.0f);
    EXPECT_EQ(cell->scaleWidth, 16);
    EXPECT_EQ(cell->scaleHeight, 16);

    // A file that is not there still gives a source, with no cells and a zero size. The empty type
    // falls back to png.
    const auto missing = QNImageSource::sourceWithPath(dir.path(), "missing", "", 16, false);
    EXPECT_EQ(missing->sourceType, "png");
    EXPECT_TRUE(missing->imageDataInfo().isEmpty());
    EXPECT_EQ(missing->itemCount(), 0);
    EXPECT_EQ(missing->itemSize(), QSize(0, 0));
    const auto none = missing->imageDataWithIndex(0);
    EXPECT_FALSE(none->hasImage());
    EXPECT_EQ(none->scaleFix, 1.0f);
    EXPECT_EQ(none->scaleWidth, 0);

    // A null image is not marked retina even when asked for, so its scale stays 1.
    const auto empty = QNImageData::imageDataWithImage(QImage(), true);
    EXPECT_FALSE(empty->isRetina);
    EXPECT_EQ(empty->scaleFix, 1.0f);
}

TEST(ImageDataFactory, KeepsTableSheetsOnceByName) {
    QTemporaryDir a, b;
    // The same name has 4 cells in b and would have 2 in a, so the cell count tells which file was
    // loaded.
    writeSheet(b.filePath("btnNoteColor.png"), 64, 16);
    writeSheet(a.filePath("btnNoteColor.png"), 32, 16);
    // Same size as the sheet above, so the test also holds on a file system that ignores case,
    // where the two names are one file.
    writeSheet(a.filePath("BtnNoteColor.png"), 32, 16);
    writeSheet(a.filePath("notInTheTable.png"), 32, 16);
    auto* factory = QNImageDataFactory::sharedInstance();
    // Sheets are kept by name alone, so one loaded by an earlier test would otherwise answer for
    // this test's folders.
    nk::resetAllForTests();

    EXPECT_EQ(factory->imageSourceWithPath(a.path(), "absentSheet"), nullptr);
    const auto fromB = factory->imageSourceWithPath(b.path(), "btnNoteColor");
    ASSERT_NE(fromB, nullptr);
    // Once a sheet is kept, the folder in the request no longer matters: asking for a's file
    // returns b's.
    EXPECT_EQ(factory->imageSourceWithPath(a.path(), "btnNoteColor"), fromB) << "the name alone is the key";
    EXPECT_EQ(fromB->itemCount(), 4);
    const auto cell = fromB->imageDataWithIndex(3);
    EXPECT_EQ(cell->scaleFix, 1.0f);
    EXPECT_EQ(QSizeF(cell->scaleWidth, cell->scaleHeight), QSizeF(16, 16));
    EXPECT_FALSE(fromB->imageDataWithIndex(4)->hasImage());
    // The file exists under this name in a, so the null comes from the table lookup and not from a
    // failed load. The same holds for the next name.
    EXPECT_EQ(factory->imageSourceWithPath(a.path(), "BtnNoteColor"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(factory->imageSourceWithPath(a.path(), "notInTheTable"), nullptr) << "not in the table";

    // A table sheet whose file is missing succeeds once the file exists.
    EXPECT_EQ(factory->imageSourceWithPath(a.path(), "cameraViewBg"), nullptr);
    // The failed request above must not be remembered, or this sheet could not be loaded now. It
    // has no cell step, so the source is one item of the full 40 pixels.
    writeSheet(a.filePath("cameraViewBg.png"), 40, 30);
    const auto whole = factory->imageSourceWithPath(a.path(), "cameraViewBg");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->itemCount(), 1);
    EXPECT_EQ(whole->imageDataWithIndex(0)->width, 40);
    nk::resetAllForTests();
}

TEST(ImageAssets, GeneratorDrawsEveryNamedImageWithItsCells) {
    int tableRows = 0;
    for (const auto& row : nk::ui::kImageNameTable) {
        (void)row;
        ++tableRows;
    }
    // Adding or removing a table row means changing this count, and the list of specs has to keep
    // step with it: 170 + 15 + 4 + 8 + 6 = 203.
    EXPECT_EQ(tableRows, 170);

    QTemporaryDir dir;
    ASSERT_TRUE(ControlAssets::write(dir.path()));
    const QList<ControlImageSpec> specs = ControlAssets::specs();
    // The pictures (the settings dialogs' 4 among them), the chat images,
    // then the media slider's and player panel's 6.
    EXPECT_EQ(specs.size(), tableRows + 15 + 4 + 8 + 6);
    for (const ControlImageSpec& spec : specs) {
        const QImage image(dir.filePath(spec.name + ".png"));
        ASSERT_FALSE(image.isNull()) << spec.name.toStdString();
        // The cells lie side by side in one row: five cells 33 wide make a sheet of 165.
        EXPECT_EQ(image.size(), QSize(spec.cellWidth * spec.cells, spec.cellHeight)) << spec.name.toStdString();
    }
    // Every table sheet cuts into its cells through the factory.
    auto* factory = QNImageDataFactory::sharedInstance();
    // Makes the factory read the sheets just drawn instead of ones kept under the same names.
    nk::resetAllForTests();
    for (const auto& row : nk::ui::kImageNameTable) {
        const auto source = factory->imageSourceWithPath(dir.path(), row.name);
        ASSERT_NE(source, nullptr) << row.name;
        // A sheet has four cells when four of them fit in 1024 pixels: a step of 256 gives 4, a
        // step of 257 gives 1. A step of 0 means the image is used whole.
        int cells = row.xStep > 0 && row.xStep * 4 <= 1024 ? 4 : 1;
        // The nine annotation tools' sheets add the selected tool's cell.
        if (QString::fromUtf8(row.name).startsWith("btnNote") && row.xStep == 33) cells = 5;
        if (QString::fromUtf8(row.name) == "iconSetToolbar") cells = 12;
        EXPECT_EQ(source->itemCount(), cells) << row.name;
    }
    nk::resetAllForTests();
    // The build's own folder is found next to the test's executable.
    EXPECT_TRUE(QFileInfo(QDir(QNResourceFolder::imagesPath()).filePath("Meeting-login-background@2x.png")).isFile());
}

TEST(ImageAssets, WholeImagesAreRetinaByName) {
    // The @2x ending of the name makes the image retina, so its logical size is half its pixels:
    // 512 x 140 stands for 1024 x 280.
    const auto logo = MyCommonView::imageWithName("Meeting-login-logo@2x");
    ASSERT_TRUE(logo && logo->hasImage());
    EXPECT_TRUE(logo->isRetina);
    EXPECT_EQ(QSizeF(logo->scaleWidth, logo->scaleHeight), QSizeF(512, 140));
    EXPECT_FALSE(MyCommonView::sourceWithName("btnArow")->isRetina);
    // The two failures differ: a null name gives a null pointer, an unknown name an object without
    // an image. Callers have to allow for both.
    EXPECT_EQ(MyCommonView::imageWithName(QString()), nullptr);
    EXPECT_FALSE(MyCommonView::imageWithName("no-such-picture")->hasImage());
    EXPECT_TRUE(QNCommonView::sourceWithName("LeftToolBar-icon-Logo@2x")->isRetina);
    EXPECT_FALSE(NSContorlUtility::imageWithName("btnArow").isNull());
    EXPECT_EQ(NSContorlUtility::imageWithName("Meeting-login-Group@2x").deviceIndependentSize(), QSizeF(16, 32));
}

TEST(SpriteFactories, ButtonsTakeTheirPicturesFromCells) {
    nk::resetAllForTests();
    std::unique_ptr<QNStateButton> toggle(QNCommonView::contactToolsCreate(17, "iconSetMicClose", "png"));
    EXPECT_EQ(toggle->tag(), 17);
    EXPECT_EQ(toggle->frame(), QRectF(0, 0, 28, 24));
    // Stops the test before the null pointers would be followed below.
    ASSERT_TRUE(toggle->imageNormal() && toggle->imageStateOn());
    // The on and normal pictures have equal pixels but are separate objects, so they are compared
    // by imageData and not by pointer.
    EXPECT_EQ(toggle->imageStateOn()->imageData, toggle->imageNormal()->imageData);
    EXPECT_NE(toggle->imageStateOn(), toggle->imageNormal()) << "each cell request is a new image data";
    // Holds the old picture for comparison, because the select call changes the pictures of the
    // same button and leaves its tag alone.
    const auto before = toggle->imageNormal();
    QNCommonView::contactToolsSelect(toggle.get(), "iconSetCameraOpen", "png");
    EXPECT_NE(toggle->imageNormal()->imageData, before->imageData);
    EXPECT_EQ(toggle->tag(), 17);

    std::unique_ptr<QNBaseButton> item(QNCommonView::rightToolsButton("iconAreaChat", "png"));
    EXPECT_EQ(item->frame(), QRectF(0, 0, 76, 60));
    EXPECT_EQ(item->imagePosition(), quint32(QNBaseButton::NSImageAbove));
    EXPECT_EQ(item->imageStateOn()->imageData, item->imagePress()->imageData);

    std::unique_ptr<QPushButton> plain(QNCommonView::systemButton("OK", 120));
    // The caller gives only the width; the height of 32 comes from the factory function.
    EXPECT_EQ(plain->geometry(), QRect(0, 0, 120, 32));
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    nk::resetAllForTests();
}

TEST(StretchableImage, CornersKeepTheirSizeAndEdgesStretch) {
    // Nine regions of a 30 x 30 picture, each 10 x 10 in its own colour.
    QImage source(30, 30, QImage::Format_ARGB32);
    // Red is 40, 120 or 200 by column and green the same by row, so the two values together name
    // one of the nine regions.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) source.setPixelColor(x, y, QColor(40 + 80 * (x / 10), 40 + 80 * (y / 10), 0));
    // The corners stay 10 x 10 while the middle grows from 10 x 10 to 80 x 30.
    const QImage nine = QNStretchableImage::stretchableImageWithSize(source, QSizeF(100, 50), QMarginsF(10, 10, 10, 10));
    ASSERT_EQ(nine.size(), QSize(100, 50));
    const struct {
        QPoint at;
        int col, row;
    } probes[] = {{{5, 5}, 0, 0}, {{50, 5}, 1, 0}, {{95, 5}, 2, 0}, {{5, 25}, 0, 1}, {{50, 25}, 1, 1},
                  {{95, 25}, 2, 1}, {{5, 45}, 0, 2}, {{50, 45}, 1, 2}, {{95, 45}, 2, 2}, {{11, 11}, 1, 1}};
    // The point (11, 11) shows that the corner did not grow. If the whole picture were scaled, the
    // top left region would reach about 33 x 16 and cover it; here it lies just inside the middle.
    for (const auto& p : probes) {
        const QColor c = nine.pixelColor(p.at);
        EXPECT_EQ(c.red(), 40 + 80 * p.col) << p.at.x() << "," << p.at.y();
        EXPECT_EQ(c.green(), 40 + 80 * p.row) << p.at.x() << "," << p.at.y();
    }
    // At the source's own size nothing may change. The result is converted first because QImage's
    // comparison also requires equal formats.
    EXPECT_EQ(QNStretchableImage::stretchableImageWithSize(source, QSizeF(30, 30), QMarginsF(10, 10, 10, 10))
                  .convertToFormat(QImage::Format_ARGB32),
              source);

    QImage bar(20, 16, QImage::Format_ARGB32);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 16; ++y) bar.setPixelColor(x, y, x < 5 ? Qt::red : (x < 15 ? Qt::green : Qt::blue));
    // The 40 is the width of the stretched middle, not of the result: 5 + 40 + 5 = 50. Column 25
    // lies in the middle and 47 in the right cap, which starts at 45.
    const QImage three = QNStretchableImage::stretchableImageWithLeftCapWidth(bar, 5, 40, 5);
    EXPECT_EQ(three.size(), QSize(50, 16));
    EXPECT_EQ(three.pixelColor(2, 8), QColor(Qt::red));
    EXPECT_EQ(three.pixelColor(25, 8), QColor(Qt::green));
    EXPECT_EQ(three.pixelColor(47, 8), QColor(Qt::blue));
    // With no middle the caps meet: 5 + 5 = 10 wide, and column 6 is already in the right cap.
    const QImage caps = QNStretchableImage::stretchableImageWithLeftCapWidth(bar, 5, 0, 5);
    EXPECT_EQ(caps.size(), QSize(10, 16));
    EXPECT_EQ(caps.pixelColor(6, 8), QColor(Qt::blue));
}
