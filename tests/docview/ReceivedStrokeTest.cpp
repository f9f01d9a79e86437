// Another participant's pen stroke lands where it was drawn on the page,
// whatever arrives around it: the page's size with its data after the stroke
// (at the first join and at a rejoin, whose redraw waits), and a zoom chosen
// right after the document changed, before the selector's reset of the
// change has run. The document manager drives the real document view.

#include "DocViewFakes.h"
#include "TestSupport.h"

#include "docview/MyAnnoDrawingView.h"
#include "docview/MyDocumentView.h"
#include "docview/MyPageDrawingView.h"
#include "document/MultiTitleCalls.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "platform/NotificationCenter.h"
#include "FirstState.h"
#include "platform/UserDefaults.h"
#include "util/QNScaleUtility.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace nk::test;

constexpr qint64 kOther = 77;
const QVector<QPointF> kStroke{{100, 100}, {200, 150}, {300, 200}, {400, 250}};

std::shared_ptr<VLDocDocument> document(qint64 id, qint64 width, qint64 height) {
    auto doc = std::make_shared<VLDocDocument>();
    doc->setDocID(id);
    doc->setOwnerID(kOther);
    doc->setDocName(QStringLiteral("报告.pdf"));
    const auto first = page(quint64(id), 0, width, height);
    doc->pages().append(first);
    doc->pagesMap().insert(QStringLiteral("0"), first);
    return doc;
}

void saveMode(const QString& value) {
    nk::UserDefaults::standard().setString(QStringLiteral("save.doc.pageScale.value"), value);
}

// The selector's part of a zoom reset, as the meeting's title manager does it.
struct Selector final : MultiTitleCalls {
    Selector() { install(this); }
    ~Selector() override { install(nullptr); }
    void docSelectorCellResetScaleToPageOfDocStep() override {
        saveMode(QStringLiteral("10"));
        nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
    }
};

class ReceivedStroke : public nk::test::FirstStateTest {
protected:
    RecordingPlayer player;
    MyUser me{5};
    Selector selector;
    QWidget host;
    MyDocumentView* view = nullptr;
    VLDocManager* docs = VLDocManager::shareDocumentManager();

    void SetUp() override {
        saveMode(QStringLiteral("10"));
        view = new MyDocumentView(QRectF(0, 0, 800, 600), &host);
        ASSERT_EQ(docs->documentView(), view);
    }

    void receiveStroke(quint64 docID, qint64 id) {
        docs->OnDocReceiveAnno(docID, 0, penStep(id, VLAnnoFreePenEx::kStepBegin, {kStroke[0]}, kOther));
        for (int i = 1; i < kStroke.size(); ++i)
            docs->OnDocReceiveAnno(docID, 0, penStep(id, VLAnnoFreePenEx::kStepAdd, {kStroke[i]}, kOther));
        docs->OnDocReceiveAnno(docID, 0, penStep(id, VLAnnoFreePenEx::kStepEnd, {}, kOther));
    }

    // The stroke's ink in the overlay's cache at each of its points, mapped
    // with the page's scale (the cache's rows run down like the page's).
    ::testing::AssertionResult inkAlongTheStroke(double expectedScale) const {
        MyAnnoDrawingView* overlay = view->annoDrawingView();
        if (!overlay) return ::testing::AssertionFailure() << "no overlay";
        if (std::abs(overlay->scale() - expectedScale) > 1e-9)
            return ::testing::AssertionFailure() << "overlay scale " << overlay->scale() << ", the page's " << expectedScale;
        const QImage& cache = overlay->cacheImage();
        if (cache.size() != overlay->frame().size().toSize())
            return ::testing::AssertionFailure() << "cache " << cache.width() << "x" << cache.height() << ", overlay "
                                                 << overlay->frame().width() << "x" << overlay->frame().height();
        for (const QPointF& p : kStroke) {
            const QPoint at(qRound(p.x() * expectedScale), qRound(p.y() * expectedScale));
            bool inked = false;
            for (int dx = -2; dx <= 2 && !inked; ++dx)
                for (int dy = -2; dy <= 2 && !inked; ++dy)
                    inked = cache.valid(at + QPoint(dx, dy)) && cache.pixelColor(at + QPoint(dx, dy)).alpha() > 0;
            if (!inked)
                return ::testing::AssertionFailure() << "no ink at page point " << p.x() << "," << p.y();
        }
        return ::testing::AssertionSuccess();
    }

    static double fitScale(double w, double h) {
        return double(QNScaleUtility::ScaleOfScaleWidth(w + 35, h + 35, 800, 600));
    }
};

// The page's size comes with its data: until then the page is known with
// another size (the engine's generated one, or none).
struct StrokeCase {
    const char* what;
    bool rejoin;
    bool strokeFirst;
    qint64 sizeAtOpen;
};

class StrokeBeforeTheSize : public ReceivedStroke, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeBeforeTheSize, AStrokeReceivedBeforeItsPagesSizeLandsWhereItWasDrawn) {
    const StrokeCase& c = GetParam();
    SCOPED_TRACE(c.what);
    const qint64 docID = 41;
    docs->OnDocJoinConfirm(1);
    if (c.rejoin) docs->OnDocJoinConfirm(1);
    docs->OnDocOpened(document(docID, c.sizeAtOpen, c.sizeAtOpen * 3 / 4));
    docs->OnDocGotoPage(quint64(docID), 0, 0);
    ASSERT_TRUE(view->page());
    const auto ready = page(quint64(docID), 0, 800, 600);
    if (c.strokeFirst) receiveStroke(quint64(docID), docID * 10);
    docs->OnDocPageReady(quint64(docID), ready);
    if (!c.strokeFirst) receiveStroke(quint64(docID), docID * 10);
    // A rejoin redraws the page once things have settled.
    waitFor([&] { return bool(inkAlongTheStroke(fitScale(800, 600))); }, 8000);
    EXPECT_TRUE(inkAlongTheStroke(fitScale(800, 600)));
    EXPECT_EQ(view->pageDrawingView()->frame().size(),
              QSizeF(std::floor(800 * fitScale(800, 600)), std::floor(600 * fitScale(800, 600))));
}

INSTANTIATE_TEST_SUITE_P(JoinsAndOrders, StrokeBeforeTheSize,
                         ::testing::Values(StrokeCase{"first join, stroke before the data", false, true, 0},
                                           StrokeCase{"first join, stroke after the data", false, false, 0},
                                           StrokeCase{"first join, another size before the data", false, true, 1024},
                                           StrokeCase{"rejoin, stroke before the data", true, true, 0},
                                           StrokeCase{"rejoin, stroke after the data", true, false, 1024}));

TEST_F(ReceivedStroke, AZoomChosenRightAfterTheDocumentChangedHoldsAndTheStrokeFollowsIt) {
    docs->OnDocJoinConfirm(1);
    docs->OnDocOpened(document(7, 800, 600));
    docs->OnDocPageReady(7, page(7, 0, 800, 600));
    docs->OnDocGotoPage(7, 0, 0);
    receiveStroke(7, 70);
    ASSERT_TRUE(inkAlongTheStroke(fitScale(800, 600)));
    // 100 % chosen before the change's own reset of the selector has run.
    saveMode(QStringLiteral("4"));
    nk::NotificationCenter::defaultCenter().post(QStringLiteral("docPageScaleCell:didScaleToPage:ofDoc:step:Update"));
    ASSERT_TRUE(inkAlongTheStroke(1.0));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(nk::UserDefaults::standard().stringForKey(QStringLiteral("save.doc.pageScale.value")), QStringLiteral("4"));
    EXPECT_TRUE(inkAlongTheStroke(1.0));
    // Left alone, the next document's change resets the zoom to fit the page.
    docs->OnDocOpened(document(8, 800, 600));
    docs->OnDocGotoPage(8, 0, 0);
    receiveStroke(8, 80);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(inkAlongTheStroke(fitScale(800, 600)));
}

}  // namespace
