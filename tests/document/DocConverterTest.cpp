// Engine documents and pages to client records: which pages are taken, ids
// and types, strings, blobs into the cache and the page's annotations.

#include "document/QNDocCacheData.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocConverter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"

#include <LqRoutine/LqDocument.h>

#include <gtest/gtest.h>

namespace {

LqPage* pageWithId(uint32_t id) {
    auto* page = new LqPage;
    page->id(id);
    return page;
}

// The ids come in the order of the record's list, so comparing them checks the order of the pages
// as well as which were taken.
QList<quint64> pageIds(const VLDocDocument& doc) {
    QList<quint64> ids;
    for (const auto& page : doc.pages()) ids << page->pageID();
    return ids;
}

}  // namespace

TEST(DocConverterTest, PagesAreTakenByIdFromZeroToTheCountLessOne) {
    // The converter asks for each id from 0 to the count less one. Ids 1, 2, 3 make a count of 3,
    // so 0, 1 and 2 are asked for: 0 is missing and skipped, and 3 is never reached. Ids 2, 0, 1
    // come out sorted for the same reason.
    const struct {
        std::vector<uint32_t> ids;
        QList<quint64> taken;
    } cases[] = {
        {{0, 1, 2}, {0, 1, 2}},
        {{2, 0, 1}, {0, 1, 2}},
        {{1, 2, 3}, {1, 2}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        LqDocument doc;
        doc.id(9);
        for (uint32_t id : c.ids) doc.addPage(pageWithId(id));
        const auto record = VLDocConverter::convertFromLqDoc(&doc);
        ASSERT_TRUE(record);
        EXPECT_EQ(pageIds(*record), c.taken);
        // The map holds the same pages under their ids written in decimal, and the size check
        // rules out extra entries.
        for (quint64 id : c.taken) EXPECT_EQ(record->pagesMap().value(QString::number(id))->pageID(), id);
        EXPECT_EQ(record->pagesMap().size(), c.taken.size());
    }
    EXPECT_EQ(VLDocConverter::convertFromLqDoc(nullptr), nullptr);
    EXPECT_EQ(VLDocConverter::convertFromPage(nullptr, 1), nullptr);
}

TEST(DocConverterTest, IdsTypesAndNamesOfADocument) {
    LqDocument doc;
    doc.id(4294967295u);
    doc.currentPageIndex(-1);
    doc.owner(42);
    doc.type(32);
    // The name has a zero byte within its length, and the converted name ends there.
    doc.name(std::string("计划.pdf\0tail", 14));
    auto record = VLDocConverter::convertFromLqDoc(&doc);
    // The largest unsigned 32-bit id stays positive in the client's wider field, while the page
    // index keeps its sign.
    EXPECT_EQ(record->docID(), 4294967295);
    EXPECT_EQ(record->currentPageIndex(), -1);
    EXPECT_EQ(record->ownerID(), 42);
    EXPECT_EQ(record->docType(), 32);
    EXPECT_EQ(record->docName(), QStringLiteral("计划.pdf"));

    // A document name that is not UTF-8 becomes null. Other strings go through convertFromString,
    // which reads such bytes as Latin-1 instead.
    doc.name("\xff\xfe");
    EXPECT_TRUE(VLDocConverter::convertFromLqDoc(&doc)->docName().isNull());

    // Only listed numbers pass through. 11 lies between two valid ones and still becomes 0, so a
    // range check would not do.
    const std::pair<int32_t, qint64> types[] = {{1, 1}, {10, 10}, {16, 16}, {32, 32}, {11, 0}, {0, 0}, {-1, 0}};
    for (const auto& [engine, client] : types) EXPECT_EQ(VLDocConverter::covertFromLqType(engine), client) << engine;

    // QString compares null and empty as equal, so the null check below is needed to tell them
    // apart.
    EXPECT_EQ(VLDocConverter::convertFromString(""), QLatin1String(""));
    EXPECT_FALSE(VLDocConverter::convertFromString("").isNull());
    EXPECT_EQ(VLDocConverter::convertFromString("\xff"), QString(QChar(0xFF)));
    EXPECT_EQ(VLDocConverter::convertFromString("页 1"), QStringLiteral("页 1"));
}

TEST(DocConverterTest, APageWritesItsBlobsAndConvertsItsAnnotations) {
    LqPage page;
    page.id(2);
    page.width(-3);
    page.height(600);
    page.aniStep(-1);
    page.bitCount(32);
    // The explicit length keeps the zero byte, and the cached file must have all 5 bytes.
    page.data(std::string("FWS\0\x01", 5));
    page.fullText("全文");
    page.name("\xff");
    auto* line = new LqAnnoLine;
    line->type(LQ_ANNO_LINE);
    line->id(5);
    auto* unknown = new LqAnnoLine;
    unknown->type(LqAnnoType(127));
    unknown->id(6);
    auto* rect = new LqAnnoRect;
    rect->type(LQ_ANNO_RECT);
    rect->id(7);
    // A null entry and one of unknown type stand between two good annotations, so the converter
    // has to go on after each of them.
    page.getAnnos()->push_back(line);
    page.getAnnos()->push_back(nullptr);
    page.getAnnos()->push_back(unknown);
    page.getAnnos()->push_back(rect);

    const auto record = VLDocConverter::convertFromPage(&page, 12);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->docID(), 12u);
    EXPECT_EQ(record->pageID(), 2u);
    EXPECT_EQ(record->pageWidth(), -3);
    // The step passes into an unsigned 64-bit field, where -1 becomes 2^64 - 1. The current step
    // starts at 0 whatever the page says.
    EXPECT_EQ(record->aniStep(), 18446744073709551615u);
    EXPECT_EQ(record->currentAniStep(), 0u);
    EXPECT_EQ(record->imageBitCount(), 32);
    EXPECT_EQ(record->pageName(), QString(QChar(0xFF)));
    EXPECT_EQ(record->pageDataFileLength(), 5u);
    EXPECT_EQ(QNDocCacheData::shareDocumentCache()->pageDataWithDocID(12, 2), QByteArray("FWS\0\x01", 5));
    // An empty blob still gets its (empty) file.
    EXPECT_EQ(record->aniCfgFileLength(), 0u);
    EXPECT_EQ(QNDocCacheData::cacheDataWithContentsOfFile(record->aniCfgFilePath()), QByteArray());
    // Two characters of three UTF-8 bytes each make 6. The text goes to the cache file only, so
    // the record's own field stays null.
    EXPECT_EQ(record->fullTextDataFileLength(), 6u);
    EXPECT_TRUE(record->fullText().isNull());

    // The null and the unknown entry are left out, and the order of the others is kept.
    ASSERT_EQ(record->annos().size(), 2);
    EXPECT_EQ(record->annos()[0]->annoID(), 5);
    EXPECT_EQ(record->annos()[1]->annoID(), 7);
    // The record points at the page's own annotation and does not own it.
    EXPECT_EQ(record->annos()[0]->annoPtr(), line);
    EXPECT_FALSE(record->annos()[0]->deletePtr());
}

// A peer's document name in a log line: cut and escaped as the service writes its fields.
TEST(DocConverterTest, ADocumentsDescriptionCutsAPeersLongNameForTheLog) {
    VLDocDocument doc;
    // The cut keeps 200 characters and adds an ellipsis, which leaves less than 60 for the rest of
    // the line. The line break falls in the part cut off, so escaping is tested below with a short
    // name.
    doc.setDocName(QString(4030, QChar(0x6587)) + "\n");
    const QString line = doc.description();
    EXPECT_LT(line.size(), 260) << line.size();
    EXPECT_TRUE(line.contains(QString(200, QChar(0x6587)) + QChar(0x2026)));
    EXPECT_FALSE(line.contains('\n'));
    doc.setDocName("a\nb.pdf");
    EXPECT_TRUE(doc.description().contains("name a\\x0ab.pdf,"));
}
