/*
 * Checks the geometry and the small state changes of several controls, mostly by calling them
 * directly and comparing exact numbers. Events are built by hand and handed to the control or to
 * the shared event monitor, so no real pointer is involved. Where a control replaces or hands back
 * another widget, a QPointer or the parent shows what became of it; bottom bars are waited for,
 * because the old one need not go at once.
 */
#include "TestSupport.h"
#include "UiTestSupport.h"
#include "ui/HoverButton.h"
#include "ui/MyTextView.h"
#include "ui/QNBottomBar.h"
#include "ui/QNMenuItemView.h"
#include "ui/QNTabItemView.h"
#include "ui/QNTabView.h"
#include "ui/QNZoomingScrollView.h"
#include "ui/QNSegmentedControl.h"
#include "ui/QNHyperlink.h"
#include "ui/QNCoreEventMonitor.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QPainterPath>
#include <gtest/gtest.h>

TEST(ZoomingScrollView, FactorScalesTheVisibleDocument) {
    QNZoomingScrollView view(QRectF(0, 0, 400, 300));
    // Scroll bars and a frame would take room from the viewport; without them it is the full 400
    // by 300 that the sizes below are worked out from.
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setFrameShape(QFrame::NoFrame);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.factor(), 0.5);
    EXPECT_TRUE(view.visibleDocumentSize().isEmpty()) << "no document: the factor waits";
    auto* document = new QWidget();
    document->resize(1000, 1000);
    view.setDocumentView(document);
    view.setFactor(2.0);
    // The visible size is the viewport divided by the factor: 400 / 2 by 300 / 2 here, and 400 /
    // 0.5 by 300 / 0.5 below.
    EXPECT_EQ(view.visibleDocumentSize(), QSizeF(200, 150));
    view.setFactor(0.5);
    EXPECT_EQ(view.visibleDocumentSize(), QSizeF(800, 600));

    EXPECT_EQ(QNZoomingScrollView::factors().at(0), 0.1f);
    // Only the name "factor" makes a pop-up; another name is ignored.
    view.bind("other");
    EXPECT_EQ(view.factorPopUpButton(), nullptr);
    view.bind("factor");
    QComboBox* popUp = view.factorPopUpButton();
    ASSERT_NE(popUp, nullptr);
    view.bind("factor");
    EXPECT_EQ(view.factorPopUpButton(), popUp) << "made once";
    EXPECT_EQ(popUp->count(), 10);
    EXPECT_EQ(popUp->currentText(), "50%");
    // Picking an entry drives the view's factor, and setFactor() below drives the pop-up's entry:
    // the binding works both ways.
    popUp->setCurrentIndex(int(QNZoomingScrollView::labels().indexOf("200%")));
    EXPECT_EQ(view.factor(), 2.0);
    view.setFactor(4.0);
    EXPECT_EQ(popUp->currentText(), "400%");
    view.unbind("factor");
    // Once unbound, a new factor no longer reaches the pop-up, which keeps showing the last one it
    // was given.
    view.setFactor(1.0);
    EXPECT_EQ(popUp->currentText(), "400%");
    delete popUp;
}

TEST(TabViews, LinesPanelAndBottomBars) {
    QNTabView plain;
    plain.resize(100, 50);
    EXPECT_EQ(plain.lineSegments().size(), 3);
    // The left edge, drawn from bottom to top. The half points put a 1-wide line on the middle of
    // a pixel column.
    EXPECT_EQ(plain.lineSegments().first(), QLineF(0.5, 50.5, 0.5, 0.5));
    QNTabView framed(QRectF(0, 0, 100, 50));
    EXPECT_TRUE(framed.lineSegments().isEmpty());

    QNTabItemView lone(QRectF(0, 0, 100, 40));
    EXPECT_FALSE(lone.isWindowActive());
    // Inset by half a point at the left and right and by one at the top and bottom: 100 - 1 = 99
    // and 40 - 2 = 38.
    EXPECT_EQ(lone.panelRect(), QRectF(0.5, 1, 99, 38));

    QWidget content;
    auto* first = new QNBottomBar(QRectF(0, 0, 100, 24), -5, &content);
    // The thickness is the 24 of the frame's height, whatever the -5 passed beside it.
    EXPECT_EQ(first->thickness(), 24);
    QPointer<QNBottomBar> firstAlive(first);
    // The condition is never met, so this simply runs the event loop for 50 ms and lets work
    // queued by the first bar finish before the second is made.
    nk::test::waitFor([]() { return false; }, 50);
    auto* second = new QNBottomBar(QRectF(0, 0, 100, 24), 0, &content);
    // A second bar on the same parent drives out the first; the QPointer turns null when that bar
    // is deleted.
    EXPECT_TRUE(nk::test::waitFor([&]() { return !firstAlive; }));
    EXPECT_EQ(second->parentWidget(), &content);
}

TEST(SmallControls, MenuItemViewHoverButtonAndTextView) {
    QNMenuItemView item(QRectF(0, 0, 120, 30));
    EXPECT_EQ(item.contentView(), nullptr);
    item.setContentView(nullptr);
    EXPECT_EQ(item.contentView(), nullptr) << "none on none changes nothing";
    auto* content = new QWidget();
    content->setGeometry(3, 3, 10, 10);
    item.setContentView(content);
    EXPECT_EQ(content->geometry(), QRect(3, 3, 10, 10)) << "keeps its frame until the next layout";
    // A change of the item's size lays the content out over the whole item, at 0, 0 and no longer
    // at 3, 3.
    item.setFrameSize(QSizeF(150, 30));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 150, 30));
    QPointer<QWidget> old(content);
    // Taking a real view away puts an empty one of the item's size in its place, so contentView()
    // is null only until a first view has been set.
    item.setContentView(nullptr);
    ASSERT_NE(item.contentView(), nullptr);
    EXPECT_EQ(item.contentView()->size(), QSize(150, 30));
    EXPECT_EQ(old->parentWidget(), nullptr);
    // The old view came back without a parent, so nothing else would delete it.
    delete old.data();
    QPointer<QWidget> placeholder(item.contentView());
    // On the stack, so the item must not delete it: that would free memory that never came from
    // new.
    QWidget replacement;
    item.setContentView(&replacement);
    EXPECT_TRUE(placeholder.isNull()) << "the empty view made for none goes when replaced";
    item.setContentView(nullptr);
    EXPECT_EQ(replacement.parentWidget(), nullptr) << "a caller's view is handed back, not deleted";

    HoverButton button;
    QPixmap a(8, 8), b(8, 8);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    button.setIcon(QIcon(a));
    button.setAlternateImage(QIcon(b));
    // Copies of an icon share its cache key, so equal keys tell which of the two icons is showing
    // without comparing pixels.
    const qint64 own = button.icon().cacheKey();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.icon().cacheKey(), button.alternateImage().cacheKey());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_EQ(button.icon().cacheKey(), own);
    button.setButtonTitleColor(Qt::red);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::red));

    EXPECT_EQ(MyTextView::getColor("646464"), QColor::fromRgbF(100 / 255.0f, 100 / 255.0f, 100 / 255.0f));
    EXPECT_EQ(MyTextView::getColor("ff8000"), QColor::fromRgbF(1.0f, 128 / 255.0f, 0.0f));
    MyTextView text(QRectF(0, 0, 60, 30));
    text.setPlainText("a line far wider than the little view it starts in\nand another\nand a third");
    EXPECT_GT(text.width(), 60) << "grows to the right instead of wrapping";
    EXPECT_GT(text.height(), 30);
}

TEST(SegmentedControl, SegmentsHitsAndPresses) {
    QNSegmentedControl control(QRectF(0, 0, 100, 24));
    control.setSegmentCount(3);
    // The border takes 1 on each side, leaving 98 by 22. 98 / 3 is cut to 32, so the segments
    // start at 1, 33 and 65 and the last ends at 97, which leaves a strip from 97 to 99 that
    // belongs to none.
    EXPECT_EQ(control.itemRectAtIndex(0), QRectF(1, 1, 32, 22));
    EXPECT_EQ(control.itemRectAtIndex(1).x(), 33);
    EXPECT_EQ(control.itemRectAtIndex(2).x(), 65);
    EXPECT_EQ(control.itemRectAtIndex(3), QRectF());
    EXPECT_EQ(control.hitTestMousePosition(QPointF(97.5, 10)), -1) << "the strip right of the last segment";
    EXPECT_EQ(control.hitTestMousePosition(QPointF(0.5, 10)), -1) << "the border";
    EXPECT_EQ(control.hitTestMousePosition(QPointF(40, 10)), 1);

    QNSegmentedControl wide(QRectF(0, 0, 66, 26));
    wide.setSegmentCount(2);
    ASSERT_EQ(wide.itemRectAtIndex(0).size(), QSizeF(32, 24));
    QImage square(16, 16, QImage::Format_ARGB32);
    wide.setImage(0, square);
    const QRectF seg = wide.itemRectAtIndex(0);
    // Centred in the 32 by 24 segment: (32 - 16) / 2 = 8 and (24 - 16) / 2 = 4.
    EXPECT_EQ(wide.imageRectAtIndex(0), QRectF(seg.x() + 8, seg.y() + 4, 16, 16));
    wide.setImage(0, QImage(10, 20, QImage::Format_ARGB32));
    // A 10 by 20 image is brought down to a height of 16 and keeps its proportions: 10 * 16 / 20 =
    // 8.
    EXPECT_EQ(wide.imageRectAtIndex(0).size(), QSizeF(8, 16));

    QNSegmentedControl single(QRectF(0, 0, 50, 20));
    single.setSegmentCount(1);
    EXPECT_EQ(single.itemBezierPathAtIndex(0).boundingRect(), QRectF(1, 1, 48, 18));

    int actions = 0;
    QObject target;
    control.setTarget(&target, [&actions](QNSegmentedControl*) { ++actions; });
    control.setEnabled(2, false);
    // Presses in y-up terms of the control: Qt's y is flipped.
    auto press = [&control](double x) {
        // y 12 is the middle of the 24-high control, so the flip leaves it where it is and only x
        // picks the segment.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(x, 12), control.mapToGlobal(QPointF(x, 12)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        control.mouseDown(&e);
    };
    // x 70 lies in segment 2, from 65 to 97, which was disabled above.
    press(70);
    EXPECT_EQ(actions, 0) << "a disabled segment ignores the press";
    EXPECT_EQ(control.indexOfMouseDown(), -1);
    press(40);
    EXPECT_EQ(actions, 1) << "sent on the press";
    EXPECT_EQ(control.selectedSegment(), 1);
    EXPECT_EQ(control.indexOfMouseDown(), 1);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The release goes to the shared monitor, not to the control, and still ends the press; its
    // position plays no part here.
    QNCoreEventMonitor::sharedInstance()->monitorForEventsMatching(&up);
    EXPECT_EQ(control.indexOfMouseDown(), -1);
    // x 98 is in the strip past the last segment, so the selection made by the press at 40 stays.
    press(98);
    EXPECT_EQ(control.indexOfMouseDown(), -1);
    EXPECT_EQ(control.selectedSegment(), 1) << "a press outside every segment selects nothing";
}

TEST(Hyperlink, EscapedLinkText) {
    EXPECT_TRUE(QNHyperlink::hyperlinkFromString("", QUrl("https://example.org")).isEmpty());
    const QString link = QNHyperlink::hyperlinkFromString("a<b>", QUrl("https://example.org/?q=\"x\""));
    EXPECT_TRUE(link.contains("a&lt;b&gt;"));
    // The quotes of the URL must not come through as they are, since they would close a
    // double-quoted attribute early.
    EXPECT_FALSE(link.contains("\"x\""));
    EXPECT_TRUE(link.contains("underline"));
}
