// The page record: blob caching, the merge of a fresh conversion, the insert
// rules of streamed annotations and the hit test over the page.

#include "document/QNDocCacheData.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocPage.h"
#include "document/VLHitAnnoDelegate.h"
#include "records/MeetingCenterQueries.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Feeds one page record directly, with no engine behind it, and reads back what it kept.
// Annotations go in by the received or the owner insert call in the order they would arrive, and
// the checks compare the ordered list, the map keyed by id and the separate owner list. Comparing
// id lists covers order as well as content, and order matters because the hit test searches the
// same list. The remaining tests cover cached page files and the merge of a second page into the
// first.
constexpr qint64 kMe = 7;

class Center final : public MeetingCenterQueries {
public:
    // The registration is by raw pointer, so the destructor withdraws it; otherwise code that runs
    // after the test could reach a destroyed object.
    Center() { install(this); }
    ~Center() override { install(nullptr); }
    qint64 myUserID() const override { return kMe; }
    std::shared_ptr<QNUserSession> getUserSessionByID(qint64) const override { return nullptr; }
    bool isMyUserRoleOrganizer() const override { return false; }
    bool isMyUserRoleLecturer() const override { return false; }
};

template <class T>
std::shared_ptr<T> anno(qint64 type, qint64 id, qint64 owner, bool bySelf = false) {
    auto a = std::make_shared<T>();
    a->setType(type);
    a->setAnnoID(id);
    a->setOwnerID(owner);
    a->setAddBySelf(bySelf);
    return a;
}

// The default owner 2 differs from kMe, so these steps follow the path for other people's strokes.
std::shared_ptr<VLAnnoFreePenEx> step(qint64 id, quint8 stepType, QVector<QPointF> points, qint64 owner = 2) {
    auto s = anno<VLAnnoFreePenEx>(VLAnnoBase::kTypeFreePenEx, id, owner);
    s->setStepType(stepType);
    s->setPoints(std::move(points));
    return s;
}

QList<qint64> ids(const VLDocPage::AnnotationList& list) {
    QList<qint64> out;
    for (const auto& a : list) out << a->annoID();
    return out;
}

class DocPageTest : public ::testing::Test {
protected:
    // Declared before the page, so it is installed when the page is built and still there when the
    // page is destroyed.
    Center center;
    VLDocPage page;
};

}  // namespace

TEST_F(DocPageTest, ANewPageCarriesTheUnsetMarkerAndCachingKeepsOnlyPathAndLength) {
    // This is -100 wrapped into an unsigned 64-bit number: 2^64 - 100. Zero could not mark an
    // unset id, because page numbers start at 0.
    EXPECT_EQ(page.docID(), 18446744073709551516u);
    EXPECT_EQ(page.pageID(), 18446744073709551516u);
    EXPECT_TRUE(page.annos().isEmpty() && page.ownerAnnosMap().isEmpty());

    page.setDocID(12);
    page.setPageID(3);
    // The explicit length keeps the zero byte and the '!' after it; without it the array would end
    // at the zero, with 3 bytes.
    const QByteArray movie("FWS\x00!", 5);
    EXPECT_TRUE(page.cachePageData(movie));
    // Empty data still counts as cached: it gets a path and a length of 0, so a zero length does
    // not mean that caching failed.
    EXPECT_TRUE(page.cacheThumbData(QByteArray()));
    EXPECT_EQ(page.pageDataFileLength(), 5u);
    EXPECT_TRUE(page.pageData().isNull());
    EXPECT_EQ(QNDocCacheData::cacheDataWithContentsOfFile(page.pageDataFilePath()), movie);
    EXPECT_FALSE(page.thumbDataFilePath().isEmpty());
    EXPECT_EQ(page.thumbDataFileLength(), 0u);
}

TEST_F(DocPageTest, PointersKeepOnePerTypeAndMineStayInMyOwnCollections) {
    page.insertReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 0, 2));  // no id: ignored
    EXPECT_TRUE(page.annos().isEmpty());
    page.insertReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 10, 2));
    page.insertReceiveAnnotation(anno<VLAnnoPointEx>(VLAnnoBase::kTypePointEx, 11, 2));
    // The type alone decides, not the owner: 12 pushes out 10 from the list and the map, while 11
    // has another type and stays. The newcomer goes to the end, which gives 11, 12.
    page.insertReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 12, 3));  // B's replaces A's
    EXPECT_EQ(ids(page.annos()), (QList<qint64>{11, 12}));
    EXPECT_FALSE(page.annosMap().contains("10"));

    page.insertReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 13, kMe));
    // Owner 0 with the added-by-self flag counts as mine, just like owner 7 without it. Neither
    // record enters the shared list, so neither displaces pointer 12.
    page.insertReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 14, 0, true));
    EXPECT_EQ(ids(page.annos()), (QList<qint64>{11, 12}));
    page.insertOwnerReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 13, kMe));
    // The owner list also holds one pointer per type, so 14 replaces 13.
    page.insertOwnerReceiveAnnotation(anno<VLAnnoPoint>(VLAnnoBase::kTypePoint, 14, kMe));
    EXPECT_EQ(ids(page.ownerAnnos()), QList<qint64>{14});
    EXPECT_EQ(page.annotationWithType(VLAnnoBase::kTypePointEx)->annoID(), 11);
}

TEST_F(DocPageTest, StepsOfAStrokeMergeIntoOneRecordDrawnLast) {
    page.insertReceiveAnnotation(step(20, VLAnnoFreePenEx::kStepBegin, {{0, 0}}));
    page.insertReceiveAnnotation(anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 21, 2));
    page.insertReceiveAnnotation(step(20, VLAnnoFreePenEx::kStepAdd, {{1, 1}, {2, 2}}));
    // A step without points is accepted and leaves the stroke as it was, so the total is 1 + 2 + 0
    // + 1 = 4 points.
    page.insertReceiveAnnotation(step(20, VLAnnoFreePenEx::kStepAdd, {}));
    page.insertReceiveAnnotation(step(20, VLAnnoFreePenEx::kStepEnd, {{3, 3}}));
    page.insertReceiveAnnotation(step(99, VLAnnoFreePenEx::kStepAdd, {{9, 9}}));  // no stroke: dropped

    EXPECT_EQ(ids(page.annos()), (QList<qint64>{21, 20}));
    EXPECT_EQ(page.annosMap().size(), 2);
    auto stroke = std::dynamic_pointer_cast<VLAnnoFreePenEx>(page.annosMap().value("20"));
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->points(), (QVector<QPointF>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(stroke->stepType(), VLAnnoFreePenEx::kStepEnd);
}

TEST_F(DocPageTest, MyLocalRecordIsNotReplacedByTheEnginesCopy) {
    auto local = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 30, kMe, true);
    page.insertReceiveAnnotation(local);
    page.insertReceiveAnnotation(anno<VLAnnoRect>(VLAnnoBase::kTypeRect, 31, 2));
    // Same id and owner but no added-by-self flag: the stored object survives and keeps its place
    // before 31. The check compares pointers, so an equal copy would not pass.
    page.insertReceiveAnnotation(anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 30, kMe));  // the engine's copy
    EXPECT_EQ(page.annosMap().value("30"), local);
    EXPECT_EQ(ids(page.annos()), (QList<qint64>{30, 31}));
    // With the flag set, the same id does replace the stored object and moves to the end, turning
    // 30, 31 into 31, 30.
    auto redrawn = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 30, kMe, true);
    page.insertReceiveAnnotation(redrawn);
    EXPECT_EQ(page.annosMap().value("30"), redrawn);
    EXPECT_EQ(ids(page.annos()), (QList<qint64>{31, 30}));

    page.insertOwnerReceiveAnnotation(local);
    // Id 0 removes every annotation from the list and the map, but leaves the owner list alone.
    page.deleteRemoveAnnotation(0);
    EXPECT_TRUE(page.annos().isEmpty() && page.annosMap().isEmpty());
    EXPECT_EQ(ids(page.ownerAnnos()), QList<qint64>{30});
}

TEST_F(DocPageTest, AMergeReplacesInPlaceAddsAtTheEndAndRemovesNothing) {
    auto a = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 1, 2);
    auto b = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 2, 2);
    auto c = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 3, 2);
    page.insertReceiveAnnotation(a);
    page.insertReceiveAnnotation(b);
    page.insertReceiveAnnotation(c);
    page.insertOwnerReceiveAnnotation(a);
    page.setCurrentAniStep(4);
    page.setPageName("old");

    VLDocPage fresh;
    fresh.setPageID(5);
    auto b2 = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 2, 2);
    auto d = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 4, 2);
    fresh.insertReceiveAnnotation(b2);
    fresh.insertReceiveAnnotation(d);
    // Matching goes by id: 1, 2, 3 merged with 2, 4 gives 1, 2, 3, 4, with the new object in the
    // second place. Page id and name are taken over, even an empty name, while the animation step
    // and the owner list stay.
    page.resetInfoByPage(fresh);

    EXPECT_EQ(ids(page.annos()), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(page.annos()[1], b2);
    EXPECT_EQ(page.annosMap().value("2"), b2);
    EXPECT_EQ(page.pageID(), 5u);
    EXPECT_TRUE(page.pageName().isEmpty());
    EXPECT_EQ(page.currentAniStep(), 4u);
    EXPECT_EQ(ids(page.ownerAnnos()), QList<qint64>{1});
}

TEST_F(DocPageTest, TheHitTestAnswersTheTopmostAndLetsTheDelegateDecideFirst) {
    auto low = anno<VLAnnoRect>(VLAnnoBase::kTypeRect, 1, 2);
    low->setRect(QRectF(0, 0, 100, 100));
    auto high = anno<VLAnnoLine>(VLAnnoBase::kTypeLine, 2, 2);
    high->setStartPoint({0, 0});
    high->setEndPoint({100, 0});
    // Lies on the top edge of the rectangle and on the line, so only the list order can decide
    // between them.
    const QPointF onBoth(50, 0);
    EXPECT_EQ(page.hitAnnoByPoint({}, &onBoth), nullptr);
    page.insertReceiveAnnotation(low);
    page.insertReceiveAnnotation(high);
    EXPECT_EQ(page.hitAnnoByPoint({}, &onBoth), high);

    struct Delegate final : VLHitAnnoDelegate {
        QList<qint64> asked;
        // The return value says whether the delegate has decided; only then does hit count. On
        // false the page falls back to its own geometry test.
        bool hitTestAnno(const std::shared_ptr<VLAnnoBase>& a, QPointF, QPointF, bool& hit) override {
            asked << a->annoID();
            if (a->annoID() != 2) return false;
            hit = false;  // decided: not hit, and the page asks no further about it
            return true;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    page.setHitDelegate(delegate);
    EXPECT_EQ(page.hitAnnoByPoint({}, &onBoth), low);
    // The search runs from the last annotation to the first: 2 is ruled out by the delegate, then
    // 1 is left to the page, which finds the rectangle.
    EXPECT_EQ(delegate->asked, (QList<qint64>{2, 1}));
}
