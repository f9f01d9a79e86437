/*
 * Converts annotations between the engine's Lq records and the client's VL records, in both
 * directions, and tests whether a page point touches one. A dispatcher picks the class pair by
 * type number, a template creates the target and stamps its type, and overloaded fill functions
 * copy the fields, base class first. A client record made from an engine record only borrows it,
 * while an engine record built for a client record is stored in that record and owned by it. Hit
 * tests use a temporary engine copy and leave the record unchanged.
 */
#include "VLAnnoConverter.h"

#include <QStringDecoder>
#include <QVector>
#include <cmath>
#include <limits>

namespace {

// Cuts toward zero: 3.9 gives 3 and -3.9 gives -3. Casting NaN or an out-of-range double to
// int32_t is undefined in C++, so NaN becomes 0 and large values stop at the nearest limit.
int32_t truncated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

// A 32-bit difference, wrapping as the engine's integers do.
int32_t difference(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

QString utf8OrNull(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens on conversion to QString, so hasError means something only after this
    // line.
    QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (decoder.hasError()) return QString();
    if (text.isNull()) text = QLatin1String("");  // valid but empty: an empty text, not a null one
    return text;
}

// ---- Fields, engine to client ------------------------------------------------

void fillClient(LqAnnoBase& from, VLAnnoBase& to) {
    // The engine record is borrowed: with deletePtr false the client record's destructor leaves it
    // alone. The type is not copied here; toClient sets it after the fields.
    to.setAnnoPtr(&from);
    to.setDeletePtr(false);
    to.setDocID(from.docId());
    to.setAnnoID(from.id());
    to.setPageID(from.pageId());
    to.setOwnerID(from.owner());
}

void fillClient(LqAnnoPointer& from, VLAnnoPoint& to) {
    // The cast selects the base class overload; without it this function would call itself without
    // end. The other fill functions depend on the same cast.
    fillClient(static_cast<LqAnnoBase&>(from), to);
    to.setPoint(VLAnnoConverter::convertFromPoint(from.point()));
}

void fillClient(LqAnnoPointerEx& from, VLAnnoPointEx& to) {
    fillClient(static_cast<LqAnnoPointer&>(from), to);
    to.setPointType(from.pointerType());
}

void fillClient(LqAnnoFreepen& from, VLAnnoFreePen& to) {
    fillClient(static_cast<LqAnnoBase&>(from), to);
    to.setLineColor(VLAnnoConverter::convertFromColor(from.color()));
    to.setLineSize(from.lineSize());
    QVector<QPointF> points;
    points.reserve(qsizetype(from.points().size()));
    for (const tagPOINT& p : from.points()) points.append(VLAnnoConverter::convertFromPoint(p));
    to.setPoints(std::move(points));
    to.setIsHighlight(from.IsHighlight() != 0);
}

void fillClient(LqAnnoFreepenEx& from, VLAnnoFreePenEx& to) {
    fillClient(static_cast<LqAnnoFreepen&>(from), to);
    to.setStepType(from.StepType());
}

void fillClient(LqAnnoLine& from, VLAnnoLine& to) {
    fillClient(static_cast<LqAnnoBase&>(from), to);
    // For a line the rect holds two points, not a box, and its edges are not sorted. A line from
    // (90, 40) to (10, 5) has left 90 and right 10, and so keeps its direction.
    const tagRECT& r = from.rect();
    to.setStartPoint(QPointF(r.left, r.top));
    to.setEndPoint(QPointF(r.right, r.bottom));
    to.setLineSize(from.lineSize());
    to.setLineColor(VLAnnoConverter::convertFromColor(from.color()));
}

void fillClient(LqAnnoLineEx& from, VLAnnoLineEx& to) {
    fillClient(static_cast<LqAnnoLine&>(from), to);
    to.setLineType(from.lineType());
}

template <class Shape>
void fillClientShape(Shape& from, VLAnnoShape& to) {
    fillClient(static_cast<LqAnnoBase&>(from), to);
    to.setRect(VLAnnoConverter::convertFromRect(from.rect()));
    to.setLineColor(VLAnnoConverter::convertFromColor(from.color()));
    to.setLineSize(from.lineSize());
}

void fillClient(LqAnnoRect& from, VLAnnoRect& to) { fillClientShape(from, to); }
void fillClient(LqAnnoCircle& from, VLAnnoCircle& to) { fillClientShape(from, to); }

void fillClient(LqAnnoText& from, VLAnnoText& to) {
    fillClient(static_cast<LqAnnoBase&>(from), to);
    to.setText(utf8OrNull(from.text()));
    to.setTextColor(VLAnnoConverter::convertFromColor(from.color()));
    to.setFontSize(from.fontsize());
    to.setRect(VLAnnoConverter::convertFromRect(from.rect()));
    // Derived from the rectangle's top left corner. The way back sends only the rectangle, so a
    // change to point alone does not reach the engine.
    to.setPoint(QPointF(from.rect().left, from.rect().top));
}

void fillClient(LqAnnoCleaner& from, VLAnnoCleaner& to) {
    fillClient(static_cast<LqAnnoBase&>(from), to);
    to.setRemovedAnnoID(from.removedId());
}

// ---- Fields, client to engine ------------------------------------------------

void fillEngine(const VLAnnoBase& from, LqAnnoBase& to) {
    to.docId(uint32_t(from.docID()));
    to.pageId(uint32_t(from.pageID()));
    to.id(from.annoID());
    to.owner(from.ownerID());
}

void fillEngine(const VLAnnoPoint& from, LqAnnoPointer& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    to.point(VLAnnoConverter::convertFromNSPoint(from.point()));
}

void fillEngine(const VLAnnoPointEx& from, LqAnnoPointerEx& to) {
    fillEngine(static_cast<const VLAnnoPoint&>(from), to);
    to.pointerType(from.pointType());
}

void fillEngine(const VLAnnoFreePen& from, LqAnnoFreepen& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    to.lineSize(from.lineSize());
    to.color(VLAnnoConverter::convertFromNSColor(from.lineColor()));
    std::vector<tagPOINT> points;
    // Fetched once, so that the reserved size and the points walked belong to the same list even
    // if another thread appends meanwhile.
    const QVector<QPointF> mine = from.points();
    points.reserve(size_t(mine.size()));
    for (const QPointF& p : mine) points.push_back(VLAnnoConverter::convertFromNSPoint(p));
    to.points(points);
    to.SetHighlight(from.isHighlight() ? 1 : 0);
}

void fillEngine(const VLAnnoFreePenEx& from, LqAnnoFreepenEx& to) {
    fillEngine(static_cast<const VLAnnoFreePen&>(from), to);
    to.StepType(from.stepType());
}

void fillEngine(const VLAnnoLine& from, LqAnnoLine& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    const QPointF start = from.startPoint();
    const QPointF end = from.endPoint();
    to.rect({truncated(start.x()), truncated(start.y()), truncated(end.x()), truncated(end.y())});
    to.lineSize(from.lineSize());
    to.color(VLAnnoConverter::convertFromNSColor(from.lineColor()));
}

void fillEngine(const VLAnnoLineEx& from, LqAnnoLineEx& to) {
    fillEngine(static_cast<const VLAnnoLine&>(from), to);
    to.lineType(from.lineType());
}

template <class Shape>
void fillEngineShape(const VLAnnoShape& from, Shape& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    to.rect(VLAnnoConverter::convertFromNSRect(from.rect()));
    to.lineSize(from.lineSize());
    to.color(VLAnnoConverter::convertFromNSColor(from.lineColor()));
}

void fillEngine(const VLAnnoRect& from, LqAnnoRect& to) { fillEngineShape(from, to); }
void fillEngine(const VLAnnoCircle& from, LqAnnoCircle& to) { fillEngineShape(from, to); }

void fillEngine(const VLAnnoText& from, LqAnnoText& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    // A null text, the mark for bytes that were not UTF-8, goes out as an empty string.
    to.text(from.text().toStdString());
    to.color(VLAnnoConverter::convertFromNSColor(from.textColor()));
    to.fontsize(from.fontSize());
    to.rect(VLAnnoConverter::convertFromNSRect(from.rect()));
}

void fillEngine(const VLAnnoCleaner& from, LqAnnoCleaner& to) {
    fillEngine(static_cast<const VLAnnoBase&>(from), to);
    to.removedId(from.removedAnnoID());
}

// ---- Records -------------------------------------------------------------------

template <class Client, class Engine>
std::shared_ptr<Client> toClient(Engine* from, qint64 type) {
    if (!from) return nullptr;
    auto to = std::make_shared<Client>();
    fillClient(*from, *to);
    to->setType(type);
    return to;
}

// Builds an engine record from the current fields without reading or changing annoPtr and
// deletePtr, so the caller decides who owns the result.
template <class Engine, class Client>
std::unique_ptr<Engine> copyOf(const Client& from, LqAnnoType type) {
    auto to = std::make_unique<Engine>();
    fillEngine(from, *to);
    to->type(type);
    return to;
}

// Returns the engine record that the client record already holds, or builds one and leaves it with
// the client record, so the caller must not delete the result. A held record is returned as it
// stands: later changes to the client's fields are not copied into it.
template <class Engine, class Client>
Engine* toEngine(Client* from, LqAnnoType type) {
    if (!from) return nullptr;
    if (LqAnnoBase* held = from->annoPtr()) return dynamic_cast<Engine*>(held);
    std::unique_ptr<Engine> built = copyOf<Engine>(*from, type);
    from->setAnnoPtr(built.get());
    from->setDeletePtr(true);
    return built.release();
}

template <class Client, class Engine>
std::shared_ptr<VLAnnoBase> dispatchToClient(LqAnnoBase* from, qint64 type) {
    // The type number chose this pair, and the dynamic_cast confirms the class. On a mismatch
    // toClient receives null and returns null.
    return toClient<Client>(dynamic_cast<Engine*>(from), type);
}

template <class Engine, class Client>
std::unique_ptr<LqAnnoBase> dispatchCopy(const VLAnnoBase& from, LqAnnoType type) {
    // type() can be set freely and may disagree with the class: a VLAnnoPoint whose type was set
    // to 2 fails this cast and gives null.
    const auto* typed = dynamic_cast<const Client*>(&from);
    if (!typed) return nullptr;
    return copyOf<Engine>(*typed, type);
}

// ---- Hit tests -----------------------------------------------------------------

// Squares are summed in double: exact for every page-sized value, and no
// overflow for the far ends of the 32-bit range.
int64_t distance(const tagPOINT& a, const tagPOINT& b) {
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    // The fraction is dropped: (0, 0) to (3, 4) gives 5, and (0, 0) to (1, 1) gives 1.
    return int64_t(std::sqrt(float(dx * dx + dy * dy)));
}

// A point hits when the way from a to b through p is hardly longer than the direct one. For a line
// from (0, 0) to (100, 0), the point (50, 10) gives 50 + 50 = 100 and hits, while (50, 20) gives
// 53 + 53 = 106 and misses, as the sum must stay below 105. The band narrows toward the ends:
// (103, 0) gives 103 + 3 = 106 and misses. Dropped fractions can put the sum just under ab, which
// the lower bound allows.
bool lineHit(const tagPOINT& p, const tagPOINT& a, const tagPOINT& b) {
    const int64_t sum = distance(p, a) + distance(p, b);
    const int64_t ab = distance(a, b);
    return ab - 5 < sum && sum < ab + 5;
}

bool ellipseHit(const tagPOINT& p, const tagRECT& r) {
    const int64_t a = std::llabs(int64_t(r.right) - r.left) / 2;
    const int64_t b = std::llabs(int64_t(r.bottom) - r.top) / 2;
    // A rectangle less than 2 wide or high has a half axis of 0, which would divide by zero below.
    if (a == 0 || b == 0) return false;
    const int64_t cx = (int64_t(r.left) + r.right) / 2;
    const int64_t cy = (int64_t(r.top) + r.bottom) / 2;
    const double dx = double(p.x) - cx;
    const double dy = double(p.y) - cy;
    // v is 0 at the centre and 1 on the ellipse, so only a band around the outline hits. In the
    // rectangle (0, 0) to (200, 100) the half axes are 100 and 50: (200, 50) gives 1 and hits,
    // (170, 50) gives 0.49 and misses, (222, 50) gives 1.49 and still hits.
    const float v = float(dx * dx) / float(a * a) + float(dy * dy) / float(b * b);
    return 0.5f < v && v < 1.5f;
}

// The edges count as inside. The 64-bit bounds let callers add a margin to a 32-bit coordinate
// without overflow. Reversed bounds contain no point.
bool inside(const tagPOINT& p, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

bool segmentHit(const tagPOINT& p, const tagPOINT& a, const tagPOINT& b, uint8_t width) {
    // Integer division: width 5 gives a margin of 4, so the segment (10, 10) to (20, 10) is hit
    // for x 6 to 24 and y 6 to 14. The test covers the segment's bounding box, so a slanted
    // segment is hit anywhere in the box it spans.
    const int64_t grow = width / 2 + 2;
    return inside(p, int64_t(std::min(a.x, b.x)) - grow, int64_t(std::min(a.y, b.y)) - grow,
                  int64_t(std::max(a.x, b.x)) + grow, int64_t(std::max(a.y, b.y)) + grow);
}

bool engineHit(const LqAnnoBase& anno, const tagPOINT& p) {
    // The static_casts rely on the class fitting the type number, which engineCopy ensures by
    // naming both together.
    switch (anno.type()) {
    case LQ_ANNO_TEXT: {
        const tagRECT& r = static_cast<const LqAnnoText&>(anno).rect();
        return inside(p, r.left, r.top, r.right, r.bottom);
    }
    case LQ_ANNO_CIRCLE: return ellipseHit(p, static_cast<const LqAnnoCircle&>(anno).rect());
    case LQ_ANNO_RECT: {
        const tagRECT& r = static_cast<const LqAnnoRect&>(anno).rect();
        const tagPOINT topLeft{r.left, r.top}, topRight{r.right, r.top};
        const tagPOINT bottomLeft{r.left, r.bottom}, bottomRight{r.right, r.bottom};
        return lineHit(p, topLeft, topRight) || lineHit(p, topLeft, bottomLeft) ||
               lineHit(p, bottomLeft, bottomRight) || lineHit(p, topRight, bottomRight);
    }
    case LQ_ANNO_LINE:
    case LQ_ANNO_LINE_EX: {
        const tagRECT& r = static_cast<const LqAnnoLine&>(anno).rect();
        return lineHit(p, {r.left, r.top}, {r.right, r.bottom});
    }
    case LQ_ANNO_POINTER_EX: {
        const tagPOINT& at = static_cast<const LqAnnoPointerEx&>(anno).point();
        // The point is the area's top left corner: a pointer at (100, 60) is hit from there to
        // (132, 92), both included.
        return inside(p, at.x, at.y, int64_t(at.x) + 32, int64_t(at.y) + 32);
    }
    case LQ_ANNO_FREEPEN_EX: {
        const auto& stroke = static_cast<const LqAnnoFreepenEx&>(anno);
        const std::vector<tagPOINT>& points = stroke.points();
        // Written as i + 1 because size() - 1 would wrap for an empty list. A stroke with fewer
        // than two points has no segment and is not hit.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (segmentHit(p, points[i], points[i + 1], stroke.lineSize())) return true;
        return false;
    }
    default: return false;  // pointer, whole freehand stroke, removal
    }
}

}  // namespace

// ---- Values ----------------------------------------------------------------------

QPointF VLAnnoConverter::convertFromPoint(const tagPOINT& point) { return QPointF(point.x, point.y); }

tagPOINT VLAnnoConverter::convertFromNSPoint(QPointF point) { return {truncated(point.x()), truncated(point.y())}; }

QRectF VLAnnoConverter::convertFromRect(const tagRECT& rect) {
    // Reversed edges give a negative size: left 10 and right 4 become x 10 and width -6, which
    // convertFromNSRect turns back into 10 and 4.
    return QRectF(rect.left, rect.top, difference(rect.right, rect.left), difference(rect.bottom, rect.top));
}

tagRECT VLAnnoConverter::convertFromNSRect(const QRectF& rect) {
    // The far edges are summed before cutting: x 1.5 and width 2.7 end at 4.2 and give 4, where
    // cutting each part first would give 3.
    return {truncated(rect.x()), truncated(rect.y()), truncated(rect.x() + rect.width()),
            truncated(rect.y() + rect.height())};
}

VLColor VLAnnoConverter::convertFromColor(uint32_t color) {
    // Red is the lowest byte, then green, then blue; the top byte is ignored and alpha is fixed at
    // 1. 0x00FF8000 gives red 0, green 128/255 and blue 1.
    return {double(color & 255) / 255.0, double((color >> 8) & 255) / 255.0, double((color >> 16) & 255) / 255.0, 1.0};
}

uint32_t VLAnnoConverter::convertFromNSColor(const std::optional<VLColor>& color) {
    // No colour goes out as 0, which reads back as opaque black.
    if (!color) return 0;
    const double components[3] = {color->red, color->green, color->blue};
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(components[i])) return 0;
        // The mask keeps a component from spilling into its neighbour's byte. Fractions are cut:
        // 0.5 gives 127.5 and then 127.
        out |= (uint32_t(truncated(components[i] * 255.0)) & 255u) << (8 * i);
    }
    return out;
}

// ---- Dispatchers -----------------------------------------------------------------

std::shared_ptr<VLAnnoBase> VLAnnoConverter::convertFromAnnoBase(LqAnnoBase* anno) {
    if (!anno) return nullptr;
    // An Ex object also passes a cast to its plain base class, so the type number, not the class,
    // has to tell the two apart.
    switch (anno->type()) {
    case LQ_ANNO_POINTER: return dispatchToClient<VLAnnoPoint, LqAnnoPointer>(anno, VLAnnoBase::kTypePoint);
    case LQ_ANNO_POINTER_EX: return dispatchToClient<VLAnnoPointEx, LqAnnoPointerEx>(anno, VLAnnoBase::kTypePointEx);
    case LQ_ANNO_FREEPEN: return dispatchToClient<VLAnnoFreePen, LqAnnoFreepen>(anno, VLAnnoBase::kTypeFreePen);
    case LQ_ANNO_FREEPEN_EX:
        return dispatchToClient<VLAnnoFreePenEx, LqAnnoFreepenEx>(anno, VLAnnoBase::kTypeFreePenEx);
    case LQ_ANNO_CLEANER: return dispatchToClient<VLAnnoCleaner, LqAnnoCleaner>(anno, VLAnnoBase::kTypeCleaner);
    case LQ_ANNO_TEXT: return dispatchToClient<VLAnnoText, LqAnnoText>(anno, VLAnnoBase::kTypeText);
    case LQ_ANNO_CIRCLE: return dispatchToClient<VLAnnoCircle, LqAnnoCircle>(anno, VLAnnoBase::kTypeCircle);
    case LQ_ANNO_RECT: return dispatchToClient<VLAnnoRect, LqAnnoRect>(anno, VLAnnoBase::kTypeRect);
    case LQ_ANNO_LINE: return dispatchToClient<VLAnnoLine, LqAnnoLine>(anno, VLAnnoBase::kTypeLine);
    case LQ_ANNO_LINE_EX: return dispatchToClient<VLAnnoLineEx, LqAnnoLineEx>(anno, VLAnnoBase::kTypeLineEx);
    default: return nullptr;
    }
}

// Goes by the client's type() and gives null for a type not listed, kTypeNone included, or one
// that does not fit the record's class.
std::unique_ptr<LqAnnoBase> VLAnnoConverter::engineCopy(const VLAnnoBase& anno) {
    switch (anno.type()) {
    case VLAnnoBase::kTypePoint: return dispatchCopy<LqAnnoPointer, VLAnnoPoint>(anno, LQ_ANNO_POINTER);
    case VLAnnoBase::kTypePointEx: return dispatchCopy<LqAnnoPointerEx, VLAnnoPointEx>(anno, LQ_ANNO_POINTER_EX);
    case VLAnnoBase::kTypeFreePen: return dispatchCopy<LqAnnoFreepen, VLAnnoFreePen>(anno, LQ_ANNO_FREEPEN);
    case VLAnnoBase::kTypeFreePenEx:
        return dispatchCopy<LqAnnoFreepenEx, VLAnnoFreePenEx>(anno, LQ_ANNO_FREEPEN_EX);
    case VLAnnoBase::kTypeCleaner: return dispatchCopy<LqAnnoCleaner, VLAnnoCleaner>(anno, LQ_ANNO_CLEANER);
    case VLAnnoBase::kTypeText: return dispatchCopy<LqAnnoText, VLAnnoText>(anno, LQ_ANNO_TEXT);
    case VLAnnoBase::kTypeCircle: return dispatchCopy<LqAnnoCircle, VLAnnoCircle>(anno, LQ_ANNO_CIRCLE);
    case VLAnnoBase::kTypeRect: return dispatchCopy<LqAnnoRect, VLAnnoRect>(anno, LQ_ANNO_RECT);
    case VLAnnoBase::kTypeLine: return dispatchCopy<LqAnnoLine, VLAnnoLine>(anno, LQ_ANNO_LINE);
    case VLAnnoBase::kTypeLineEx: return dispatchCopy<LqAnnoLineEx, VLAnnoLineEx>(anno, LQ_ANNO_LINE_EX);
    default: return nullptr;
    }
}

LqAnnoBase* VLAnnoConverter::convertFromVLAnnoBase(VLAnnoBase* anno) {
    if (!anno) return nullptr;
    // A held record is returned without a refresh from the fields, whether it is owned or borrowed
    // from the engine.
    if (LqAnnoBase* held = anno->annoPtr()) return held;
    std::unique_ptr<LqAnnoBase> built = engineCopy(*anno);
    if (!built) return nullptr;
    anno->setAnnoPtr(built.get());
    // Hands the engine record to the client record, whose destructor now deletes it; without the
    // flag it would leak.
    anno->setDeletePtr(true);
    return built.release();
}

bool VLAnnoConverter::hitTestAnno(const VLAnnoBase* anno, QPointF viewPoint, const QPointF* pagePoint) {
    (void)viewPoint;
    if (!anno || !pagePoint) return false;
    // Tests a copy of the current fields rather than annoPtr, which may name a record lent only
    // for one event. Each call copies a stroke's whole point list.
    const std::unique_ptr<LqAnnoBase> copy = engineCopy(*anno);
    return copy && engineHit(*copy, convertFromNSPoint(*pagePoint));
}

// ---- One per type ----------------------------------------------------------------

std::shared_ptr<VLAnnoPoint> VLAnnoConverter::convertFromAnnoPoint(LqAnnoPointer* anno) {
    // The typed versions do not look at the engine's type number. An LqAnnoPointerEx passed here
    // becomes a plain kTypePoint record without its pointer shape.
    return toClient<VLAnnoPoint>(anno, VLAnnoBase::kTypePoint);
}
std::shared_ptr<VLAnnoPointEx> VLAnnoConverter::convertFromAnnoPointEx(LqAnnoPointerEx* anno) {
    return toClient<VLAnnoPointEx>(anno, VLAnnoBase::kTypePointEx);
}
std::shared_ptr<VLAnnoFreePen> VLAnnoConverter::convertFromAnnoFreePen(LqAnnoFreepen* anno) {
    return toClient<VLAnnoFreePen>(anno, VLAnnoBase::kTypeFreePen);
}
std::shared_ptr<VLAnnoFreePenEx> VLAnnoConverter::convertFromAnnoFreePenEx(LqAnnoFreepenEx* anno) {
    return toClient<VLAnnoFreePenEx>(anno, VLAnnoBase::kTypeFreePenEx);
}
std::shared_ptr<VLAnnoLine> VLAnnoConverter::convertFromAnnoLine(LqAnnoLine* anno) {
    return toClient<VLAnnoLine>(anno, VLAnnoBase::kTypeLine);
}
std::shared_ptr<VLAnnoLineEx> VLAnnoConverter::convertFromAnnoLineEx(LqAnnoLineEx* anno) {
    return toClient<VLAnnoLineEx>(anno, VLAnnoBase::kTypeLineEx);
}
std::shared_ptr<VLAnnoRect> VLAnnoConverter::convertFromAnnoRect(LqAnnoRect* anno) {
    return toClient<VLAnnoRect>(anno, VLAnnoBase::kTypeRect);
}
std::shared_ptr<VLAnnoText> VLAnnoConverter::convertFromAnnoText(LqAnnoText* anno) {
    return toClient<VLAnnoText>(anno, VLAnnoBase::kTypeText);
}
std::shared_ptr<VLAnnoCircle> VLAnnoConverter::convertFromAnnoCircle(LqAnnoCircle* anno) {
    return toClient<VLAnnoCircle>(anno, VLAnnoBase::kTypeCircle);
}
std::shared_ptr<VLAnnoCleaner> VLAnnoConverter::convertFromAnnoCleaner(LqAnnoCleaner* anno) {
    return toClient<VLAnnoCleaner>(anno, VLAnnoBase::kTypeCleaner);
}

LqAnnoPointer* VLAnnoConverter::convertFromVLAnnoPoint(VLAnnoPoint* anno) {
    return toEngine<LqAnnoPointer>(anno, LQ_ANNO_POINTER);
}
LqAnnoPointerEx* VLAnnoConverter::convertFromVLAnnoPointEx(VLAnnoPointEx* anno) {
    // Gives null if the same record was first converted as a plain point: it then holds an
    // LqAnnoPointer, and the cast in toEngine fails. The other Ex versions behave alike.
    return toEngine<LqAnnoPointerEx>(anno, LQ_ANNO_POINTER_EX);
}
LqAnnoFreepen* VLAnnoConverter::convertFromVLAnnoFreePen(VLAnnoFreePen* anno) {
    return toEngine<LqAnnoFreepen>(anno, LQ_ANNO_FREEPEN);
}
LqAnnoFreepenEx* VLAnnoConverter::convertFromVLAnnoFreePenEx(VLAnnoFreePenEx* anno) {
    return toEngine<LqAnnoFreepenEx>(anno, LQ_ANNO_FREEPEN_EX);
}
LqAnnoLine* VLAnnoConverter::convertFromVLAnnoLine(VLAnnoLine* anno) {
    return toEngine<LqAnnoLine>(anno, LQ_ANNO_LINE);
}
LqAnnoLineEx* VLAnnoConverter::convertFromVLAnnoLineEx(VLAnnoLineEx* anno) {
    return toEngine<LqAnnoLineEx>(anno, LQ_ANNO_LINE_EX);
}
LqAnnoRect* VLAnnoConverter::convertFromVLAnnoRect(VLAnnoRect* anno) {
    return toEngine<LqAnnoRect>(anno, LQ_ANNO_RECT);
}
LqAnnoText* VLAnnoConverter::convertFromVLAnnoText(VLAnnoText* anno) {
    return toEngine<LqAnnoText>(anno, LQ_ANNO_TEXT);
}
LqAnnoCircle* VLAnnoConverter::convertFromVLAnnoCircle(VLAnnoCircle* anno) {
    return toEngine<LqAnnoCircle>(anno, LQ_ANNO_CIRCLE);
}
LqAnnoCleaner* VLAnnoConverter::convertFromVLAnnoCleaner(VLAnnoCleaner* anno) {
    return toEngine<LqAnnoCleaner>(anno, LQ_ANNO_CLEANER);
}
