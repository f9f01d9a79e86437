#include "TestSupport.h"
#include "UiTestSupport.h"
#include "ui/HoverButton.h"
#include "ui/MyTextView.h"
#include "ui/QNBottomBar.h"
#include "ui/QNMenuItemView.h"
#include "ui/QNTabItemView.h"
#include "ui/QNTabView.h"
#include "ui/QNZoomingScrollView.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <gtest/gtest.h>

TEST(ZoomingScrollView, FactorScalesTheVisibleDocument) {
    QNZoomingScrollView view(QRectF(0, 0, 400, 300));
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
    EXPECT_EQ(view.visibleDocumentSize(), QSizeF(200, 150));
    view.setFactor(0.5);
    EXPECT_EQ(view.visibleDocumentSize(), QSizeF(800, 600));

    EXPECT_EQ(QNZoomingScrollView::factors().at(0), 0.1f);
    view.bind("other");
    EXPECT_EQ(view.factorPopUpButton(), nullptr);
    view.bind("factor");
    QComboBox* popUp = view.factorPopUpButton();
    ASSERT_NE(popUp, nullptr);
    view.bind("factor");
    EXPECT_EQ(view.factorPopUpButton(), popUp) << "made once";
    EXPECT_EQ(popUp->count(), 10);
    EXPECT_EQ(popUp->currentText(), "50%");
    popUp->setCurrentIndex(int(QNZoomingScrollView::labels().indexOf("200%")));
    EXPECT_EQ(view.factor(), 2.0);
    view.setFactor(4.0);
    EXPECT_EQ(popUp->currentText(), "400%");
    view.unbind("factor");
    view.setFactor(1.0);
    EXPECT_EQ(popUp->currentText(), "400%");
    delete popUp;
}

TEST(TabViews, LinesPanelAndBottomBars) {
    QNTabView plain;
    plain.resize(100, 50);
    EXPECT_EQ(plain.lineSegments().size(), 3);
    EXPECT_EQ(plain.lineSegments().first(), QLineF(0.5, 50.5, 0.5, 0.5));
    QNTabView framed(QRectF(0, 0, 100, 50));
    EXPECT_TRUE(framed.lineSegments().isEmpty());

    QNTabItemView lone(QRectF(0, 0, 100, 40));
    EXPECT_FALSE(lone.isWindowActive());
    EXPECT_EQ(lone.panelRect(), QRectF(0.5, 1, 99, 38));

    QWidget content;
    auto* first = new QNBottomBar(QRectF(0, 0, 100, 24), -5, &content);
    EXPECT_EQ(first->thickness(), 24);
    QPointer<QNBottomBar> firstAlive(first);
    nk::test::waitFor([]() { return false; }, 50);
    auto* second = new QNBottomBar(QRectF(0, 0, 100, 24), 0, &content);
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
    item.setFrameSize(QSizeF(150, 30));
    EXPECT_EQ(content->geometry(), QRect(0, 0, 150, 30));
    QPointer<QWidget> old(content);
    item.setContentView(nullptr);
    ASSERT_NE(item.contentView(), nullptr);
    EXPECT_EQ(item.contentView()->size(), QSize(150, 30));
    EXPECT_EQ(old->parentWidget(), nullptr);
    delete old.data();

    HoverButton button;
    QPixmap a(8, 8), b(8, 8);
    a.fill(Qt::red);
    b.fill(Qt::blue);
    button.setIcon(QIcon(a));
    button.setAlternateImage(QIcon(b));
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
