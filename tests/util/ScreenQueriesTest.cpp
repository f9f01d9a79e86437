#include "TestSupport.h"
#include "util/QNScreenAdditions.h"
#include "util/QNWindowAdditions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

QNScreenDescription screen(quint32 id, QRectF frame, QSizeF dpi = {72, 72}) {
    QNScreenDescription s;
    s.displayID = id;
    s.frame = frame;
    s.visibleFrame = frame;
    s.deviceResolution = dpi;
    s.deviceSize = frame.size();
    return s;
}

// Two screens side by side, y up from the first one's lower-left corner.
const QList<QNScreenDescription> kTwo = {screen(1, {0, 0, 1440, 900}), screen(2, {1440, 0, 1920, 1080})};

}  // namespace

TEST(ScreenQueries, PointsBelongToTheLeftAndLowerEdgesOnly) {
    const struct {
        QPointF point;
        int screen;
    } cases[] = {
        {{1440, 100}, 1}, {{1439.5, 100}, 0}, {{3360, 100}, -1}, {{0, 0}, 0},
        {{100, 900}, -1}, {{100, 899.9}, 0},  {{1500, 1000}, 1}, {{-0.1, 10}, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QNScreenAdditions::screenFromPoint(c.point, kTwo), c.screen) << c.point.x() << "," << c.point.y();
    // Where frames overlap, the earlier screen wins.
    const QList<QNScreenDescription> overlapping = {screen(1, {0, 0, 100, 100}), screen(2, {50, 0, 100, 100})};
    EXPECT_EQ(QNScreenAdditions::screenFromPoint({75, 50}, overlapping), 0);
}

TEST(ScreenQueries, RectanglesAreFoundByTheFirstOfNinePointsOnAScreen) {
    const struct {
        QRectF rect;
        int screen;
    } cases[] = {
        {{1000, 100, 800, 400}, 0},   // centre (1400, 300)
        {{1300, 950, 400, 100}, 1},   // centre (1500, 1000)
        {{1000, 850, 300, 300}, 0},   // only the lower-left corner lies on a screen
        {{-500, -500, 100, 100}, -1},
        {{0, 0, 1440, 900}, 0},       // the screen's own frame, by its centre
        {{1200, 1000, 300, 300}, 1},  // the lower-right corner (1500, 1000)
    };
    for (const auto& c : cases) EXPECT_EQ(QNScreenAdditions::screenFromRect(c.rect, kTwo), c.screen) << c.rect.x();
}

TEST(ScreenQueries, RetinaAnswersFromTheResolution) {
    const struct {
        QSizeF dpi;
        int answer;
    } cases[] = {{{144, 144}, 1}, {{143.9, 143.9}, 0}, {{72, 144}, 1}, {{72, 72}, 0}, {{0, 0}, -1}};
    for (const auto& c : cases) {
        const QNScreenDescription s = screen(1, {0, 0, 10, 10}, c.dpi);
        EXPECT_EQ(QNScreenAdditions::isRetinaDisplayOfScreen(&s), c.answer) << c.dpi.width();
        EXPECT_EQ(QNScreenAdditions::isRetinaDisplay(s), c.answer != 0);
    }
    EXPECT_EQ(QNScreenAdditions::isRetinaDisplayOfScreen(static_cast<const QNScreenDescription*>(nullptr)), -1);
    EXPECT_EQ(QNScreenAdditions::deviceResolutionOfScreen(nullptr), QSizeF(0, 0));
    EXPECT_EQ(QNScreenAdditions::deviceSizeOfScreen(nullptr), QSizeF(0, 0));
}

TEST(ScreenQueries, UnionClampAndDock) {
    EXPECT_EQ(QNScreenAdditions::unionAllScreensFrame(kTwo), QRectF(0, 0, 3360, 1080));
    EXPECT_EQ(QNScreenAdditions::unionAllScreensFrame({kTwo.first()}), QRectF(0, 0, 1440, 900));
    EXPECT_EQ(QNScreenAdditions::unionAllScreensFrame(QList<QNScreenDescription>()), QRectF(0, 0, 0, 0));

    const QNScreenDescription& first = kTwo.first();
    EXPECT_EQ(QNScreenAdditions::convertFromPoint({-20.7, 5000.2}, &first), QPointF(0, 900));
    EXPECT_EQ(QNScreenAdditions::convertFromPoint({100.9, 200.1}, &first), QPointF(100, 200));
    EXPECT_EQ(QNScreenAdditions::convertFromPoint({100.9, 200.1}, nullptr), QPointF(0, 0));

    QNScreenDescription docked = screen(1, {0, 0, 1440, 900});
    const QList<QNScreenDescription> list = {docked};
    docked.visibleFrame = QRectF(0, 0, 1440, 877);
    EXPECT_TRUE(QNScreenAdditions::hasDockBar(docked, list, 22));  // 900 > 877 + 22
    docked.visibleFrame = QRectF(0, 0, 1440, 878);
    EXPECT_FALSE(QNScreenAdditions::hasDockBar(docked, list, 22));
    docked.visibleFrame = QRectF(60, 0, 1380, 900);
    EXPECT_TRUE(QNScreenAdditions::hasDockBar(docked, list, 22));  // narrower: a side dock
    EXPECT_TRUE(QNScreenAdditions::hasMenuBar(kTwo.first(), kTwo));
    EXPECT_FALSE(QNScreenAdditions::hasMenuBar(kTwo.last(), kTwo));
}

TEST(ScreenQueries, LiveScreensAreInTheYUpSpaceOfThePrimary) {
    const QList<QNScreenDescription> live = QNScreenAdditions::screens();
    ASSERT_FALSE(live.isEmpty());
    QScreen* primary = QGuiApplication::primaryScreen();
    EXPECT_EQ(live.first().screen, primary);
    EXPECT_EQ(live.first().displayID, 1u);
    EXPECT_EQ(live.first().frame, QRectF(QPointF(0, 0), QSizeF(primary->geometry().size())));
    EXPECT_EQ(QNScreenAdditions::screenFromRect(live.first().frame), primary);
    EXPECT_EQ(live.first().deviceResolution.width(), 72.0 * primary->devicePixelRatio());

    // A Qt rectangle at the top of the primary screen lies at its top in y up.
    const QRectF top = QNScreenAdditions::rectFromQt(QRectF(primary->geometry().x() + 10, primary->geometry().y(), 100, 50));
    EXPECT_EQ(top, QRectF(10, primary->geometry().height() - 50, 100, 50));
    EXPECT_EQ(QNScreenAdditions::rectToQt(top), QRectF(primary->geometry().x() + 10, primary->geometry().y(), 100, 50));
}

TEST(WindowQueries, KeyWindowsAndPanelsWhileTheApplicationIsActive) {
    const struct {
        bool key, panel, appActive, active;
    } cases[] = {
        {true, false, false, true}, {false, false, true, false}, {false, true, true, true},
        {false, true, false, false}, {true, true, false, true},
    };
    for (const auto& c : cases) EXPECT_EQ(QNWindowAdditions::isWindowActive(c.key, c.panel, c.appActive), c.active);

    // A view outside any window: inactive, and counted as Retina.
    EXPECT_FALSE(QNWindowAdditions::isWindowActive(nullptr));
    EXPECT_TRUE(QNWindowAdditions::isRetinaDisplay(nullptr));
    QWindow hidden;
    EXPECT_FALSE(QNWindowAdditions::isWindowActive(&hidden));
    EXPECT_EQ(QNWindowAdditions::isRetinaDisplay(&hidden), QNScreenAdditions::isRetinaDisplay(hidden.screen()));
}

// The key window is the focus window: a main window whose dialog has the
// focus is inactive (Qt still calls it active, as the dialog's transient
// parent), the dialog is active.
TEST(WindowQueries, AMainWindowIsInactiveWhileItsDialogHasTheFocus) {
    // The tests share one X server, whose focus another test's window may
    // take at any time: each window asks for it again until it has it, and
    // what a window answers is read in the turn that saw it focused.
    const auto focusOn = [](QWindow& window) {
        return nk::test::waitFor(
            [&] {
                if (QGuiApplication::focusWindow() == &window) return true;
                window.requestActivate();
                return false;
            },
            30000);
    };
    QWindow main;
    main.setGeometry(40, 40, 200, 150);
    main.show();
    ASSERT_TRUE(focusOn(main));
    EXPECT_TRUE(QNWindowAdditions::isWindowActive(&main));

    QWindow dialog;
    dialog.setFlags(Qt::Dialog);
    dialog.setTransientParent(&main);
    dialog.setGeometry(60, 60, 100, 80);
    dialog.show();
    ASSERT_TRUE(focusOn(dialog));
    EXPECT_TRUE(QNWindowAdditions::isWindowActive(&dialog));
    EXPECT_FALSE(QNWindowAdditions::isWindowActive(&main));
}
