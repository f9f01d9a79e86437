// The multi-view area entering and leaving full screen in a real meeting,
// read from the X server's screen under a window manager (openbox on an X
// server of the test's own), with the presses on the title bar's full-screen
// button made through the X server: a presenter bot's page at 50 %, shared
// desktop, or film. In the window and in full screen, everything beside the
// picture shows the background of the view that holds it (the document
// view's grey, the pane's grey around a desktop or a film), and every native
// window of the client that the X server shows lies inside a shown view
// that holds one: none stays behind where its view was, none stands for a
// view that is hidden.

#include "MeetingFixture.h"
#include "TestMediaFile.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "XPerson.h"
#include "XScreen.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/VLDocPage.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiMediaPanes.h"
#include "meeting/video/QNShowLodView.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/MyBaseView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/QNBaseButton.h"
#include "ui/QNDismissAlertView.h"
#include "ui/QNOpenGLWindowView.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace xs = nk::test::xscreen;
namespace person = nk::test::person;

namespace {

enum class Shown { Page, Desktop, Film };

const char* nameOf(Shown shown) {
    switch (shown) {
    case Shown::Page: return "page";
    case Shown::Desktop: return "desktop";
    case Shown::Film: return "film";
    }
    return "";
}

// The part of `widget` that its ancestors let show, on the root window.
QRect visibleOnScreen(const QWidget* widget) {
    QRect visible = person::placeOf(widget, person::Still::WindowOnly);
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
        visible &= person::placeOf(w, person::Still::WindowOnly);
    return visible;
}

QString text(const QRect& r) { return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

// Each native window the X server shows inside the client's window lies
// inside a shown OpenGL view's visible part.
QString strayNativeWindows(QWidget* top) {
    QList<QRect> holders;
    for (const QNOpenGLWindowView* view : top->findChildren<QNOpenGLWindowView*>())
        if (view->isVisible()) holders << visibleOnScreen(view);
    QString problems;
    for (const xs::Window native : xs::viewableDescendants(xs::Window(top->winId()))) {
        const QRect placed = xs::rootRect(native);
        const bool held = std::any_of(holders.begin(), holders.end(), [&](const QRect& h) { return h.contains(placed); });
        if (!held) problems += QStringLiteral("a native window at %1 outside every shown view that holds one; ").arg(text(placed));
    }
    return problems;
}

bool background(QRgb c) {
    return std::abs(qRed(c) - 220) <= 3 && std::abs(qGreen(c) - 220) <= 3 && std::abs(qBlue(c) - 220) <= 3;
}

// Beside the picture, within its holder, what the screen shows is the grey
// (220, 220, 220) of the holder's background; a scroll bar in view is left
// out.
QString besideThePicture(const QRect& holder, const QRect& picture, const QList<QRect>& leftOut, const QString& png) {
    const QImage screen = xs::readScreen(holder).convertToFormat(QImage::Format_RGB32);
    if (screen.isNull()) return QStringLiteral("no screen image");
    // Two pixels of slack round the picture for its edge's blending.
    const QRect skip = picture.adjusted(-2, -2, 2, 2);
    int differ = 0, counted = 0;
    QRect where;
    QString first;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QPoint at = holder.topLeft() + QPoint(x, y);
            if (skip.contains(at) || std::any_of(leftOut.begin(), leftOut.end(), [&](const QRect& r) { return r.contains(at); }))
                continue;
            ++counted;
            if (!background(screen.pixel(x, y))) {
                if (differ++ < 4)
                    first += QStringLiteral(" %1,%2 #%3").arg(at.x()).arg(at.y()).arg(screen.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'));
                where |= QRect(at, QSize(1, 1));
            }
        }
    if (counted == 0) return QStringLiteral("nothing beside the picture %1 in %2").arg(text(picture), text(holder));
    if (differ * 1000 <= counted) return {};
    screen.save(png);
    return QStringLiteral("%1 of %2 pixels beside the picture %3 are not the background, within %4, such as%5 (see %6); ")
        .arg(differ)
        .arg(counted)
        .arg(text(picture), text(where), first, png);
}

struct Look {
    QRect holder;
    QRect picture;
    QList<QRect> leftOut;
};

// No toast over the area: they close by themselves.
bool noToast(QWidget* top) {
    for (const QNDismissAlertView* toast : top->findChildren<QNDismissAlertView*>())
        if (toast->isVisible()) return false;
    return true;
}

void enterAndLeaveFullScreen(Shown shown) {
    QTemporaryDir dir;
    ASSERT_TRUE(nk::test::writeTestMedia(dir.filePath("影片.mkv"), 90));
    nk::test::MeetingFixture meeting;
    ASSERT_TRUE(meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword()))
        << meeting.failure().toStdString();
    QNMeetingMultiMediaView* multi = meeting.meetingView()->multiMediaView();
    ASSERT_NE(multi, nullptr);
    QStringList arguments;
    switch (shown) {
    case Shown::Page: arguments = {QStringLiteral("--open-document"), QStringLiteral("报告.pdf")}; break;
    case Shown::Desktop: arguments = {QStringLiteral("--share-desktop")}; break;
    case Shown::Film: arguments = {QStringLiteral("--share-media"), dir.filePath("影片.mkv")}; break;
    }
    arguments << QStringLiteral("--leave-after") << QStringLiteral("150");
    nk::test::BotProcess& presenter = meeting.addBot(QStringLiteral("主讲"), arguments, nk::test::MeetingFixture::Standing::Presenter);
    ASSERT_NE(presenter.joinedUserId(), 0) << presenter.errors().toStdString();

    MyDocumentView* document = multi->documentMedia()->documentView();
    QNMultiMediaASStream* desktop = multi->asstreamMedia();
    QNMultimediaLodShare* film = multi->lodshareMedia();
    switch (shown) {
    case Shown::Page:
        ASSERT_TRUE(nk::test::waitFor([&] { return document->page() && document->page()->docID() != quint64(-100); }, 20000))
            << "the bot's page never showed";
        // The zoom list's 50 %, as the zoom selector stores and announces it.
        nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QStringLiteral("2"));
        nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
        ASSERT_DOUBLE_EQ(document->pageDrawingView()->scale(), 0.5);
        break;
    case Shown::Desktop:
        ASSERT_TRUE(nk::test::waitFor([&] { return !desktop->isHidden() && desktop->movieASImageView() &&
                                                   !desktop->movieASImageView()->image().isNull(); }, 20000))
            << "no shared desktop showed";
        break;
    case Shown::Film:
        ASSERT_TRUE(nk::test::waitFor([&] { return !film->isHidden() && film->lodOpenGLView() && film->lastFrame(); }, 20000))
            << "no film showed";
        break;
    }

    // Where the picture is and what holds it, on the root window.
    auto look = [&]() -> Look {
        Look l;
        switch (shown) {
        case Shown::Page: {
            l.holder = visibleOnScreen(document);
            const MyPageDrawingView* page = document->pageDrawingView();
            l.picture = person::placeOf(page, person::Still::WindowOnly);
            for (const QScrollBar* bar : document->findChildren<QScrollBar*>())
                if (bar->isVisible()) l.leftOut << person::placeOf(bar, person::Still::WindowOnly);
            break;
        }
        case Shown::Desktop: {
            l.holder = visibleOnScreen(desktop);
            const QNMultiMediaImageView* image = desktop->movieASImageView();
            // The fitted rectangle is centred, the same measured from either edge.
            const QRectF fitted = image ? image->imageRect() : QRectF();
            l.picture = image ? QRect(person::pointOf(image, fitted.topLeft().toPoint(), person::Still::WindowOnly), fitted.size().toSize()) : QRect();
            break;
        }
        case Shown::Film: {
            l.holder = visibleOnScreen(film);
            const QWidget* video = film->lodOpenGLView();
            l.picture = video ? person::placeOf(video, person::Still::WindowOnly) : QRect();
            break;
        }
        }
        // The pane's edge row and column blend with the bars beside it, and
        // the window's shadow strips lie over its edges.
        l.holder.adjust(1, 1, -1, -1);
        QNMeetingWindowView2* window = meeting.meetingView();
        for (const QWidget* strip : {static_cast<QWidget*>(window->topShadowView()), static_cast<QWidget*>(window->leftShadowView()),
                                     static_cast<QWidget*>(window->rightShadowView())})
            if (strip && strip->isVisible()) l.leftOut << person::placeOf(strip, person::Still::WindowOnly).adjusted(-1, -1, 1, 1);
        return l;
    };
    QWidget* top = meeting.windowController()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    ASSERT_TRUE(nk::test::waitFor([&] { return noToast(top); }, 20000)) << "a toast stayed over the area";

    auto check = [&](const char* when) -> QString {
        drainEvents();
        const Look l = look();
        if (l.picture.isEmpty()) return QStringLiteral("no picture");
        const QString png = QDir::current().filePath(QStringLiteral("full_screen_%1_%2.png").arg(QLatin1String(nameOf(shown)), QLatin1String(when)));
        return strayNativeWindows(top) + besideThePicture(l.holder, l.picture, l.leftOut, png);
    };
    // Each state's window saved as the screen shows it.
    auto settled = [&](const char* when) {
        QString problems;
        nk::test::waitFor([&] { return (problems = check(when)).isEmpty(); }, 10000);
        xs::readScreen(person::placeOf(top, person::Still::WindowOnly))
            .save(QDir::current().filePath(QStringLiteral("full_screen_%1_%2_seen.png").arg(QLatin1String(nameOf(shown)), QLatin1String(when))));
        return problems;
    };
    QNBaseButton* button = multi->doctitleView()->fullScreenButton();
    ASSERT_TRUE(button && button->isVisible());
    const QSize screen = QGuiApplication::primaryScreen()->size();

    EXPECT_EQ(settled("window").toStdString(), "") << "in the window";

    person::pressOn(button);
    ASSERT_TRUE(nk::test::waitFor([&] { return top->isFullScreen() && multi->width() == screen.width(); }, 15000))
        << "the press on the full-screen button left the window at " << top->width() << " x " << top->height();
    if (shown == Shown::Page) {
        EXPECT_DOUBLE_EQ(document->pageDrawingView()->scale(), 0.5);
    }
    EXPECT_EQ(settled("full_screen").toStdString(), "") << "in full screen";

    person::pressOn(button);
    ASSERT_TRUE(nk::test::waitFor([&] { return !top->isFullScreen() && multi->width() < screen.width(); }, 15000))
        << "the second press left the window in full screen";
    EXPECT_EQ(settled("window_again").toStdString(), "") << "back in the window";
}

}  // namespace

// Each on an X server of its own under openbox: see OwnScreen below.
TEST(FullScreenOnScreen, AHalfSizePage) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.FullScreenLeavesNoStrayWindow";
    enterAndLeaveFullScreen(Shown::Page);
}

TEST(FullScreenOnScreen, ASharedDesktop) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.FullScreenLeavesNoStrayWindow";
    enterAndLeaveFullScreen(Shown::Desktop);
}

TEST(FullScreenOnScreen, AFilm) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.FullScreenLeavesNoStrayWindow";
    enterAndLeaveFullScreen(Shown::Film);
}

TEST(OwnScreen, FullScreenLeavesNoStrayWindow) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    for (const char* filter : {"FullScreenOnScreen.AHalfSizePage", "FullScreenOnScreen.ASharedDesktop", "FullScreenOnScreen.AFilm"}) {
        SCOPED_TRACE(filter);
        const xs::OwnServerRun run = xs::runOnOwnXServer(QString::fromLatin1(filter), true);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
    }
}
