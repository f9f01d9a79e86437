// Every dialog, alert and pop-up the client opens in a meeting, read from
// the X server's screen where it stands, as a person sees it on a desktop
// with no compositing manager: it shows its title's glyphs (the outline of
// the same text drawn alone in the same font), not a single colour, both on
// a quiet machine and while one busy process per core runs.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XScreen.h"
#include "XPerson.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/dialogs/QNMeetingDialogs.h"
#include "meeting/window/QNMeetingWindowController.h"
#include "platform/Compositor.h"
#include "ui/MyMeetingWindowController.h"
#include "ui/QNAlertWindowController.h"
#include "ui/QNMeetingAlertView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNMenu.h"
#include "ui/QNPopoverWindow.h"
#include "util/NSContorlUtility.h"

#include <QApplication>
#include <QDir>
#include <QAction>
#include <QPainter>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace xs = nk::test::xscreen;

constexpr double kAlike = 0.8;

void drainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

struct Shown {
    explicit Shown(QString name = {}) : what(std::move(name)) {}
    QString what;
    double score = 0;
    bool singleColour = true;
    // The share of pure black pixels: what a transparent pixel shows without a compositing manager.
    double blackShare = 1;
    QImage picture;
};

// Inside a frame of 2 pixels, which may be drawn dark.
double blackShare(const QImage& source) {
    if (source.width() <= 4 || source.height() <= 4) return 1;
    const QImage image = source.copy(source.rect().adjusted(2, 2, -2, -2)).convertToFormat(QImage::Format_RGB32);
    qint64 black = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) black += (line[x] & 0xffffff) == 0;
    }
    return double(black) / double(qint64(image.width()) * image.height());
}

// Waits until `window` shows `text` in `font` on screen, up to 10 s.
Shown readOnScreen(const QString& what, QWidget* window, const QString& text, const QFont& font) {
    Shown shown(what);
    if (!window) return shown;
    const xs::Window id = xs::Window(window->winId());
    nk::test::waitFor(
        [&] {
            xs::sync();
            shown.picture = xs::readWindow(id);
            shown.singleColour = xs::singleColour(shown.picture);
            shown.score = xs::findText(shown.picture, text, font).score;
            shown.blackShare = blackShare(shown.picture);
            return shown.score >= kAlike;
        },
        10000);
    return shown;
}

// A window that draws one text in one font.
class TextWindow : public QWidget {
public:
    TextWindow(QString text, QFont font) : m_text(std::move(text)), m_font(std::move(font)) {}
    QSize sizeHint() const override { return QSize(160, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(240, 240, 240));
        p.setFont(m_font);
        p.setPen(QColor(51, 51, 51));
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QFont m_font;
};

class DialogsOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.DialogsAlertsAndPopUps";
        meetingPtr = std::make_unique<nk::test::MeetingFixture>();
        ASSERT_FALSE(nk::compositorRuns()) << "the test's X server has a compositing manager";
        nk::meeting::registerMeetingDialogs();
        ASSERT_TRUE(meetingPtr->join(QStringLiteral("读屏者"), nk::test::MeetingFixture::attendeePassword()))
            << meetingPtr->failure().toStdString();
        meetingWindow = meetingPtr->windowController()->window();
        ASSERT_TRUE(nk::test::waitFor([&] { return meetingWindow->isVisible(); }));
    }

    // A dialog the registry shows as a normal window.
    Shown normal(const char* key, const QString& title) {
        QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
        registry->showWindowForKey(QString::fromLatin1(key));
        QWidget* window = registry->windowForKey(QString::fromLatin1(key));
        Shown shown = readOnScreen(QString::fromLatin1(key), window, title, NSContorlUtility::systemFont(16));
        if (window) window->close();
        drainEvents();
        return shown;
    }

    // A window shown in a modal run by `open`, which returns once the run ended.
    Shown modal(const QString& what, const std::function<QWidget*()>& window, const QString& text, const QFont& font,
                const std::function<void()>& open) {
        Shown shown(what);
        QTimer::singleShot(0, meetingWindow, [&] {
            QWidget* w = nullptr;
            nk::test::waitFor([&] { return (w = window()) && w->isVisible(); });
            shown = readOnScreen(what, w, text, font);
            if (w) w->close();
        });
        open();
        drainEvents();
        return shown;
    }

    QWidget* activeModal() { return QApplication::activeModalWidget(); }

    std::vector<Shown> openEverything() {
        std::vector<Shown> all;
        const struct {
            const char* key;
            const char* title;
        } dialogs[] = {
            // The about view has no title bar: its heading is "for Linux <version>".
            {"MyAboutWindowControllerKey", "for Linux"},          {"MyCameraWindowControllerKey", "视频设置"},
            {"MyMicphoneWindowControllerKey", "音频设置"},   {"MyCallPhoneWindowControllerKey", "呼叫我的电话"},
            {"MySetNameWindowControllerKey", "修改姓名"},    {"MyMessageWindowControllerKey", "消息通知"},
            {"MyInviteUserWindowControllerKey", "邀请"},
        };
        for (const auto& d : dialogs) all.push_back(normal(d.key, QString::fromUtf8(d.title)));
        QNMeetingDelegate* registry = QNMeetingDelegate::sharedInstance();
        const struct {
            const char* key;
            const char* title;
        } runs[] = {{"MyLeaveWindowControllerKey", "离开会议"}, {"MyShareDataWindowControllerKey", "数据共享"}};
        for (const auto& r : runs) {
            const QString key = QString::fromLatin1(r.key);
            auto* controller = qobject_cast<MyMeetingWindowController*>(registry->getWindowControllerWithKey(key));
            if (!controller) {
                all.push_back(Shown(key));
                continue;
            }
            QPointer<MyMeetingWindowController> guard(controller);
            all.push_back(modal(key, [guard] { return guard ? guard->window() : nullptr; }, QString::fromUtf8(r.title),
                                NSContorlUtility::systemFont(16), [&] { controller->doModal(meetingWindow); }));
        }
        // The alerts of a refused join, each over the window it is shown for.
        for (const char* text : {"会议密码错误，请重新输入", "会议不存在", "会议已锁定"}) {
            all.push_back(modal(QString::fromUtf8(text), [this] { return activeModal(); }, QStringLiteral("温馨提示"),
                                QNMeetingAlertView::messageFont(), [&] {
                                    auto* alert = QNAlertWindowController::alertWithMessageText(
                                        QStringLiteral("温馨提示"), QString::fromUtf8(text), QStringLiteral("确定"));
                                    alert->showModalForWindow(meetingWindow);
                                }));
        }
        // A pop-up bubble (the chat's recipient list and the notices use it).
        {
            auto* content = new TextWindow(QStringLiteral("所有人"), NSContorlUtility::systemFont(13));
            content->setMinimumSize(160, 40);
            QNPopoverWindow popover(content, false);
            popover.resize(180, 60);
            popover.move(nk::test::person::pointOf(meetingWindow, QPoint(200, 200)));
            popover.show();
            all.push_back(readOnScreen(QStringLiteral("popover"), &popover, QStringLiteral("所有人"),
                                       NSContorlUtility::systemFont(13)));
        }
        // The toolbar's "more" menu, as the client builds it.
        {
            std::unique_ptr<QNMenu> menu(meetingPtr->meetingView()->toolBarItemMenuWithTag(8));
            Shown shown(QStringLiteral("menu"));
            if (menu && !menu->actions().isEmpty()) {
                QString first;
                for (QAction* action : menu->actions())
                    if (first.isEmpty() && !action->text().trimmed().isEmpty()) first = action->text().trimmed();
                // Taken before the menu's reading is queued: the wait for
                // the window runs the event loop.
                const QPoint at = nk::test::person::pointOf(meetingWindow, QPoint(300, 300));
                QTimer::singleShot(0, meetingWindow, [&] {
                    shown = readOnScreen(QStringLiteral("menu"), menu.get(), first, menu->font());
                    menu->close();
                });
                menu->popUpMenuPositioningItem(at);
            }
            all.push_back(shown);
        }
        return all;
    }

    void expectAllShown(const std::vector<Shown>& all, const char* run) {
        const QString artifacts = QDir::current().filePath(QStringLiteral("dialogs-on-screen"));
        QDir().mkpath(artifacts);
        for (const Shown& s : all) {
            EXPECT_FALSE(s.singleColour) << run << ": " << s.what.toStdString() << " is one colour on screen";
            EXPECT_GE(s.score, kAlike) << run << ": " << s.what.toStdString() << " does not show its title";
            // The camera preview may be black until its first picture.
            if (s.what != QLatin1String("MyCameraWindowControllerKey")) {
                EXPECT_LT(s.blackShare, 0.02) << run << ": " << s.what.toStdString() << " shows black";
            }
            if ((s.score < kAlike || s.blackShare >= 0.02) && !s.picture.isNull())
                s.picture.save(artifacts + QStringLiteral("/%1-%2.png").arg(QString::fromLatin1(run), s.what.left(40)));
        }
    }

    std::unique_ptr<nk::test::MeetingFixture> meetingPtr;
    QWidget* meetingWindow = nullptr;
};

TEST_F(DialogsOnScreen, EveryDialogAlertAndPopUpShowsItsTitle) {
    expectAllShown(openEverything(), "quiet");
}

TEST_F(DialogsOnScreen, EveryDialogAlertAndPopUpShowsItsTitleWhileEveryCoreIsBusy) {
    // One busy process per core, children of this test.
    std::vector<std::unique_ptr<QProcess>> load;
    for (int i = 0; i < QThread::idealThreadCount(); ++i) {
        auto busy = std::make_unique<QProcess>();
        busy->start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        ASSERT_TRUE(busy->waitForStarted(5000));
        load.push_back(std::move(busy));
    }
    const std::vector<Shown> all = openEverything();
    for (auto& busy : load) {
        busy->kill();
        busy->waitForFinished(5000);
    }
    expectAllShown(all, "loaded");
}

// The same window with nothing drawn in it fails the check.
TEST(ScreenReading, ASingleColourWindowShowsNoTitle) {
    if (!xs::onOwnXServer()) GTEST_SKIP() << "run by OwnScreen.DialogsAlertsAndPopUps";
    QWidget blank;
    blank.setGeometry(100, 100, 300, 120);
    QPalette palette = blank.palette();
    palette.setColor(QPalette::Window, Qt::black);
    blank.setPalette(palette);
    blank.setAutoFillBackground(true);
    blank.show();
    ASSERT_TRUE(nk::test::waitFor([&] { return blank.isVisible(); }));
    TextWindow titled(QStringLiteral("视频设置"), NSContorlUtility::systemFont(16));
    titled.setGeometry(100, 300, 300, 120);
    titled.show();
    const Shown black = readOnScreen(QStringLiteral("black"), &blank, QStringLiteral("视频设置"), NSContorlUtility::systemFont(16));
    EXPECT_TRUE(black.singleColour);
    EXPECT_LT(black.score, 0.3);
    const Shown text = readOnScreen(QStringLiteral("label"), &titled, QStringLiteral("视频设置"), NSContorlUtility::systemFont(16));
    EXPECT_FALSE(text.singleColour);
    EXPECT_GE(text.score, kAlike);
    // Another text in the same font is not taken for it.
    EXPECT_LT(xs::findText(text.picture, QStringLiteral("音频设置"), NSContorlUtility::systemFont(16)).score,
              text.score);
}

// The checks above on an X server of their own, which no other test draws on.
TEST(OwnScreen, DialogsAlertsAndPopUps) {
    if (xs::onOwnXServer() || !xs::available()) GTEST_SKIP() << "needs an X server";
    const xs::OwnServerRun run = xs::runOnOwnXServer(QStringLiteral("DialogsOnScreen.*:ScreenReading.*"), false);
    EXPECT_TRUE(run.passed) << run.output.toStdString();
}

}  // namespace
