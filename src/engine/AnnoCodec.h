#pragma once
// Annotation records to and from the JSON object that travels in
// "anno.add". Every subclass of the header keeps its fields; an unknown type
// decodes to nothing. Pure; any thread.

#include "LqRoutine/LqAnnotation.h"

#include <QJsonObject>
#include <memory>

namespace nk::engine {

class AnnoCodec {
public:
    static QJsonObject encode(const LqAnnoBase& anno);
    static std::unique_ptr<LqAnnoBase> decode(const QJsonObject& object);
};

}  // namespace nk::engine
