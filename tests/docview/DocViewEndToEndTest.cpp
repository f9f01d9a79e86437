// The document view on screen, end to end: a netkorvel-meetingd on
// loopback, a bot that opens a PNG of four coloured quadrants and draws a
// red line on it, and my client (the engine library, the bridge and the
// document manager) showing the page in a MyDocumentView in a plain window,
// drawn by the page player with OpenGL (Mesa) under Xvfb. The window's
// pixels are Qt's grab of it.

#include "BotProcess.h"
#include "FakeMeetingCenter.h"
#include "Journal.h"
#include "RecordingBroadcastDelegate.h"
#include "RelayProcess.h"
#include "TestSupport.h"

#include "FirstState.h"
#include "bridge/EngineLibrary.h"
#include "bridge/QNMeetingManager.h"
#include "bridge/VLExtraInitParam.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "docview/VLOpenGLDocView.h"
#include "document/DocumentRecords.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "pageplayer/SwfPlayerManager.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Quadrants of the page, none of them red: the line is.
const QColor kTopLeft(0, 128, 0), kTopRight(0, 0, 255), kBottomLeft(255, 200, 0), kBottomRight(128, 0, 128);

QString writeQuadrants(const QString& folder) {
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 400, 300, kTopLeft);
    p.fillRect(400, 0, 400, 300, kTopRight);
    p.fillRect(0, 300, 400, 300, kBottomLeft);
    p.fillRect(400, 300, 400, 300, kBottomRight);
    p.end();
    const QString path = folder + QStringLiteral("/quadrants.png");
    return image.save(path, "png") ? path : QString();
}

bool near(QColor a, QColor b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(QColor c) { return c.name().toStdString(); }

class DocViewEndToEnd : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        EngineLibrary::install(EngineLibrary::linked());
        docs = VLDocManager::shareDocumentManager();
        DocumentManagerCalls::install(docs);
        DocumentRecordCalls::install(&records);
        ASSERT_TRUE(relay.started()) << relay.log().toStdString();
        QNMeetingManager* manager = QNMeetingManager::sharedInstance();
        VLExtraInitParam param;
        manager->connectExtraInitParam(&param);
        manager->setBroadcastDelegate(&broadcast);
        manager->connectBroadcastWithLaunchCode(relay.launchCode(QStringLiteral("观众")));
        ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching("connectResult(0)").isEmpty(); }, 15000))
            << lines(journal);
        manager->join();
        ASSERT_TRUE(nk::test::waitFor([&] { return !journal.matching("joinResult(0, ").isEmpty(); }, 15000))
            << lines(journal);
        center.myID = journal.matching("joinResult(0, ").first().section(", ", 1, 1).toLongLong();
    }
    void TearDown() override {
        delete window;
        QNMeetingManager::sharedInstance()->invalidate();
    }

    nk::test::RelayProcess relay;
    Journal journal;
    RecordingBroadcastDelegate broadcast{&journal};
    FakeMeetingCenter center;
    DocumentRecords records;
    VLDocManager* docs = nullptr;
    QWidget* window = nullptr;
};

}  // namespace

TEST_F(DocViewEndToEnd, ABotsAnnotatedPageShowsAtFitPageZoom) {
    QTemporaryDir folder;
    const QString quadrants = writeQuadrants(folder.path());
    ASSERT_FALSE(quadrants.isEmpty());

    window = new QWidget;
    window->setWindowTitle(QStringLiteral("docview end to end"));
    window->resize(800, 600);
    auto* view = new MyDocumentView(QRectF(0, 0, 800, 600), window);
    window->show();
    ASSERT_TRUE(nk::test::waitFor([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    ASSERT_EQ(docs->documentView(), view);

    // Drawing needs the host or presenter role: the bot's code carries host standing.
    const QString hostCode = relay.launchCode(QStringLiteral("讲师"), nk::test::RelayProcess::Standing::Host);
    nk::test::BotProcess bot({"--launch-code", hostCode, "--claim-host",
                              "--open-document", quadrants, "--annotate", "line", "--leave-after", "30"});
    const qint64 botId = bot.joinedUserId();
    ASSERT_NE(botId, 0) << bot.errors().toStdString();
    std::shared_ptr<VLDocDocument> theirs;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            for (const auto& doc : docs->documents())
                if (doc->ownerID() == botId && !doc->pages().isEmpty() && !doc->pages().front()->annos().isEmpty())
                    theirs = doc;
            return theirs != nullptr;
        },
        15000))
        << bot.lines().join('\n').toStdString();
    // I turn to it myself (not shown to the others).
    ASSERT_TRUE(docs->DocGotoPage(quint64(theirs->docID()), 0, false));
    ASSERT_TRUE(nk::test::waitFor([&] { return view->page() && view->page()->docID() == quint64(theirs->docID()); }));
    const auto shown = view->page();
    ASSERT_EQ(shown->pageWidth(), 800);
    ASSERT_EQ(shown->pageHeight(), 600);
    ASSERT_EQ(shown->annos().size(), 1);
    const auto line = std::dynamic_pointer_cast<VLAnnoLine>(shown->annos().front());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->startPoint(), QPointF(10, 20));
    EXPECT_EQ(line->endPoint(), QPointF(300, 200));

    // The OpenGL page view draws on Mesa's software renderer.
    VLOpenGLDocView* gl = view->pageDrawingView()->docOpenGLView()->docOpenGLView();
    ASSERT_TRUE(nk::test::waitFor([&] { return gl->isValid(); }));
    gl->makeCurrent();
    const QString renderer = QString::fromLatin1(
        reinterpret_cast<const char*>(gl->context()->functions()->glGetString(GL_RENDERER)));
    gl->doneCurrent();
    EXPECT_TRUE(renderer.contains(QLatin1String("llvmpipe"))) << renderer.toStdString();

    // Fit page: 800 x 600 fits 800 x 600 as (800 + 35) x (600 + 35) does.
    const double scale = double(float(600.0 / 635.0));
    EXPECT_DOUBLE_EQ(view->pageDrawingView()->scale(), scale);
    MyPageDrawingView* pageView = view->pageDrawingView();
    auto at = [&](QPointF pagePoint) {
        const double s = pageView->scale();
        return pageView->mapTo(window, QPointF(pagePoint.x() * s, pagePoint.y() * s).toPoint());
    };
    QImage grabbed;
    const struct {
        QPointF point;
        QColor colour;
        const char* what;
    } expected[] = {
        {{200, 150}, kTopLeft, "top left"},
        {{600, 150}, kTopRight, "top right"},
        {{200, 450}, kBottomLeft, "bottom left"},
        {{600, 450}, kBottomRight, "bottom right"},
        {{155, 110}, QColor(255, 0, 0), "the line's midpoint"},
        {{400, 0}, QColor(208, 208, 208), "the border on the page's top edge"},
    };
    // Qt's own composition of the window (the page image under the overlay),
    // whatever other windows on the X server cover it. Look until the page shows.
    const bool shownAll = nk::test::waitFor(
        [&] {
            grabbed = window->grab().toImage();
            for (const auto& e : expected)
                if (!near(grabbed.pixelColor(at(e.point)), e.colour)) return false;
            return true;
        },
        10000);
    grabbed.save(QStringLiteral(NK_BUILD_DIR "/docview-end-to-end.png"));
    for (const auto& e : expected)
        EXPECT_TRUE(near(grabbed.pixelColor(at(e.point)), e.colour))
            << e.what << ": " << describe(grabbed.pixelColor(at(e.point))) << " for " << describe(e.colour);
    EXPECT_TRUE(shownAll) << "see " NK_BUILD_DIR "/docview-end-to-end.png";
    EXPECT_EQ(grabbed.pixelColor(5, 5), QColor(220, 220, 220)) << "the view's background around the page";

    // Half size and full size: the zoom selector's choice and its notification.
    for (const char* mode : {"2", "4"}) {
        nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), QString::fromLatin1(mode));
        nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
        EXPECT_DOUBLE_EQ(pageView->scale(), mode == std::string("2") ? 0.5 : 1.0);
        const bool zoomed = nk::test::waitFor(
            [&] {
                grabbed = window->grab().toImage();
                for (int i = 0; i < 5; ++i)
                    if (!near(grabbed.pixelColor(at(expected[i].point)), expected[i].colour)) return false;
                return true;
            },
            10000);
        EXPECT_TRUE(zoomed) << "mode " << mode;
        grabbed.save(QStringLiteral(NK_BUILD_DIR "/docview-end-to-end-mode-%1.png").arg(QLatin1String(mode)));
    }
    bot.terminate();
}
