#pragma once
// Conversions between the engine's annotation records (LqAnnoBase and its
// subclasses) and ours (VLAnnoBase and its subclasses), with the points,
// rectangles and colours inside them, and the hit test of one annotation.
// Stateless; any thread.
//
// Engine to client: the new record refers to the engine record (annoPtr)
// without owning it and copies every field, so nothing reads the engine
// record once the call that lent it has returned.
// Client to engine: a record that already holds an engine record answers it
// unchanged; otherwise a new engine record is built, which the client record
// then owns (deletePtr set).
//
// A record whose class does not match its type number converts to null.

#include "document/VLAnnoBase.h"
#include "document/VLColor.h"

#include <LqRoutine/LqAnnotation.h>

#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

class VLAnnoConverter {
public:
    static QPointF convertFromPoint(const tagPOINT& point);
    // Truncates toward zero; values beyond the 32-bit range are held at its ends.
    static tagPOINT convertFromNSPoint(QPointF point);
    static QRectF convertFromRect(const tagRECT& rect);
    static tagRECT convertFromNSRect(const QRectF& rect);
    static VLColor convertFromColor(uint32_t color);
    // 0 for no colour or a component that is not a finite number.
    static uint32_t convertFromNSColor(const std::optional<VLColor>& color);

    // Null for null and for a type number without a client class.
    static std::shared_ptr<VLAnnoBase> convertFromAnnoBase(LqAnnoBase* anno);
    // The record's engine record, built (and owned by the record) when it has
    // none. Null for null and for a type number without an engine class.
    static LqAnnoBase* convertFromVLAnnoBase(VLAnnoBase* anno);
    // A new engine record built from the record's fields alone: never the
    // record's annoPtr, and the record is left unchanged.
    static std::unique_ptr<LqAnnoBase> engineCopy(const VLAnnoBase& anno);

    // Whether the page point hits the annotation. The test runs on an engine
    // copy of the client record (its current fields, every step of a merged
    // stroke included); the record is not changed and its annoPtr not read.
    // The view point is not used.
    static bool hitTestAnno(const VLAnnoBase* anno, QPointF viewPoint, const QPointF* pagePoint);

    // Engine to client, one per type.
    static std::shared_ptr<VLAnnoPoint> convertFromAnnoPoint(LqAnnoPointer* anno);
    static std::shared_ptr<VLAnnoPointEx> convertFromAnnoPointEx(LqAnnoPointerEx* anno);
    static std::shared_ptr<VLAnnoFreePen> convertFromAnnoFreePen(LqAnnoFreepen* anno);
    static std::shared_ptr<VLAnnoFreePenEx> convertFromAnnoFreePenEx(LqAnnoFreepenEx* anno);
    static std::shared_ptr<VLAnnoLine> convertFromAnnoLine(LqAnnoLine* anno);
    static std::shared_ptr<VLAnnoLineEx> convertFromAnnoLineEx(LqAnnoLineEx* anno);
    static std::shared_ptr<VLAnnoRect> convertFromAnnoRect(LqAnnoRect* anno);
    static std::shared_ptr<VLAnnoText> convertFromAnnoText(LqAnnoText* anno);
    static std::shared_ptr<VLAnnoCircle> convertFromAnnoCircle(LqAnnoCircle* anno);
    static std::shared_ptr<VLAnnoCleaner> convertFromAnnoCleaner(LqAnnoCleaner* anno);

    // Client to engine, one per type (the rules of convertFromVLAnnoBase).
    static LqAnnoPointer* convertFromVLAnnoPoint(VLAnnoPoint* anno);
    static LqAnnoPointerEx* convertFromVLAnnoPointEx(VLAnnoPointEx* anno);
    static LqAnnoFreepen* convertFromVLAnnoFreePen(VLAnnoFreePen* anno);
    static LqAnnoFreepenEx* convertFromVLAnnoFreePenEx(VLAnnoFreePenEx* anno);
    static LqAnnoLine* convertFromVLAnnoLine(VLAnnoLine* anno);
    static LqAnnoLineEx* convertFromVLAnnoLineEx(VLAnnoLineEx* anno);
    static LqAnnoRect* convertFromVLAnnoRect(VLAnnoRect* anno);
    static LqAnnoText* convertFromVLAnnoText(VLAnnoText* anno);
    static LqAnnoCircle* convertFromVLAnnoCircle(VLAnnoCircle* anno);
    static LqAnnoCleaner* convertFromVLAnnoCleaner(VLAnnoCleaner* anno);
};
