// The engine and the client hand records to each other by address, so each
// record's fields must have their widths and their order. Plain records are
// checked by type and member address; the document and annotation classes,
// whose fields are private, by reading the bytes where a field must sit
// (LP64, natural alignment, vtable pointer first).

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "LqRoutine/IRoutine.h"

namespace {

// Checks the records in two stages: static assertions stop the build when a width, a type or an
// exact offset differs, and the tests then look at live objects. For records with public fields
// the tests compare member addresses for order; for classes with private fields they store values
// through setters and read the raw bytes at the expected offset, so setter, width and place are
// checked together. Expected offsets follow from the sizes of the fields before them, so a field
// added in the middle moves every later one.
template <class A, class B>
constexpr bool same = std::is_same_v<A, B>;

// True when the members are laid out in the order given.
bool ascending(std::initializer_list<const void*> members) {
    // Null stands for no member yet, so the first address is accepted without a comparison.
    const char* previous = nullptr;
    for (const void* member : members) {
        const char* at = static_cast<const char*>(member);
        // Addresses must rise strictly, but gaps of any size pass: this checks order, not padding.
        if (previous && at <= previous) return false;
        previous = at;
    }
    return true;
}

// Both pointers must lie in the same object, or the difference means nothing.
std::ptrdiff_t offsetIn(const void* record, const void* member) {
    return static_cast<const char*>(member) - static_cast<const char*>(record);
}

// Copies the bytes out instead of casting the pointer, which keeps clear of the alignment and
// aliasing rules. T must be trivially copyable, and offset plus its size must stay inside the
// record.
template <class T>
T bytesAt(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const char*>(record) + offset, sizeof value);
    return value;
}

}  // namespace

// Codes: one byte for STATE, 32 bits for every enumeration.
static_assert(sizeof(STATE) == 1);
static_assert(sizeof(JoinResult) == 4 && sizeof(LeaveReason) == 4 && sizeof(UserUpdateFlag) == 4);
static_assert(sizeof(LQ_WEB_LAYOUT) == 4 && sizeof(AudioStreamStatus) == 4);
static_assert(sizeof(QA_STATE) == 4 && sizeof(LqAnnoType) == 4);
// The size check above would also pass for an unsigned type; this pins the sign.
static_assert(same<std::underlying_type_t<JoinResult>, int32_t>);

// Standard-layout records: exact offsets.
static_assert(std::is_standard_layout_v<ExtraInitParam>);
static_assert(offsetof(ExtraInitParam, enablePhoneSupport) == 0 && sizeof(bool) == 1);
static_assert(offsetof(ExtraInitParam, autoRecordOnServer) == 1);
// The two flags take bytes 0 and 1, and two bytes of padding bring the first 32-bit field to 4.
static_assert(offsetof(ExtraInitParam, videoMaxWidth) == 4);
static_assert(offsetof(ExtraInitParam, videoMaxHeight) == 8);
static_assert(offsetof(ExtraInitParam, videoMaxFps) == 12);
static_assert(offsetof(ExtraInitParam, videoAutoFps) == 16);
static_assert(offsetof(ExtraInitParam, fileshareMaxFileQuantity) == 20);
static_assert(offsetof(ExtraInitParam, fileshareMaxSizePerFile) == 24);
// The last field starts at 24 and takes four bytes, so there is no padding at the end.
static_assert(sizeof(ExtraInitParam) == 28);

static_assert(std::is_standard_layout_v<VideoParam> && sizeof(VideoParam) == 7 * 4);
static_assert(offsetof(VideoParam, width) == 0 && offsetof(VideoParam, height) == 4);
static_assert(offsetof(VideoParam, format) == 8 && offsetof(VideoParam, stride) == 12);
static_assert(offsetof(VideoParam, extra1) == 16 && offsetof(VideoParam, extra3) == 24);
static_assert(sizeof(tagPOINT) == 8 && sizeof(tagRECT) == 16);

// Field widths of the plain records.
static_assert(same<decltype(UserInfo::userID), int64_t> && same<decltype(UserInfo::role), int32_t>);
// Comparing types and not sizes also catches a change of sign, as from uint32_t to int32_t.
static_assert(same<decltype(UserInfo::privilege), int64_t> &&
              same<decltype(UserInfo::status), uint32_t>);
static_assert(same<decltype(UserInfo::userType), int32_t> && same<decltype(UserInfo::order), int64_t>);
static_assert(same<decltype(LiveodItem::type), int32_t> &&
              same<decltype(LiveodItem::nPlayTimes), int32_t>);
static_assert(same<decltype(LiveodItem::dwTotalTime), uint32_t> &&
              same<decltype(LiveodItem::dwCurrentTime), uint32_t>);
static_assert(same<decltype(CQaQuestion::ownerID), int64_t> &&
              same<decltype(CQaQuestion::reserved1), uint32_t>);
static_assert(same<decltype(CQaQuestion::time), uint32_t> &&
              same<decltype(CQaQuestion::published), int8_t>);
static_assert(same<decltype(CQaQuestion::assignedToPanelist), int8_t> &&
              same<decltype(CQaQuestion::reserved2), int64_t>);
static_assert(same<decltype(CQaQuestion::reserved4), uint8_t>);
static_assert(same<decltype(CQaAnswer::ownerID), int64_t> && same<decltype(CQaAnswer::time), uint32_t>);
static_assert(same<decltype(CVoteGroup::isForce), int8_t> && same<decltype(CVoteGroup::ownerID), int64_t>);
// The element type counts too, since the other side walks the vector by the size of its elements.
static_assert(same<decltype(CVoteGroup::questions), std::vector<CVoteQuestion>>);
static_assert(same<decltype(CVoteQuestion::score), uint32_t> &&
              same<decltype(CVoteQuestion::options), std::vector<CVoteAnwser>>);
static_assert(same<decltype(CVoteAnwser::isCorrectItem), int8_t> &&
              same<decltype(CVoteAnwser::totalSumOfUsers), uint32_t>);
static_assert(same<decltype(CVoteAnwser::users), std::vector<int64_t>>);

// Checks order alone, because most of these records contain strings, whose size depends on the
// standard library, and fixed offsets would tie the test to one of them. Together with the field
// types above, this catches two fields of the same type being swapped.
TEST(RecordLayout, PlainRecordsKeepTheirFieldOrder) {
    UserInfo u;
    EXPECT_TRUE(ascending({&u.userID, &u.userName, &u.role, &u.privilege, &u.status, &u.userType,
                           &u.userData, &u.order}));
    LiveodItem l;
    EXPECT_TRUE(ascending({&l.type, &l.strID, &l.strName, &l.nPlayTimes, &l.dwTotalTime,
                           &l.dwCurrentTime}));
    CQaQuestion q;
    EXPECT_TRUE(ascending({&q.id, &q.content, &q.ownerName, &q.ownerID, &q.reserved1, &q.time,
                           &q.published, &q.assignedToPanelist, &q.reserved2, &q.reserved3,
                           &q.answers, &q.reserved4}));
    CQaAnswer a;
    EXPECT_TRUE(ascending({&a.id, &a.content, &a.ownerName, &a.ownerID, &a.time}));
    CVoteGroup g;
    EXPECT_TRUE(ascending({&g.isForce, &g.isPublished, &g.isResultPublished, &g.hasTerminated,
                           &g.ownerID, &g.ID, &g.theme, &g.questions, &g.users}));
    CVoteQuestion vq;
    EXPECT_TRUE(ascending({&vq.score, &vq.totalSumOfUsers, &vq.ID, &vq.content, &vq.essayAnswer,
                           &vq.type, &vq.options, &vq.users}));
    CVoteAnwser va;
    EXPECT_TRUE(ascending({&va.isCorrectItem, &va.isSelected, &va.totalSumOfUsers, &va.ID,
                           &va.content, &va.users}));
    CVoteResultItem r;
    EXPECT_TRUE(ascending({&r.questionID, &r.optionID, &r.essayAnswer}));
    IDCInfo idc;
    EXPECT_TRUE(ascending({&idc.strID, &idc.strName}));
}

#if defined(__LP64__)

// Built for LP64 only, as the offsets count on an 8-byte vtable pointer. The common part runs: id
// at 8, type at 16, docId at 20, pageId at 24, four bytes of padding, owner at 32. What each class
// adds starts at 40.
TEST(RecordLayout, AnnotationFieldsSitWhereTheEngineReadsThem) {
    LqAnnoFreepenEx pen;
    // All eight bytes differ, so a shifted or shortened field cannot pass by chance.
    pen.id(0x1122334455667788);
    pen.type(LQ_ANNO_FREEPEN_EX);
    pen.docId(7);
    pen.pageId(9);
    pen.owner(-5);
    pen.color(0x030201);
    pen.lineSize(4);
    pen.SetHighlight(1);
    pen.StepType(LqAnnoFreepenEx::STEP_LAST);
    EXPECT_EQ(bytesAt<int64_t>(&pen, 8), 0x1122334455667788);
    EXPECT_EQ(bytesAt<int32_t>(&pen, 16), LQ_ANNO_FREEPEN_EX);
    EXPECT_EQ(bytesAt<uint32_t>(&pen, 20), 7u);
    EXPECT_EQ(bytesAt<uint32_t>(&pen, 24), 9u);
    EXPECT_EQ(bytesAt<int64_t>(&pen, 32), -5);
    EXPECT_EQ(offsetIn(&pen, &pen.points()), 40);
    // The points vector takes 24 bytes from 40, which puts the colour at 64; the three one-byte
    // fields then follow without gaps.
    EXPECT_EQ(bytesAt<uint32_t>(&pen, 64), 0x030201u);
    EXPECT_EQ(bytesAt<uint8_t>(&pen, 68), 4);
    EXPECT_EQ(bytesAt<int8_t>(&pen, 69), 1);
    EXPECT_EQ(bytesAt<uint8_t>(&pen, 70), LqAnnoFreepenEx::STEP_LAST);

    LqAnnoLineEx line;
    line.rect({1, 2, 3, 4});
    line.color(0xAABBCC);
    line.lineSize(6);
    line.lineType(2);
    EXPECT_EQ(offsetIn(&line, &line.rect()), 40);
    // The rectangle starts at 40 and its fourth 32-bit field is at 40 + 12 = 52, so the colour
    // comes at 56.
    EXPECT_EQ(bytesAt<int32_t>(&line, 52), 4);  // bottom
    EXPECT_EQ(bytesAt<uint32_t>(&line, 56), 0xAABBCCu);
    EXPECT_EQ(bytesAt<uint8_t>(&line, 60), 6);
    EXPECT_EQ(bytesAt<uint8_t>(&line, 61), 2);

    // The text carries colour and font size before its rectangle.
    LqAnnoText text;
    text.color(0x10);
    text.fontsize(18);
    EXPECT_EQ(bytesAt<uint32_t>(&text, 40), 0x10u);
    EXPECT_EQ(bytesAt<uint8_t>(&text, 44), 18);
    // The font size is one byte at 44; three bytes of padding bring the rectangle to 48, and its
    // 16 bytes end where the text starts.
    EXPECT_EQ(offsetIn(&text, &text.rect()), 48);
    EXPECT_EQ(offsetIn(&text, &text.text()), 64);

    LqAnnoPointerEx pointer;
    pointer.pointerType(3);
    EXPECT_EQ(offsetIn(&pointer, &pointer.point()), 40);
    EXPECT_EQ(bytesAt<uint8_t>(&pointer, 48), 3);

    LqAnnoRect rect;
    rect.color(0x20);
    LqAnnoCircle circle;
    circle.lineSize(9);
    LqAnnoCleaner cleaner;
    // This bit lies above the low 32, so a setter or field of 32 bits would lose it.
    cleaner.removedId(1LL << 40);
    EXPECT_EQ(offsetIn(&rect, &rect.rect()), 40);
    EXPECT_EQ(bytesAt<uint32_t>(&rect, 56), 0x20u);
    EXPECT_EQ(offsetIn(&circle, &circle.rect()), 40);
    EXPECT_EQ(bytesAt<uint8_t>(&circle, 60), 9);
    EXPECT_EQ(bytesAt<int64_t>(&cleaner, 40), 1LL << 40);

    EXPECT_EQ(sizeof(LqAnnoBase), 40u);
    // The 40 bytes of the base and an 8-byte point.
    EXPECT_EQ(sizeof(LqAnnoPointer), 48u);
    EXPECT_EQ(sizeof(LqAnnoCleaner), 48u);
    EXPECT_EQ(sizeof(LqAnnoLine), 64u);
}

// String sizes are taken from sizeof, so the expected offsets move with the standard library in
// use. The other gaps are fixed numbers that include the alignment padding.
TEST(RecordLayout, DocumentAndPageFieldsSitWhereTheEngineReadsThem) {
    LqDocument doc;
    doc.id(0xDEADBEEF);
    doc.type(LQ_DOC_WHITEBOARD);
    doc.owner(42);
    doc.saved(1);
    doc.currentPageIndex(-3);
    EXPECT_EQ(offsetIn(&doc, &doc.pages()), 8);
    // The vector of pages takes 24 bytes after the vtable pointer: 8 + 24 = 32.
    EXPECT_EQ(bytesAt<uint32_t>(&doc, 32), 0xDEADBEEFu);
    EXPECT_EQ(bytesAt<int32_t>(&doc, 36), LQ_DOC_WHITEBOARD);
    EXPECT_EQ(offsetIn(&doc, &doc.name()), 40);
    const std::size_t afterName = 40 + sizeof(std::string);
    EXPECT_EQ(bytesAt<int64_t>(&doc, afterName), 42);
    EXPECT_EQ(bytesAt<int8_t>(&doc, afterName + 8), 1);
    // Three bytes of padding follow the one-byte saved flag. With 32-byte strings the owner is at
    // 72, the flag at 80 and the page index at 84.
    EXPECT_EQ(bytesAt<int32_t>(&doc, afterName + 12), -3);

    LqPage page;
    page.id(77);
    page.bitCount(-8);
    page.width(-2);
    page.height(300);
    page.aniStep(5);
    const std::size_t s = sizeof(std::string);
    EXPECT_EQ(bytesAt<uint32_t>(&page, 8), 77u);
    EXPECT_EQ(offsetIn(&page, &page.name()), 16);
    EXPECT_EQ(bytesAt<int8_t>(&page, 16 + s), -8);
    // One byte of padding after bitCount puts the 16-bit width on an even offset. Negative values
    // show that these fields keep their sign.
    EXPECT_EQ(bytesAt<int16_t>(&page, 18 + s), -2);
    EXPECT_EQ(bytesAt<int16_t>(&page, 20 + s), 300);
    // Start of the run of five strings. With 32-byte strings the height ends at 54, and alignment
    // moves the first string to 56.
    const std::size_t blobs = 24 + s;
    EXPECT_EQ(offsetIn(&page, &page.thumbData()), static_cast<std::ptrdiff_t>(blobs));
    EXPECT_EQ(offsetIn(&page, &page.fullText()), static_cast<std::ptrdiff_t>(blobs + s));
    EXPECT_EQ(offsetIn(&page, &page.titleText()), static_cast<std::ptrdiff_t>(blobs + 2 * s));
    EXPECT_EQ(offsetIn(&page, &page.link()), static_cast<std::ptrdiff_t>(blobs + 3 * s));
    EXPECT_EQ(offsetIn(&page, &page.animationConfig()), static_cast<std::ptrdiff_t>(blobs + 4 * s));
    EXPECT_EQ(bytesAt<int32_t>(&page, blobs + 5 * s), 5);
    // The 32-bit step is followed by four bytes of padding, hence the 8. With 32-byte strings, the
    // step is at 216 and the data at 224.
    EXPECT_EQ(offsetIn(&page, &page.data()), static_cast<std::ptrdiff_t>(blobs + 5 * s + 8));
    // getAnnos already returns a pointer, so no address is taken. With 32-byte strings the data
    // ends at 256 and the list must start at 264.
    EXPECT_EQ(offsetIn(&page, page.getAnnos()), static_cast<std::ptrdiff_t>(blobs + 6 * s + 16));
}

#endif
