// The annotation converter: values, records both ways (every field), the
// ownership of built engine records, and the hit tests of the shapes.

#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"

#include <gtest/gtest.h>

namespace {

// The cast looks at the real class of the engine record, so a converter that built the wrong class
// gives null here, whatever type number the record carries.
template <class T>
T* as(LqAnnoBase* anno) {
    return dynamic_cast<T*>(anno);
}

}  // namespace

// The engine works with whole-number points, edge rectangles and packed colours, the client with
// floating-point values. The checks pin how the difference is settled, including for input that
// has no exact counterpart.
TEST(AnnoConverterTest, ValuesConvertByTruncationAndColoursDropAlpha) {
    // Truncation goes toward zero on both sides of it: -3.7 becomes -3, where rounding down would
    // give -4.
    const tagPOINT p = VLAnnoConverter::convertFromNSPoint(QPointF(10.9, -3.7));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -3);
    // A value beyond the 32-bit range stops at its limit and a NaN becomes 0. A bare C++ cast of
    // either would be undefined behaviour.
    const tagPOINT huge = VLAnnoConverter::convertFromNSPoint(QPointF(1e12, qQNaN()));
    EXPECT_EQ(huge.x, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(huge.y, 0);

    // The engine's rectangle holds four edges and QRectF an origin with a size: 30 - 10 = 20 wide,
    // 60 - 20 = 40 high, and on the way back 10 + 20 = 30 is the right edge again.
    const QRectF r = VLAnnoConverter::convertFromRect({10, 20, 30, 60});
    EXPECT_EQ(r, QRectF(10, 20, 20, 40));
    const tagRECT back = VLAnnoConverter::convertFromNSRect(r);
    EXPECT_EQ(std::make_tuple(back.left, back.top, back.right, back.bottom), std::make_tuple(10, 20, 30, 60));

    // Red sits in the lowest byte, then green, then blue. The top byte is ignored: it is 0 here
    // and 0xFF in the next check, and both give an alpha of 1.0.
    EXPECT_EQ(VLAnnoConverter::convertFromColor(255), (VLColor{1.0, 0.0, 0.0, 1.0}));
    EXPECT_EQ(VLAnnoConverter::convertFromColor(0xFF000000u | (3u << 16) | (2u << 8) | 1u),
              (VLColor{1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0}));
    EXPECT_EQ(VLAnnoConverter::convertFromNSColor(std::nullopt), 0u);
    // 0.5 * 255 = 127.5 is cut to 127, and the alpha of 0.2 leaves no trace in the result.
    EXPECT_EQ(VLAnnoConverter::convertFromNSColor(VLColor{1.0, 0.5, 0.0, 0.2}), 255u | (127u << 8));
    // One NaN component turns the whole colour into 0, although green and blue are valid.
    EXPECT_EQ(VLAnnoConverter::convertFromNSColor(VLColor{qQNaN(), 1.0, 1.0, 1.0}), 0u);
    // The way back truncates, so a component that came out a hair under 3 would turn into 2. Small
    // byte values must still return exactly.
    const uint32_t colour = (3u << 16) | (2u << 8) | 1u;
    EXPECT_EQ(VLAnnoConverter::convertFromNSColor(VLAnnoConverter::convertFromColor(colour)), colour);
}

// Conversion needs both a known type number and an object of the matching class. When either is
// wrong the answer is null, and the record passed in stays as it was.
TEST(AnnoConverterTest, UnknownTypesAndMismatchedClassesConvertToNull) {
    EXPECT_EQ(VLAnnoConverter::convertFromAnnoBase(nullptr), nullptr);
    for (int type : {0, 127, 10, -1}) {
        // The object is a proper line each time, so only its type number can be the reason for the
        // null.
        LqAnnoLine line;
        line.type(LqAnnoType(type));
        EXPECT_EQ(VLAnnoConverter::convertFromAnnoBase(&line), nullptr) << type;
    }
    // The opposite case: the number is a known one but the class does not fit it. A converter that
    // cast by number alone would read text fields from a line object.
    LqAnnoLine lineCalledText;
    lineCalledText.type(LQ_ANNO_TEXT);
    EXPECT_EQ(VLAnnoConverter::convertFromAnnoBase(&lineCalledText), nullptr);

    // A client record whose type was never set gets no engine record, and so nothing to own
    // either.
    VLAnnoLine untyped;
    EXPECT_EQ(VLAnnoConverter::convertFromVLAnnoBase(&untyped), nullptr);
    EXPECT_EQ(untyped.annoPtr(), nullptr);
    EXPECT_FALSE(untyped.deletePtr());
}

// Each engine record goes to a client record and back into a new engine record. The common fields
// are compared in a loop, the fields of each type in the checks after it.
TEST(AnnoConverterTest, EveryFieldOfEveryTypeSurvivesTheRoundTrip) {
    // The values sit where a narrower or differently signed integer would spoil them: the id and
    // the owner need more than 32 bits, and 4294967295 would read as -1 in a signed 32-bit field.
    auto base = [](LqAnnoBase& a, LqAnnoType type) {
        a.type(type);
        a.id(-9000000000LL);
        a.docId(4294967295u);
        a.pageId(7);
        a.owner(123456789012LL);
    };
    // Three different bytes make a swapped channel show. The top byte stays 0 because the
    // conversion drops it, and the comparison would otherwise fail.
    const uint32_t colour = (9u << 16) | (8u << 8) | 7u;

    LqAnnoPointerEx pointer;
    base(pointer, LQ_ANNO_POINTER_EX);
    pointer.point({-5, 6});
    pointer.pointerType(3);
    LqAnnoFreepenEx stroke;
    base(stroke, LQ_ANNO_FREEPEN_EX);
    stroke.points({{1, 2}, {3, 4}, {-5, 6}});
    stroke.color(colour);
    stroke.lineSize(4);
    stroke.SetHighlight(1);
    stroke.StepType(2);
    LqAnnoLineEx line;
    base(line, LQ_ANNO_LINE_EX);
    line.rect({1, 2, 3, 4});
    line.color(colour);
    line.lineSize(5);
    line.lineType(6);
    LqAnnoText text;
    base(text, LQ_ANNO_TEXT);
    text.color(colour);
    text.fontsize(14);
    text.rect({10, 20, 110, 70});
    text.text("计划 A");
    LqAnnoCircle circle;
    base(circle, LQ_ANNO_CIRCLE);
    circle.rect({0, 0, 100, 50});
    circle.color(colour);
    circle.lineSize(2);
    LqAnnoCleaner cleaner;
    base(cleaner, LQ_ANNO_CLEANER);
    cleaner.removedId(77);

    // The client record only borrows the engine record. These are locals of the test, so a client
    // record that took ownership would delete an object on the stack.
    for (LqAnnoBase* engine : std::initializer_list<LqAnnoBase*>{&pointer, &stroke, &line, &text, &circle, &cleaner}) {
        SCOPED_TRACE(int(engine->type()));
        const std::shared_ptr<VLAnnoBase> client = VLAnnoConverter::convertFromAnnoBase(engine);
        ASSERT_TRUE(client);
        EXPECT_EQ(client->type(), qint64(engine->type()));
        EXPECT_EQ(client->annoPtr(), engine);
        EXPECT_FALSE(client->deletePtr());
        EXPECT_EQ(client->docID(), 4294967295u);
        // The way back uses engineCopy, which builds a separate record owned by the caller.
        // convertFromVLAnnoBase returns a pointer the record already holds, as the next test shows
        // for a built one, so a comparison through it could be of a record with itself.
        const std::unique_ptr<LqAnnoBase> copy = VLAnnoConverter::engineCopy(*client);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->type(), engine->type());
        EXPECT_EQ(copy->id(), engine->id());
        EXPECT_EQ(copy->docId(), engine->docId());
        EXPECT_EQ(copy->pageId(), engine->pageId());
        EXPECT_EQ(copy->owner(), engine->owner());
    }

    // Neither pointer is tested for null here, because the ASSERTs in the loop above have already
    // ended the test if a conversion failed. Both objects live only until compare returns, so it
    // must keep no reference to them.
    auto check = [](LqAnnoBase& engine, auto compare) {
        const auto client = VLAnnoConverter::convertFromAnnoBase(&engine);
        const auto copy = VLAnnoConverter::engineCopy(*client);
        compare(*client, *copy);
    };
    check(pointer, [](VLAnnoBase& c, LqAnnoBase& e) {
        EXPECT_EQ(static_cast<VLAnnoPointEx&>(c).point(), QPointF(-5, 6));
        EXPECT_EQ(as<LqAnnoPointerEx>(&e)->point().x, -5);
        EXPECT_EQ(as<LqAnnoPointerEx>(&e)->pointerType(), 3);
    });
    check(stroke, [&](VLAnnoBase& c, LqAnnoBase& e) {
        EXPECT_EQ(static_cast<VLAnnoFreePenEx&>(c).points(), (QVector<QPointF>{{1, 2}, {3, 4}, {-5, 6}}));
        auto* s = as<LqAnnoFreepenEx>(&e);
        // The size is asserted before the third point is read. The ASSERT leaves only this lambda,
        // so the checks of the other types still run.
        ASSERT_EQ(s->points().size(), 3u);
        EXPECT_EQ(s->points()[2].x, -5);
        EXPECT_EQ(s->color(), colour);
        EXPECT_EQ(s->lineSize(), 4);
        EXPECT_EQ(s->IsHighlight(), 1);
        EXPECT_EQ(s->StepType(), 2);
    });
    check(line, [&](VLAnnoBase& c, LqAnnoBase& e) {
        // The client keeps a line as two points, the engine as a rectangle whose left and top are
        // the start and whose right and bottom are the end.
        EXPECT_EQ(static_cast<VLAnnoLineEx&>(c).startPoint(), QPointF(1, 2));
        EXPECT_EQ(static_cast<VLAnnoLineEx&>(c).endPoint(), QPointF(3, 4));
        auto* l = as<LqAnnoLineEx>(&e);
        EXPECT_EQ(std::make_tuple(l->rect().left, l->rect().top, l->rect().right, l->rect().bottom),
                  std::make_tuple(1, 2, 3, 4));
        EXPECT_EQ(l->color(), colour);
        EXPECT_EQ(l->lineSize(), 5);
        EXPECT_EQ(l->lineType(), 6);
    });
    check(text, [&](VLAnnoBase& c, LqAnnoBase& e) {
        auto& t = static_cast<VLAnnoText&>(c);
        EXPECT_EQ(t.text(), QStringLiteral("计划 A"));
        // The text's point is the top left corner of its rectangle. Edges 10 to 110 and 20 to 70
        // give a size of 100 by 50, and the right edge must come back as 110.
        EXPECT_EQ(t.point(), QPointF(10, 20));
        EXPECT_EQ(t.rect(), QRectF(10, 20, 100, 50));
        auto* x = as<LqAnnoText>(&e);
        EXPECT_EQ(x->text(), "计划 A");
        EXPECT_EQ(x->fontsize(), 14);
        EXPECT_EQ(x->color(), colour);
        EXPECT_EQ(x->rect().right, 110);
    });
    check(circle, [&](VLAnnoBase&, LqAnnoBase& e) {
        EXPECT_EQ(as<LqAnnoCircle>(&e)->rect().bottom, 50);
        EXPECT_EQ(as<LqAnnoCircle>(&e)->lineSize(), 2);
        EXPECT_EQ(as<LqAnnoCircle>(&e)->color(), colour);
    });
    check(cleaner, [](VLAnnoBase&, LqAnnoBase& e) { EXPECT_EQ(as<LqAnnoCleaner>(&e)->removedId(), 77); });

    // The byte 0xFF cannot occur in UTF-8. The record is still converted, but its text is null
    // instead of holding replacement characters.
    LqAnnoText notUtf8;
    base(notUtf8, LQ_ANNO_TEXT);
    notUtf8.text("\xff");
    EXPECT_TRUE(static_cast<VLAnnoText&>(*VLAnnoConverter::convertFromAnnoBase(&notUtf8)).text().isNull());
}

// The first conversion stores the engine record in the client record, and later calls return that
// same pointer.
TEST(AnnoConverterTest, ARecordIsConvertedOnceAndOwnsWhatWasBuiltForIt) {
    VLAnnoLine line;
    line.setType(VLAnnoBase::kTypeLine);
    line.setLineSize(3);
    LqAnnoBase* built = VLAnnoConverter::convertFromVLAnnoBase(&line);
    ASSERT_TRUE(built);
    EXPECT_EQ(line.annoPtr(), built);
    EXPECT_TRUE(line.deletePtr());
    // A field set after the first conversion does not reach the engine record, which still has
    // size 3. Callers must therefore fill in a record before they convert it.
    line.setLineSize(9);
    EXPECT_EQ(VLAnnoConverter::convertFromVLAnnoBase(&line), built);
    EXPECT_EQ(as<LqAnnoLine>(built)->lineSize(), 3);
}

// The hit tests of the shapes, from the numbers of their definitions.
TEST(AnnoConverterTest, HitTestTable) {
    // The shapes are built once and shared by the rows below. Each type is set by hand, since a
    // record does not get one from its class.
    auto line = std::make_shared<VLAnnoLine>();
    line->setType(VLAnnoBase::kTypeLine);
    // The line is 100 long and is hit while the distances to its two ends, cut to whole numbers,
    // add up to less than 105. At (50, 17) each is 52.8, so 52 + 52 = 104 hits; at (50, 18) each
    // is 53.1, and 106 misses. Before the start, (-2, 0) gives 2 + 102 = 104 and (-3, 0) gives 3 +
    // 103 = 106.
    line->setStartPoint({0, 0});
    line->setEndPoint({100, 0});
    // A rectangle is hit near its edges only; its inside lets the point through.
    auto rect = std::make_shared<VLAnnoRect>();
    rect->setType(VLAnnoBase::kTypeRect);
    rect->setRect(QRectF(0, 0, 100, 100));
    // Here v is the sum of the squared offsets from the centre, each divided by its half axis of
    // 50. At (50, 14) that is (36 / 50)² = 0.5184, a hit, and at (50, 15) it is 0.49, a miss.
    // Outside, (60 / 50)² = 1.44 still hits and (65 / 50)² = 1.69 does not.
    auto ellipse = std::make_shared<VLAnnoCircle>();
    ellipse->setType(VLAnnoBase::kTypeCircle);
    ellipse->setRect(QRectF(0, 0, 100, 100));
    // An ellipse less than 2 high gives no hit even at a point on its top edge, so its tiny half
    // height never decides the result.
    auto flat = std::make_shared<VLAnnoCircle>();
    flat->setType(VLAnnoBase::kTypeCircle);
    flat->setRect(QRectF(0, 0, 100, 1));
    // The reach is a square, not a circle: (132, 132) is about 45 away from the pointer and hits,
    // while (133, 100) is only 33 away and misses.
    auto pointer = std::make_shared<VLAnnoPointEx>();
    pointer->setType(VLAnnoBase::kTypePointEx);
    pointer->setPoint({100, 100});
    // This kind is not hit even exactly on its own point.
    auto plainPointer = std::make_shared<VLAnnoPoint>();
    plainPointer->setType(VLAnnoBase::kTypePoint);
    plainPointer->setPoint({100, 100});
    // With a line size of 4, the step is hit at a distance of 4 and missed at 5.
    auto segment = std::make_shared<VLAnnoFreePenEx>();
    segment->setType(VLAnnoBase::kTypeFreePenEx);
    segment->setLineSize(4);
    segment->setPoints({{0, 0}, {10, 0}});
    // Hits are found on the steps between points, so a stroke of one point has nothing to hit, not
    // even at that point.
    auto onePoint = std::make_shared<VLAnnoFreePenEx>();
    onePoint->setType(VLAnnoBase::kTypeFreePenEx);
    onePoint->setPoints({{5, 5}});
    // The same points as the segment above, but this class gives no hit even in the middle of the
    // stroke.
    auto whole = std::make_shared<VLAnnoFreePen>();
    whole->setType(VLAnnoBase::kTypeFreePen);
    whole->setPoints({{0, 0}, {10, 0}});
    // The right and bottom edges, both at 30, still belong to the text; 31 is outside.
    auto text = std::make_shared<VLAnnoText>();
    text->setType(VLAnnoBase::kTypeText);
    text->setRect(QRectF(10, 10, 20, 20));

    const struct {
        const char* what;
        std::shared_ptr<VLAnnoBase> anno;
        QPointF at;
        bool hit;
    } cases[] = {
        {"line, distances 52 + 52 < 105", line, {50, 17}, true},
        {"line, 53 + 53 = 106", line, {50, 18}, false},
        {"line, just before its start", line, {-2, 0}, true},
        {"line, too far before its start", line, {-3, 0}, false},
        {"rectangle centre", rect, {50, 50}, false},
        {"rectangle top edge", rect, {50, 1}, true},
        {"ellipse centre, v = 0", ellipse, {50, 50}, false},
        {"ellipse top, v = 1.0", ellipse, {50, 0}, true},
        {"ellipse, v = 0.5184", ellipse, {50, 14}, true},
        {"ellipse, v = 0.49", ellipse, {50, 15}, false},
        {"ellipse, v = 1.44", ellipse, {50, 110}, true},
        {"ellipse, v = 1.69", ellipse, {50, 115}, false},
        {"ellipse less than 2 high", flat, {50, 0}, false},
        {"pointer square, far corner", pointer, {132, 132}, true},
        {"pointer square, beyond", pointer, {133, 100}, false},
        {"plain pointer", plainPointer, {100, 100}, false},
        {"segment, grown edge", segment, {5, 4}, true},
        {"segment, beyond", segment, {5, 5}, false},
        {"stroke of one point", onePoint, {5, 5}, false},
        {"whole freehand stroke", whole, {5, 0}, false},
        {"text corner", text, {30, 30}, true},
        {"text outside", text, {31, 30}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VLAnnoConverter::hitTestAnno(c.anno.get(), {}, &c.at), c.hit) << c.what;
        // A hit test changes nothing on the record: no engine copy is left behind.
        EXPECT_EQ(c.anno->annoPtr(), nullptr) << c.what;
        EXPECT_FALSE(c.anno->deletePtr()) << c.what;
    }
    // Coordinates at the ends of the 32-bit range: an answer, not an overflow.
    auto far = std::make_shared<VLAnnoLine>();
    // The ends are 2^32 - 1 apart on each axis, which does not fit 32 bits, and the square of that
    // does not fit a signed 64-bit integer. The corner lies far off the diagonal, so a miss is
    // also the true answer.
    far->setType(VLAnnoBase::kTypeLine);
    far->setStartPoint({-2147483648.0, -2147483648.0});
    far->setEndPoint({2147483647.0, 2147483647.0});
    auto wide = std::make_shared<VLAnnoCircle>();
    wide->setType(VLAnnoBase::kTypeCircle);
    // The half axis is 1 and the corner is about 2^32 away, so the squared ratio is as large as
    // for the line above.
    wide->setRect(QRectF(-2147483648.0, 0, 2, 2));
    const QPointF corner(2147483647.0, -2147483648.0);
    EXPECT_FALSE(VLAnnoConverter::hitTestAnno(far.get(), {}, &corner));
    EXPECT_FALSE(VLAnnoConverter::hitTestAnno(wide.get(), {}, &corner));
    // A missing record and a missing point are both answered with no hit.
    EXPECT_FALSE(VLAnnoConverter::hitTestAnno(nullptr, {}, nullptr));
    EXPECT_FALSE(VLAnnoConverter::hitTestAnno(line.get(), {}, nullptr));
}

// A hit test has to read the client record as it is now. The engine record built when the stroke
// was sent knows only the first two points.
TEST(AnnoConverterTest, AStrokeIsHitOnPointsAddedAfterItsFirstStep) {
    auto stroke = std::make_shared<VLAnnoFreePenEx>();
    stroke->setType(VLAnnoBase::kTypeFreePenEx);
    stroke->setLineSize(2);
    stroke->setPoints({{0, 0}, {10, 0}});
    ASSERT_TRUE(VLAnnoConverter::convertFromVLAnnoBase(stroke.get()));  // sent: its engine copy is frozen
    stroke->appendPoints({{200, 200}, {210, 200}});
    // The point lies between the two appended ones and far from the first step, so a test against
    // the stored engine record would miss it.
    const QPointF later(205, 200);
    EXPECT_TRUE(VLAnnoConverter::hitTestAnno(stroke.get(), {}, &later));
}
