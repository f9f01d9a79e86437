// Another participant's document as the engine hands it over: a document
// whose pages carry any strings and blobs, and annotations of any type with
// any values. Converted as the bridge does, its annotations streamed into a
// page, hit-tested, merged and copied back to engine records. The page's
// map must stay within its list.

#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLDocConverter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"

#include <LqRoutine/LqDocument.h>

#include <QByteArray>
#include <QDir>
#include <QPointF>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Reads the input front to back; past its end every read gives zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    // Copies up to sizeof(T) raw bytes over a zeroed value, so a number cut off by the end of the
    // input keeps the bytes that were left and zeros for the rest. T must be trivially copyable.
    template <class T>
    T value() {
        T out{};
        const size_t n = std::min(sizeof(T), m_size - m_at);
        std::memcpy(&out, m_data + m_at, n);
        m_at += n;
        return out;
    }
    std::string bytes() {
        const size_t n = std::min<size_t>(value<uint8_t>(), m_size - m_at);
        std::string out(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return out;
    }
    bool more() const { return m_at < m_size; }

private:
    // Borrowed from the fuzzer, not copied; it must stay valid while the Input is in use.
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// One input byte modulo the twelve entries picks the type: byte 22 gives index 10, type 16. Types
// 0 and 127 have no case of their own in annotationOf and become lines.
const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 127};

// The braces fix the evaluation order from left to right, so the same 16 bytes give the same
// rectangle with every compiler.
tagRECT rectOf(Input& in) { return {in.value<int32_t>(), in.value<int32_t>(), in.value<int32_t>(), in.value<int32_t>()}; }

// Returns a raw pointer that the caller must hand to an owner. It consumes at least the type byte
// while input is left, which the streaming loop below relies on to end.
LqAnnoBase* annotationOf(Input& in) {
    const int type = kTypes[in.value<uint8_t>() % (sizeof(kTypes) / sizeof(kTypes[0]))];
    LqAnnoBase* anno = nullptr;
    switch (type) {
    case 1: anno = new LqAnnoPointer; break;
    case 9: {
        auto* p = new LqAnnoPointerEx;
        p->point({in.value<int32_t>(), in.value<int32_t>()});
        p->pointerType(in.value<uint8_t>());
        anno = p;
        break;
    }
    case 2:
    case 16: {
        // Both branches meet in a LqAnnoFreepen pointer; the cast back for StepType below is valid
        // only under the same type == 16 test.
        auto* s = type == 16 ? new LqAnnoFreepenEx : new LqAnnoFreepen;
        // 0 to 15 points, so a stroke without points also occurs.
        std::vector<tagPOINT> points(in.value<uint8_t>() % 16);
        for (tagPOINT& p : points) p = {in.value<int32_t>(), in.value<int32_t>()};
        s->points(points);
        s->lineSize(in.value<uint8_t>());
        s->color(in.value<uint32_t>());
        s->SetHighlight(in.value<int8_t>());
        if (type == 16) static_cast<LqAnnoFreepenEx*>(s)->StepType(in.value<uint8_t>() % 5);
        anno = s;
        break;
    }
    case 3: {
        auto* c = new LqAnnoCleaner;
        c->removedId(in.value<int64_t>());
        anno = c;
        break;
    }
    case 4: {
        auto* t = new LqAnnoText;
        t->rect(rectOf(in));
        t->text(in.bytes());
        anno = t;
        break;
    }
    case 5: {
        auto* c = new LqAnnoCircle;
        c->rect(rectOf(in));
        anno = c;
        break;
    }
    case 6: {
        auto* r = new LqAnnoRect;
        r->rect(rectOf(in));
        anno = r;
        break;
    }
    case 8: {
        auto* l = new LqAnnoLineEx;
        l->rect(rectOf(in));
        l->lineType(in.value<uint8_t>());
        anno = l;
        break;
    }
    default: {
        auto* l = new LqAnnoLine;  // 7, and the types without a class
        l->rect(rectOf(in));
        anno = l;
        break;
    }
    }
    // Set for every class, so a LqAnnoLine object can claim type 0 or 127 and the converters meet
    // a type that does not match its class.
    anno->type(LqAnnoType(type));
    anno->id(in.value<int8_t>());  // few ids, so that they meet
    anno->owner(in.value<int8_t>());
    return anno;
}

// Checks one direction only: each annotation in the map must be in the list, while a listed
// annotation missing from the map passes.
void check(const VLDocPage& page) {
    for (auto it = page.annosMap().cbegin(); it != page.annosMap().cend(); ++it)
        if (!page.annos().contains(it.value())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The page cache writes below the XDG data folder: one of the run's own.
    const QString folder = QDir::tempPath() + QStringLiteral("/netkorvel-fuzz-documents");
    // libFuzzer calls this function once before the first input, so the variable is in place
    // before any page is converted.
    qputenv("XDG_DATA_HOME", folder.toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    LqDocument doc;
    doc.id(in.value<uint8_t>());
    doc.type(in.value<int32_t>());
    doc.owner(in.value<int64_t>());
    // Any 32-bit value, so the index can be negative or far beyond the at most three pages added
    // below.
    doc.currentPageIndex(in.value<int32_t>());
    doc.name(in.bytes());
    const int pages = in.value<uint8_t>() % 4;
    for (int i = 0; i < pages; ++i) {
        auto* page = new LqPage;
        // Five possible ids for up to three pages, so two pages of a document can share one.
        page->id(in.value<uint8_t>() % 5);
        page->name(in.bytes());
        page->titleText(in.bytes());
        page->link(in.bytes());
        page->data(in.bytes());
        page->animationConfig(in.bytes());
        page->width(in.value<int16_t>());
        page->aniStep(in.value<int32_t>());
        for (int n = in.value<uint8_t>() % 4; n > 0; --n) page->getAnnos()->push_back(annotationOf(in));
        doc.addPage(page);
    }

    const auto record = VLDocConverter::convertFromLqDoc(&doc);
    // A document without pages must convert too; a null record is a failure for every input.
    if (!record) std::abort();
    // The engine's records outlive the client's, which point at them.
    std::vector<std::unique_ptr<LqAnnoBase>> lent;
    // Declared after lent, so it is destroyed first and its annotations go before the engine
    // records they point at.
    VLDocPage live;
    live.setDocID(doc.id());
    live.setPageID(0);
    while (in.more()) {
        lent.emplace_back(annotationOf(in));
        // Stays valid as lent grows: the vector moves its unique_ptrs, not the records.
        LqAnnoBase* engine = lent.back().get();
        const std::shared_ptr<VLAnnoBase> anno = VLAnnoConverter::convertFromAnnoBase(engine);
        // A record may convert to nothing; it is then skipped, and the bytes for the point and the
        // removal are left for the next annotation.
        if (anno) {
            live.insertReceiveAnnotation(anno);
            live.insertOwnerReceiveAnnotation(anno);
            const QPointF at(in.value<int16_t>(), in.value<int16_t>());
            (void)live.hitAnnoByPoint(at, &at);
            // No copy at all is accepted, but a copy must carry the type set in annotationOf.
            if (auto copy = VLAnnoConverter::engineCopy(*anno); copy && copy->type() != engine->type()) std::abort();
            // Bytes 0, 8, 16 and so on trigger a removal, with an id from the same one-byte range
            // as the annotations' so that it can hit one. Past the end of the input both reads
            // give 0, so id 0 is removed.
            if (in.value<uint8_t>() % 8 == 0) live.deleteRemoveAnnotation(in.value<int8_t>());
        }
        check(live);
    }
    // The first page is merged into whatever the stream left in live, each later one into the
    // result of the page before.
    for (const auto& page : record->pages()) {
        live.resetInfoByPage(*page);
        check(live);
    }
    live.deleteRemoveAnnotation(0);
    live.deleteOwnerRemoveAnnotation(0);
    return 0;
}
