// An OpenGL view's window on the screen, read from the X server: a view
// larger than the widget that holds it (a page zoomed past its scroll area)
// shows only where that widget lets it, and moving it within its holder (a
// scroll) shows its other part there. The widgets above a view are blended
// over its picture only where they show anything. Inside a scroll area,
// where the view's container is a native window of its own, a person's
// press through the X server reaches the widget stacked above the view, and
// the wheel over the view scrolls the area.

#include "BotCameraBars.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "ui/QNOpenGLWindowView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QOpenGLFunctions>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;

// Red on its top half, blue below.
class HalvesView final : public QNOpenGLWindowView {
public:
    using QNOpenGLWindowView::QNOpenGLWindowView;

protected:
    void paintGL() override {
        QOpenGLFunctions* gl = context()->functions();
        const qreal ratio = devicePixelRatioF();
        const int w = int(width() * ratio), h = int(height() * ratio);
        gl->glEnable(GL_SCISSOR_TEST);
        gl->glScissor(0, h / 2, w, h - h / 2);  // GL's y runs up: the top half
        gl->glClearColor(1, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glScissor(0, 0, w, h / 2);
        gl->glClearColor(0, 0, 1, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        gl->glDisable(GL_SCISSOR_TEST);
    }
};

QWidget* filled(QWidget* parent, const QColor& colour) {
    auto* widget = new QWidget(parent);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
    return widget;
}

bool near(const QColor& a, const QColor& b) { return nk::test::colourDistance(a, b) <= 30; }

TEST(OpenGLWindowViewScreen, AViewLargerThanItsHolderShowsOnlyInsideItAndFollowsAScroll) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AnOpenGLViewShowsOnlyWhereItsHolderLetsIt";
    QWidget window;
    window.resize(300, 300);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::green);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // The holder: 100 x 100 at (50, 50), the view 100 x 200 in it, its
    // lower half hanging out below the holder.
    QWidget* holder = filled(&window, Qt::white);
    holder->setGeometry(50, 50, 100, 100);
    auto* view = new HalvesView(holder);
    view->setGeometry(0, 0, 100, 200);
    window.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return window.isVisible() && view->hasWindow(); }, 10000));
    const QPoint origin = nk::test::person::placeOf(&window).topLeft();
    auto at = [&](int x, int y) { return xs::readScreen(QRect(origin + QPoint(x, y), QSize(1, 1))).pixelColor(0, 0); };

    // Inside the holder the view's red top half; below the holder the
    // window's own green, not the view's blue (each read once the screen
    // has settled: a busy machine shows the window's parts one by one).
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 100), Qt::red); }, 10000)) << at(100, 100).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 200), Qt::green); }, 10000)) << at(100, 200).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 240), Qt::green); }, 10000)) << at(100, 240).name().toStdString();

    // Scrolled by 100: the blue half fills the holder, and nothing shows
    // above it.
    view->move(0, -100);
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 100), Qt::blue); }, 10000)) << at(100, 100).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 55), Qt::blue); }, 10000)) << at(100, 55).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 30), Qt::green); }, 10000)) << at(100, 30).name().toStdString();

    // The holder moved (the view's place in it kept): the view goes with it.
    holder->move(150, 150);
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(200, 200), Qt::blue); }, 10000)) << at(200, 200).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(100, 100), Qt::green); }, 10000)) << at(100, 100).name().toStdString();
}

TEST(OpenGLWindowViewScreen, TheWidgetsAboveAreBlendedOnlyWhereTheyShowAnything) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AnOpenGLViewShowsOnlyWhereItsHolderLetsIt";
    QWidget window;
    window.resize(200, 200);
    auto* view = new HalvesView(&window);
    view->setGeometry(0, 0, 200, 200);
    // Above the view: a widget over all of it that paints nothing, holding
    // a green box of 30 x 10 at (20, 20).
    auto* above = new QWidget(&window);
    above->setGeometry(0, 0, 200, 200);
    QWidget* box = filled(above, Qt::green);
    box->setGeometry(20, 20, 30, 10);
    QWidget* other = filled(above, Qt::green);
    other->setGeometry(100, 120, 30, 10);
    other->hide();
    window.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return window.isVisible() && view->hasWindow(); }, 10000));
    const QPoint origin = nk::test::person::placeOf(&window).topLeft();
    auto at = [&](int x, int y) { return xs::readScreen(QRect(origin + QPoint(x, y), QSize(1, 1))).pixelColor(0, 0); };

    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(30, 25), Qt::green); }, 10000)) << at(30, 25).name().toStdString();
    // The cells of 16 the box touches, and nothing else.
    EXPECT_EQ(view->overlayInk(), QRegion(16, 16, 48, 16));
    EXPECT_TRUE(near(at(60, 25), Qt::red)) << at(60, 25).name().toStdString();
    EXPECT_TRUE(near(at(30, 150), Qt::blue)) << at(30, 150).name().toStdString();

    // The box gone and another across two rows of cells: the ink follows,
    // the old place shows the picture again.
    box->hide();
    other->show();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(110, 125), Qt::green); }, 10000)) << at(110, 125).name().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(30, 25), Qt::red); }, 10000)) << at(30, 25).name().toStdString();
    EXPECT_EQ(view->overlayInk(), QRegion(96, 112, 48, 32));
}

// Counts the presses it gets, and where.
class Catcher final : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    QPoint at;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        at = event->position().toPoint();
    }
};

TEST(OpenGLWindowViewScreen, APressOverAViewInAScrollAreaReachesTheWidgetAboveIt) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AnOpenGLViewShowsOnlyWhereItsHolderLetsIt";
    namespace person = nk::test::person;
    ASSERT_TRUE(person::available());
    QWidget window;
    window.resize(300, 300);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 0, 300, 300);
    auto* content = new QWidget;
    content->resize(600, 600);
    auto* view = new HalvesView(content);
    view->setGeometry(0, 0, 600, 600);
    // Above the view, as the annotation overlay lies above the page.
    auto* above = new Catcher(content);
    above->setGeometry(40, 40, 120, 80);
    area->setWidget(content);
    window.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return window.isVisible() && view->hasWindow(); }, 10000));
    // The container is a native window of its own here.
    bool nativeContainer = false;
    for (const QWidget* child : view->findChildren<QWidget*>()) nativeContainer |= child->internalWinId() != 0;
    ASSERT_TRUE(nativeContainer);
    const QPoint origin = nk::test::person::placeOf(&window).topLeft();
    EXPECT_TRUE(nk::test::waitFor([&] {
        return near(xs::readScreen(QRect(origin + QPoint(200, 200), QSize(1, 1))).pixelColor(0, 0), Qt::red);
    }, 10000)) << "the view's picture";

    person::click(person::pointOf(above, QPoint(30, 20)));
    EXPECT_TRUE(nk::test::waitFor([&] { return above->presses == 1; })) << "the press stayed with the view's window";
    EXPECT_EQ(above->at, QPoint(30, 20));
    // The wheel over the view, beside the widget above, scrolls the area.
    person::wheel(person::pointOf(view, QPoint(220, 220)), -2);
    EXPECT_TRUE(nk::test::waitFor([&] { return area->verticalScrollBar()->value() > 0; })) << "the wheel scrolls";
}

TEST(OpenGLWindowViewScreen, AWidgetAboveRepaintedAfterTheFirstPictureShowsItsNewPixelsAtItsPlace) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.AnOpenGLViewShowsOnlyWhereItsHolderLetsIt";
    QWidget window;
    window.resize(200, 200);
    auto* view = new HalvesView(&window);
    view->setGeometry(0, 0, 200, 200);
    // Above the view at (30, 40): a clear widget holding a green box of
    // 30 x 20 at (20, 20) in it, so at (50, 60) in the window.
    auto* above = new QWidget(&window);
    above->setGeometry(30, 40, 120, 120);
    QWidget* box = filled(above, Qt::green);
    box->setGeometry(20, 20, 30, 20);
    window.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return window.isVisible() && view->hasWindow(); }, 10000));
    const QPoint origin = nk::test::person::placeOf(&window).topLeft();
    auto at = [&](int x, int y) { return xs::readScreen(QRect(origin + QPoint(x, y), QSize(1, 1))).pixelColor(0, 0); };
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(65, 70), Qt::green); }, 10000)) << at(65, 70).name().toStdString();

    // The box repaints yellow: only it, at its offset inside the widget
    // above, which stands at its own offset over the view.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    box->setPalette(palette);
    box->update();
    EXPECT_TRUE(nk::test::waitFor([&] { return near(at(65, 70), Qt::yellow); }, 10000)) << at(65, 70).name().toStdString();
    EXPECT_TRUE(near(at(52, 62), Qt::yellow)) << at(52, 62).name().toStdString();
    EXPECT_TRUE(near(at(78, 78), Qt::yellow)) << at(78, 78).name().toStdString();
    // Nowhere else: the widget's and the view's corners show the picture.
    EXPECT_TRUE(near(at(35, 45), Qt::red)) << at(35, 45).name().toStdString();
    EXPECT_TRUE(near(at(5, 5), Qt::red)) << at(5, 5).name().toStdString();
    EXPECT_TRUE(near(at(90, 70), Qt::red)) << at(90, 70).name().toStdString();
}

TEST(OwnScreen, AnOpenGLViewShowsOnlyWhereItsHolderLetsIt) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("OpenGLWindowViewScreen.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
