// The drop-down row cell: its geometry, one lit row in the process, and
// where its text goes for each alignment.

#include "TestSupport.h"
#include "meeting/documents/QNDocSelectMenuCell.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseView.h"

#include <QFontMetricsF>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(DocSelectMenuCell, RowsAre21HighWithTheirLabelInsideTheMargins) {
    EXPECT_EQ(QNDocSelectMenuCell::cellHeight(), 21.0);
    QNDocSelectMenuCell cell(QRectF(0, 0, 180, 21));
    EXPECT_EQ(cell.selectLabel()->frame(), QRectF(10, 0.5, 160, 20));
    EXPECT_EQ(cell.selectImage()->frame(), QRectF(10, 2.5, 16, 16));
    EXPECT_EQ(cell.separatorLine()->frame(), QRectF(0, 0, 180, 1));
    EXPECT_TRUE(cell.selectLabel()->isHidden());
    EXPECT_TRUE(cell.separatorLine()->isHidden());
    EXPECT_EQ(cell.selectLabel()->textAlignment(), 2u);
    EXPECT_EQ(cell.selectLabelString(), "");
    cell.setSelectLabelString("x");
    cell.setSelectLabelString(QString());
    EXPECT_EQ(cell.selectLabelString(), "");
    // The label follows a new size; the separator keeps its first frame.
    cell.setFrameSize(QSizeF(100, 30));
    EXPECT_EQ(cell.selectLabel()->frame(), QRectF(10, 5, 80, 20));
    EXPECT_EQ(cell.separatorLine()->frame(), QRectF(0, 0, 180, 1));
}

TEST(DocSelectMenuCell, OneRowOfTheProcessIsLit) {
    QWidget list;
    auto* a = new QNDocSelectMenuCell(QRectF(0, 21, 180, 21), &list);
    auto* b = new QNDocSelectMenuCell(QRectF(0, 0, 180, 21), &list);
    a->mouseEntered(nullptr);
    EXPECT_EQ(QNDocSelectMenuCell::mouserEnterCell(), a);
    EXPECT_EQ(a->backgroundColor(), QNDocSelectMenuCell::selectedMenuItemColor());
    // Straight to the next row, a's leave report never comes.
    b->mouseEntered(nullptr);
    EXPECT_EQ(QNDocSelectMenuCell::mouserEnterCell(), b);
    EXPECT_FALSE(a->backgroundColor().isValid());
    // A lit row that is hidden goes dark.
    list.show();
    b->hide();
    EXPECT_EQ(QNDocSelectMenuCell::mouserEnterCell(), nullptr);
    EXPECT_FALSE(b->backgroundColor().isValid());
    // A lit row that goes away leaves no lit row behind.
    a->mouseEntered(nullptr);
    delete a;
    EXPECT_EQ(QNDocSelectMenuCell::mouserEnterCell(), nullptr);
}

TEST(DocSelectMenuCell, TextPlacesByTheLabelsAlignment) {
    QNDocSelectMenuCell cell(QRectF(0, 0, 60, 21));
    const QString text = QStringLiteral("a long row text");
    cell.setSelectLabelString(text);
    const QNBaseLabel* label = cell.selectLabel();
    const QRectF f = label->frame();
    const QSizeF size = QFontMetricsF(label->font()).size(Qt::TextSingleLine, text);
    ASSERT_GT(size.width(), f.width());
    // Centred: full width, 2 points left of the middle, over both sides.
    EXPECT_EQ(cell.textRectWithFrame(f, label),
              QRectF(f.center().x() - size.width() / 2 - 2, f.center().y() - size.height() / 2, size.width(), size.height()));
    cell.selectLabel()->setTextAlignment(0);
    EXPECT_EQ(cell.textRectWithFrame(f, label).x(), f.x());
    EXPECT_EQ(cell.textRectWithFrame(f, label).width(), f.width());
    cell.selectLabel()->setTextAlignment(1);
    EXPECT_EQ(cell.textRectWithFrame(f, label).x(), f.width() - size.width());
    cell.selectLabel()->setTextAlignment(3);
    EXPECT_TRUE(cell.textRectWithFrame(f, label).isEmpty());
    cell.selectLabel()->setTextAlignment(2);
    cell.setSelectLabelString("");
    EXPECT_TRUE(cell.textRectWithFrame(f, label).isEmpty());
}

}  // namespace
