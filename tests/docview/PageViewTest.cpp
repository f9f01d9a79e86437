// The page view and the OpenGL page container on a recording page player
// (no OpenGL drawing needed): what each page draw opens, steps and rebuilds,
// the blank page, and the container's doubled hosting.

#include "DocViewFakes.h"
#include "PageBytes.h"

#include "docview/DocViewImages.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "docview/QNDocDrawView.h"
#include "document/QNDocCacheData.h"
#include "PagePlayer.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace nk::test;

// The player is declared first, so it is installed before the view is built and goes after it. The
// host owns the view as its parent, hence no delete for the reference.
class PageView : public ::testing::Test {
protected:
    RecordingPlayer player;
    QWidget host;
    MyPageDrawingView& view = *new MyPageDrawingView(QRectF(0, 0, 400, 300), &host);

    // Drops what building the view recorded, so a test can compare the whole list from its first
    // draw on.
    void SetUp() override { player.calls.clear(); }
};

TEST_F(PageView, AStepOtherThanZeroFollowsTheOpenUnanimated) {
    const QByteArray data = pngPage();
    // The cache outlives a test, so the tests keep to document ids of their own: 3 and 9 are
    // written to, 5 has to stay without data.
    QNDocCacheData::shareDocumentCache()->writePageData(data, 3, 0);
    // drawPage has a bool form too, the reset; the int32_t spells out that this is the step form.
    view.drawPage(page(3, 0), int32_t(3));
    // The middle 0 is the size of the animation config, as none was cached for this page; the last
    // 0 of GotoAnimation asks for no animation.
    EXPECT_EQ(player.calls, QStringList({QStringLiteral("OpenFile(%1, 0, 0)").arg(data.size()), "GotoAnimation(3, 0)"}));
    player.calls.clear();
    view.drawPage(page(3, 0), int32_t(0));
    EXPECT_TRUE(player.matching("GotoAnimation").isEmpty());
    EXPECT_EQ(view.currentPageDataLen(), quint64(data.size()));
}

TEST_F(PageView, APageWithNothingCachedOpensTheBlankPageResource) {
    const auto blank = nk::docview::documentResource(QStringLiteral("emptyPageData"));
    ASSERT_TRUE(blank && !blank->isEmpty()) << "drawn by assets/";
    view.drawPage(page(5, 1), int32_t(0));
    EXPECT_EQ(player.calls, QStringList({QStringLiteral("OpenFile(%1, 0, 1)").arg(blank->size())}));
    EXPECT_EQ(player.lastData, *blank);
    EXPECT_EQ(view.currentDocID(), 5u) << "the ids are the page's";
}

TEST_F(PageView, AMemoryWarningClosesThePageAndShowsTheBlankOne) {
    view.drawPage(page(5, 1), int32_t(0));
    view.setMemoryWarning(true);
    // The list was not cleared after the first draw, so the count also shows that opening the
    // first page closed nothing.
    EXPECT_EQ(player.matching("CloseFile").size(), 1);
    EXPECT_EQ(view.currentDocID(), MyPageDrawingView::kNoID);
    EXPECT_EQ(view.currentPageID(), MyPageDrawingView::kNoID);
    ASSERT_TRUE(view.docPage());
    EXPECT_EQ(view.docPage()->pageWidth(), 1024);
    EXPECT_EQ(view.docPage()->pageHeight(), 768);
    view.setMemoryWarning(false);
    EXPECT_EQ(view.currentDocID(), MyPageDrawingView::kNoID) << "the page comes back with the next draw only";
}

// The single draw swaps the page object but leaves the current ids at page 0. The next draw
// compares ids, takes page 0 for the page already shown and keeps the tools as they are. The tool
// of record 11, keyed by its id as text, tells the two paths apart: it survives a plain draw and
// is lost in a rebuild, since page 0 has no such record.
TEST_F(PageView, ASingleDrawOnAnotherPageKeepsTheIdsSoTheOldPageIsTheSamePage) {
    const auto first = page(7, 0);
    view.drawPage(first, int32_t(0));
    const auto other = page(7, 1);
    view.drawAnno(rectAnno(11, QRectF(10, 20, 100, 50)), other);
    EXPECT_TRUE(view.isDrawingSingleAnno());
    EXPECT_EQ(view.docPage(), other);
    EXPECT_EQ(view.currentPageID(), 0u);
    // The same page again: drawn over the cache, no rebuild (which would
    // forget the tool of the record that is not on this page).
    view.drawPage(first, int32_t(0));
    EXPECT_TRUE(view.drawingView()->toolsMap().contains("11"));
    view.drawPage(first, true);
    EXPECT_FALSE(view.drawingView()->toolsMap().contains("11")) << "a reset rebuilds";
}

// Needs a player that really keeps a step, so the recording one is swapped out before the document
// view is built.
TEST_F(PageView, AStepShownStaysWhenThePageIsDrawnAgainAfterARemoval) {
    nk::swfview::PagePlayer real;
    SwfPlayerManager::resetSharedInstanceForTesting(&real);
    QNDocCacheData* cache = QNDocCacheData::shareDocumentCache();
    cache->writePageData(pngPage(), 9, 0);
    // The three areas together cover the page of 80 x 60: two of 40 x 30 above, one of 80 x 30
    // below.
    cache->writeAniConfig(stepsConfig({QRect(0, 0, 40, 30), QRect(40, 0, 40, 30), QRect(0, 30, 80, 30)}), 9, 0);
    MyDocumentView document(QRectF(0, 0, 800, 600), &host);
    const auto shown = page(9, 0, 80, 60);
    document.drawPage(shown, true);
    document.goToAnimationStep(2);
    // Stops here if the step was not reached, as the check after the redraw would then prove
    // nothing.
    ASSERT_EQ(real.currentStep(), 2);
    // An annotation removed: the manager draws the page again with a reset.
    document.drawPage(shown, true);
    EXPECT_EQ(real.currentStep(), 2);
    // Puts the fixture's player back before the local one goes out of scope, so the manager does
    // not keep a pointer to it.
    SwfPlayerManager::resetSharedInstanceForTesting(&player);
}

TEST(DocDrawView, HostsItsPageViewAtTwiceItsSize) {
    RecordingPlayer player;
    QWidget host;  // never shown: showing the container makes no window
    QNDocDrawView& container = *new QNDocDrawView(QRectF(0, 0, 400, 300), &host);
    VLOpenGLDocView* hosted = container.docOpenGLView();
    ASSERT_TRUE(hosted);
    EXPECT_EQ(container.scaleSubviews(), 2.0);
    EXPECT_EQ(hosted->frame(), QRectF(0, 0, 800, 600));
    EXPECT_EQ(hosted->fFrame(), QRectF(0, 0, 800, 600));
    // Only the last viewport counts; earlier ones may have been set while the container was being
    // built.
    EXPECT_EQ(player.matching("SetViewPort").last(), "SetViewPort(0, 0, 800, 600)");
    EXPECT_EQ(container.fFrame(), QRectF(0, 0, 400, 300));
    EXPECT_TRUE(hosted->isHidden());
    // Qt redraws the whole surface: no frame line.
    EXPECT_FALSE(hosted->drawsFrameLine(hosted->fFrame()));
    container.setHidden(false);
    // isHidden() tells the widget's own flag, not whether it is on screen, so this works under a
    // host that is never shown.
    EXPECT_FALSE(hosted->isHidden());
    container.setHidden(true);
    EXPECT_TRUE(hosted->isHidden());
}

TEST(DocDrawView, TheAnimationTimerRunsOnceHoweverOftenItIsStarted) {
    RecordingPlayer player;
    QNDocDrawView container(QRectF(0, 0, 400, 300));
    VLOpenGLDocView* hosted = container.docOpenGLView();
    // Ties the view to the manager: the timer and open callbacks below are those the player would
    // send to this object.
    ASSERT_EQ(SwfPlayerManager::shareSwfPlayerManager()->swfPlayerDel(), hosted);
    hosted->OnSetTimer();
    hosted->OnSetTimer();
    // Counted by object name among the children, so a second timer would be found even if timer()
    // returned only the newest.
    EXPECT_EQ(hosted->findChildren<QTimer*>(QStringLiteral("VLOpenGLDocView.timer")).size(), 1);
    ASSERT_TRUE(hosted->timer());
    EXPECT_TRUE(hosted->timer()->isActive());
    EXPECT_EQ(hosted->timer()->interval(), VLOpenGLDocView::kTimerIntervalMs);
    hosted->OnKillTimer();
    // A second kill without a timer must do nothing.
    hosted->OnKillTimer();
    EXPECT_FALSE(hosted->timer());
    // No page has the id -1, so a callback that never ran would show.
    int opened = -1;
    container.setDocOpenFinishCallBack([&](int32_t id) { opened = id; });
    hosted->OnOpenComplete(4);
    EXPECT_EQ(opened, 4);
}

}  // namespace
