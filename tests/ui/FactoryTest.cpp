/*
 * Checks the geometry, colours, fonts and row heights that the UI controls report, without drawing
 * them. Two tests build a pop-up button and a table directly; the other two take controls from
 * MyCommonView's factory functions. Those functions hand back bare pointers, which the tests put
 * in unique_ptr at once because the caller has to delete the controls. Button colour schemes are
 * compared through looks(), which steps one button through its states and joins the colours it
 * reports into a single text.
 */
#include "UiTestSupport.h"
#include "ui/MyCommonView.h"
#include "ui/MyStateButton.h"
#include "ui/QNBaseLabel.h"
#include "ui/QNBaseTextField.h"
#include "ui/QNPopUpButton.h"
#include "ui/QNStateButton.h"
#include "ui/QNTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Every look a pill button resolves to, as one comparable text.
QString looks(MyStateButton& b) {
    QStringList out;
    // Look 0 is normal, 1 hover, 2 pressed with the mouse inside, 3 switched on and 4 disabled.
    // All four setters run on each pass so that nothing carries over from the look before. An
    // absent colour is written as the name of an invalid QColor, which keeps the text at 15
    // entries whatever the scheme leaves out.
    for (int look = 0; look < 5; ++look) {
        b.setEnabled(look != 4);
        b.setState(look == 3 ? 1 : 0);
        b.setIsMouseDown(look == 2);
        b.setIsMouseEnter(look == 1 || look == 2);
        out << b.currentFillColor().value_or(QColor()).name(QColor::HexArgb)
            << b.currentStrokeColor().value_or(QColor()).name(QColor::HexArgb)
            << b.currentTitleColor().value_or(QColor()).name(QColor::HexArgb);
    }
    // Puts the button back to its normal look, so a caller can go on to test one state alone.
    b.setEnabled(true);
    b.setState(0);
    b.setIsMouseDown(false);
    b.setIsMouseEnter(false);
    return out.join(' ');
}

}  // namespace

TEST(PopUpButton, RegionsFollowTheWorkedExample) {
    QNPopUpButton popup(QRectF(0, 0, 120, 24));
    const QNPopUpButtonCell& cell = popup.cell();
    const QRectF interior = QNPopUpButtonCell::interiorFrame(popup.bounds());
    // 2.5 is taken off each side: 120 - 5 = 115. Within that width the left view ends at 8 and the
    // right view runs from 106 to 115, so the title gets 106 - 8 = 98.
    EXPECT_EQ(interior, QRectF(2.5, 0, 115, 24));
    EXPECT_EQ(cell.titleRectForBounds(interior), QRectF(8, 1, 98, 22));
    EXPECT_EQ(cell.leftViewRectForBounds(QRectF(0, 0, 115, 24)), QRectF(0, 5, 8, 14));
    EXPECT_EQ(cell.rightViewRectForBounds(QRectF(0, 0, 115, 24)), QRectF(106, 5, 9, 15));

    // Left space narrows the drawing rectangle, 98 - 6 = 92, but does not move its x. It goes back
    // to 0 before the next check so that the two settings are measured apart.
    popup.cell().leftSpace = 6;
    EXPECT_EQ(cell.theDrawingRectForBounds(interior).x(), 8) << "the left view's edge still sets x";
    EXPECT_EQ(cell.theDrawingRectForBounds(interior).width(), 92);
    popup.cell().leftSpace = 0;
    popup.cell().leftViewMode = 0;
    EXPECT_EQ(cell.theDrawingRectForBounds(interior).x(), 2);
    popup.cell().leftViewMode = 3;
    QImage icon(16, 16, QImage::Format_ARGB32);
    popup.cell().image = icon;
    // The 16 wide image and a gap of 4 push the title from 8 to 28 and narrow it from 98 to 78, so
    // its right edge stays at 106. Only the image's size matters here; its pixels are never set.
    EXPECT_EQ(cell.titleRectForBounds(interior), QRectF(28, 1, 78, 22));
    EXPECT_EQ(cell.imageRectForBounds(interior).width(), 16);
}

TEST(TableView, RowHeightDelegateAndFocus) {
    // An empty answer means the delegate gives no height of its own, and told records what the
    // table reports to it. It is declared before the table and so outlives it.
    struct Heights : QNTableViewDelegate {
        std::optional<double> answer;
        QList<double> told;
        std::optional<double> rowHeightForTableView(QNTableView*) override { return answer; }
        void setRowHeight(QNTableView*, double h) override { told << h; }
    } heights;
    QNTableView table;
    table.setRowHeight(30);
    EXPECT_EQ(table.rowHeight(), 30);
    table.setViewDelegate(&heights);
    table.setRowHeight(40);
    EXPECT_EQ(table.rowHeight(), 40) << "a delegate that only listens leaves the height";
    // The earlier height of 30 is not in the list, because it was set before the delegate was
    // attached.
    EXPECT_EQ(heights.told, QList<double>{40});
    // Zero, negative and NaN answers all read as a height of 1. NaN needs its own case because
    // each ordered comparison with it is false, so a plain "less than 1" test would let it
    // through.
    for (const double bad : {0.0, -5.0, std::nan("")}) {
        heights.answer = bad;
        EXPECT_EQ(table.rowHeight(), 1.0) << bad;
    }
    heights.answer = 1.5;
    // A usable answer comes back as it is, fraction included.
    EXPECT_EQ(table.rowHeight(), 1.5);
    table.setViewDelegate(nullptr);
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(table.becomeFirstResponder());
}

TEST(DialogFactory, LabelsFieldsAndLists) {
    std::unique_ptr<QNBaseLabel> title(MyCommonView::titleLabelWithRect(QRectF(0, 0, 200, 24), "标题"));
    EXPECT_EQ(title->font().pixelSize(), 16);
    EXPECT_EQ(title->textColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    std::unique_ptr<QNBaseLabel> sub(MyCommonView::subTitleLabelWithRect(QRectF(0, 0, 200, 24), "副标题"));
    EXPECT_TRUE(sub->font().bold());

    std::unique_ptr<QNBaseTextField> field(MyCommonView::textFieldWithRect(QRectF(0, 0, 200, 30), QString()));
    EXPECT_EQ(field->cell().xRadius, 15);
    EXPECT_EQ(field->placeholder(), "");
    EXPECT_FALSE(field->canBecomeFirstResponder());
    EXPECT_EQ(field->cell().leftView()->size(), QSize(10, 1));
    std::unique_ptr<QNBaseTextField> select(MyCommonView::selectLabelWithRect(QRectF(0, 0, 200, 24), "x"));
    EXPECT_TRUE(select->isReadOnly());
    // The string passed in does not become the field's text.
    EXPECT_TRUE(select->text().isEmpty());
    EXPECT_FALSE(select->isDrawStroke());

    std::unique_ptr<QNTableView> list(MyCommonView::scrollTableViewWithRect(QRectF(0, 0, 180, 240), "文档"));
    // Has to hold before column 0 is asked for its header data and width below. The column takes
    // the full 180 of the rectangle.
    ASSERT_EQ(list->model()->columnCount(), 1);
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal, Qt::UserRole).toString(), "MainCell");
    EXPECT_EQ(list->columnWidth(0), 180);
    EXPECT_TRUE(list->horizontalHeader()->isHidden());

    // Only the first six characters count: FF gives 1.0, 00 gives 0 and 80 gives 128/255. A
    // shorter string or a digit that is not hexadecimal gives an invalid colour.
    const QColor hex = MyCommonView::hexStringColor("FF0080ignored");
    EXPECT_EQ(hex, QColor::fromRgbF(1.0f, 0.0f, 128.0f / 255.0f, 1.0f));
    EXPECT_FALSE(MyCommonView::hexStringColor("FF00").isValid());
    EXPECT_FALSE(MyCommonView::hexStringColor("GG0000").isValid());
}

TEST(DialogFactory, PillButtonSchemes) {
    std::unique_ptr<MyStateButton> ok(MyCommonView::defualtButtonWithRect(QRectF(0, 0, 90, 30), "确定"));
    std::unique_ptr<MyStateButton> cancel(MyCommonView::normalButtonWithRect(QRectF(0, 0, 90, 30), "确定"));
    // Both buttons have the same title here, and looks() reads colours only.
    EXPECT_EQ(looks(*ok), looks(*cancel)) << "OK and Cancel differ only in their titles";
    EXPECT_EQ(ok->xRadius(), 15);
    EXPECT_FALSE(ok->isDrawStepSpace());

    std::unique_ptr<MyStateButton> call(MyCommonView::callPhoneButtonWithRect(QRectF(5, 5, 120, 32), "呼叫"));
    const QString blue = looks(*call);
    // Restyles the existing button in place: title, frame and corner radius (16, half the height
    // of 32) stay. Going back must give the first text again, which shows that neither style
    // leaves a colour of the other behind.
    MyCommonView::configCancelPhoneButtonStyle(call.get());
    EXPECT_NE(looks(*call), blue);
    EXPECT_EQ(call->title(), "呼叫");
    EXPECT_EQ(call->xRadius(), 16);
    EXPECT_EQ(call->frame(), QRectF(5, 5, 120, 32));
    MyCommonView::configCallPhoneButtonStyle(call.get());
    EXPECT_EQ(looks(*call), blue);

    // Disabled blue: no fill, a light grey outline, the disabled text colour.
    call->setEnabled(false);
    EXPECT_FALSE(call->currentFillColor().has_value());
    // value_or turns an absent colour into an invalid QColor, which equals no real colour, so a
    // missing outline fails the check instead of reading an empty optional.
    EXPECT_EQ(call->currentStrokeColor().value_or(QColor()), QColor(189, 189, 189));
    EXPECT_EQ(call->currentTitleColor().value_or(QColor()), QNBaseButton::disabledControlTextColor());

    // Flat: the title alone, an outline only under the mouse.
    std::unique_ptr<MyStateButton> flat(MyCommonView::hoverButtonWithRect(QRectF(0, 0, 60, 24), "更多"));
    EXPECT_FALSE(flat->currentStrokeColor().has_value());
    flat->setIsMouseEnter(true);
    EXPECT_EQ(flat->currentStrokeColor().value_or(QColor()), QColor(3, 100, 189));
    EXPECT_FALSE(flat->currentFillColor().has_value());
}
