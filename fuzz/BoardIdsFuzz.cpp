// The question and survey ids another participant's engine wrote, on
// arbitrary text: an id names an owner only in its exact form, and the form
// built from that owner names it again.

#include "engine/protocol/BoardIds.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString id = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::int64_t owner = nk::proto::ownerOfQuestionId(id)) {
        if (owner < 0) std::abort();
        const QString number = id.mid(id.indexOf(u'-') + 1);
        if (nk::proto::questionId(owner, number.toLongLong()) != id) std::abort();
    }
    if (const std::int64_t owner = nk::proto::ownerOfSurveyId(id)) {
        if (owner < 0) std::abort();
        const QString prefix = nk::proto::surveyId(owner, QString());
        if (!id.startsWith(prefix) || id.size() == prefix.size()) std::abort();
        if (nk::proto::ownerOfSurveyId(nk::proto::surveyId(owner, id.mid(prefix.size()))) != owner) std::abort();
    }
    return 0;
}
