/*
 * Turns one annotation into a flat JSON object and builds the matching subclass back from such an
 * object. Both directions switch on the annotation's type value: encode writes id, type and owner
 * and then the fields of that type, while decode picks the subclass from "type", fills its own
 * fields and sets the three common ones last. The two switches and their key names mirror each
 * other, so a field added on one side has to be added under the same key on the other. Nothing is
 * kept between calls.
 */
#include "AnnoCodec.h"

#include <QJsonArray>

namespace nk::engine {

namespace {

// The four numbers are edges, not a position with a size: left 10, top 20, right 110, bottom 70
// travels as [10, 20, 110, 70]. rectOf reads them by index, so the order here is part of the
// format.
QJsonArray rectArray(const tagRECT& r) { return {r.left, r.top, r.right, r.bottom}; }

tagRECT rectOf(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    tagRECT r;
    // Values are taken only from an array of exactly four, so a shorter or longer one is ignored
    // as a whole instead of being read in part.
    if (a.size() == 4) r = {a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
    return r;
}

// Serves the line, rectangle and circle classes, which share these three accessors. Text is
// written out by hand in encode because it carries a font size in place of a line size.
template <class Shape>
void encodeShape(const Shape& shape, QJsonObject& o) {
    o.insert(QStringLiteral("rect"), rectArray(shape.rect()));
    // Widened to 64 bits so that a color with its top bit set stays a positive number: 0xFF0000FF
    // travels as 4278190335.
    o.insert(QStringLiteral("color"), qint64(shape.color()));
    o.insert(QStringLiteral("lineSize"), int(shape.lineSize()));
}

template <class Shape>
void decodeShape(Shape& shape, const QJsonObject& o) {
    shape.rect(rectOf(o.value(QLatin1String("rect"))));
    // toInteger is needed here, as toInt gives its default 0 for a number past the int range,
    // which a color such as 4278190335 is.
    shape.color(uint32_t(o.value(QLatin1String("color")).toInteger()));
    shape.lineSize(uint8_t(o.value(QLatin1String("lineSize")).toInt()));
}

}  // namespace

QJsonObject AnnoCodec::encode(const LqAnnoBase& anno) {
    QJsonObject o{{QStringLiteral("id"), qint64(anno.id())},
                  {QStringLiteral("type"), int(anno.type())},
                  {QStringLiteral("owner"), qint64(anno.owner())}};
    switch (anno.type()) {
    case LQ_ANNO_FREEPEN:
    case LQ_ANNO_FREEPEN_EX: {
        // The type is a plain settable value, so the cast checks that the object really is of the
        // class the type stands for. When it is not, the object goes out with only id, type and
        // owner.
        const auto* pen = dynamic_cast<const LqAnnoFreepen*>(&anno);
        if (!pen) break;
        QJsonArray points;
        for (const tagPOINT& p : pen->points()) points.append(QJsonArray{p.x, p.y});
        o.insert(QStringLiteral("points"), points);
        o.insert(QStringLiteral("color"), qint64(pen->color()));
        o.insert(QStringLiteral("lineSize"), int(pen->lineSize()));
        o.insert(QStringLiteral("highlight"), int(pen->IsHighlight()));
        // Written according to the object's class, but decode reads "step" only when the type is
        // LQ_ANNO_FREEPEN_EX.
        if (const auto* ex = dynamic_cast<const LqAnnoFreepenEx*>(&anno)) o.insert(QStringLiteral("step"), int(ex->StepType()));
        break;
    }
    case LQ_ANNO_LINE:
    case LQ_ANNO_LINE_EX:
        // The two casts are independent: the shape's common fields come from the first, and the
        // extended line adds its "lineType" through the second.
        if (const auto* line = dynamic_cast<const LqAnnoLine*>(&anno)) encodeShape(*line, o);
        if (const auto* ex = dynamic_cast<const LqAnnoLineEx*>(&anno)) o.insert(QStringLiteral("lineType"), int(ex->lineType()));
        break;
    case LQ_ANNO_RECT:
        if (const auto* rect = dynamic_cast<const LqAnnoRect*>(&anno)) encodeShape(*rect, o);
        break;
    case LQ_ANNO_CIRCLE:
        if (const auto* circle = dynamic_cast<const LqAnnoCircle*>(&anno)) encodeShape(*circle, o);
        break;
    case LQ_ANNO_TEXT:
        if (const auto* text = dynamic_cast<const LqAnnoText*>(&anno)) {
            o.insert(QStringLiteral("rect"), rectArray(text->rect()));
            o.insert(QStringLiteral("color"), qint64(text->color()));
            o.insert(QStringLiteral("fontsize"), int(text->fontsize()));
            o.insert(QStringLiteral("text"), QString::fromStdString(text->text()));
        }
        break;
    case LQ_ANNO_POINTER:
    case LQ_ANNO_POINTER_EX:
        if (const auto* pointer = dynamic_cast<const LqAnnoPointer*>(&anno))
            o.insert(QStringLiteral("point"), QJsonArray{pointer->point().x, pointer->point().y});
        if (const auto* ex = dynamic_cast<const LqAnnoPointerEx*>(&anno))
            o.insert(QStringLiteral("pointerType"), int(ex->pointerType()));
        break;
    case LQ_ANNO_CLEANER:
        if (const auto* cleaner = dynamic_cast<const LqAnnoCleaner*>(&anno))
            o.insert(QStringLiteral("removedId"), qint64(cleaner->removedId()));
        break;
    case LQ_ANNO_NONE:
        break;
    }
    return o;
}

std::unique_ptr<LqAnnoBase> AnnoCodec::decode(const QJsonObject& o) {
    const auto type = LqAnnoType(o.value(QLatin1String("type")).toInt());
    std::unique_ptr<LqAnnoBase> anno;
    switch (type) {
    case LQ_ANNO_FREEPEN:
    case LQ_ANNO_FREEPEN_EX: {
        // Held by the base pen so that the code after the branch fills the shared fields once for
        // both kinds. The extended pen's step has to be set before the move, while its own type is
        // still at hand.
        std::unique_ptr<LqAnnoFreepen> pen;
        if (type == LQ_ANNO_FREEPEN_EX) {
            auto ex = std::make_unique<LqAnnoFreepenEx>();
            ex->StepType(uint8_t(o.value(QLatin1String("step")).toInt()));
            pen = std::move(ex);
        } else {
            pen = std::make_unique<LqAnnoFreepen>();
        }
        std::vector<tagPOINT> points;
        for (const QJsonValue& v : o.value(QLatin1String("points")).toArray()) {
            const QJsonArray p = v.toArray();
            // An entry that is not a pair is skipped and the others keep their order:
            // [[1,2],[3],[4,5]] gives the points (1,2) and (4,5).
            if (p.size() == 2) points.push_back({p[0].toInt(), p[1].toInt()});
        }
        pen->points(points);
        pen->color(uint32_t(o.value(QLatin1String("color")).toInteger()));
        pen->lineSize(uint8_t(o.value(QLatin1String("lineSize")).toInt()));
        pen->SetHighlight(int8_t(o.value(QLatin1String("highlight")).toInt()));
        anno = std::move(pen);
        break;
    }
    case LQ_ANNO_LINE: {
        auto line = std::make_unique<LqAnnoLine>();
        decodeShape(*line, o);
        anno = std::move(line);
        break;
    }
    case LQ_ANNO_LINE_EX: {
        auto line = std::make_unique<LqAnnoLineEx>();
        decodeShape(*line, o);
        line->lineType(uint8_t(o.value(QLatin1String("lineType")).toInt()));
        anno = std::move(line);
        break;
    }
    case LQ_ANNO_RECT: {
        auto rect = std::make_unique<LqAnnoRect>();
        decodeShape(*rect, o);
        anno = std::move(rect);
        break;
    }
    case LQ_ANNO_CIRCLE: {
        auto circle = std::make_unique<LqAnnoCircle>();
        decodeShape(*circle, o);
        anno = std::move(circle);
        break;
    }
    case LQ_ANNO_TEXT: {
        auto text = std::make_unique<LqAnnoText>();
        text->rect(rectOf(o.value(QLatin1String("rect"))));
        text->color(uint32_t(o.value(QLatin1String("color")).toInteger()));
        text->fontsize(uint8_t(o.value(QLatin1String("fontsize")).toInt()));
        text->text(o.value(QLatin1String("text")).toString().toStdString());
        anno = std::move(text);
        break;
    }
    case LQ_ANNO_POINTER:
    case LQ_ANNO_POINTER_EX: {
        std::unique_ptr<LqAnnoPointer> pointer;
        if (type == LQ_ANNO_POINTER_EX) {
            auto ex = std::make_unique<LqAnnoPointerEx>();
            ex->pointerType(uint8_t(o.value(QLatin1String("pointerType")).toInt()));
            pointer = std::move(ex);
        } else {
            pointer = std::make_unique<LqAnnoPointer>();
        }
        const QJsonArray p = o.value(QLatin1String("point")).toArray();
        // Without a proper pair the point is not set at all and stays as the constructor left it.
        if (p.size() == 2) pointer->point({p[0].toInt(), p[1].toInt()});
        anno = std::move(pointer);
        break;
    }
    case LQ_ANNO_CLEANER: {
        auto cleaner = std::make_unique<LqAnnoCleaner>();
        cleaner->removedId(o.value(QLatin1String("removedId")).toInteger());
        anno = std::move(cleaner);
        break;
    }
    case LQ_ANNO_NONE:
        // A record of this type does not survive the round trip: encode gives its three common
        // fields, decode gives null.
        return nullptr;
    }
    // The switch has no default, so a number that matches no case arrives here with nothing built.
    if (!anno) return nullptr;
    // Set from the JSON for every class, so a decoded record reports the type it was sent with,
    // whatever its constructor chose.
    anno->type(type);
    anno->id(o.value(QLatin1String("id")).toInteger());
    anno->owner(o.value(QLatin1String("owner")).toInteger());
    return anno;
}

}  // namespace nk::engine
