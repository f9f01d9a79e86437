// The meeting service's launch-parameter endpoint on arbitrary request
// bodies: the getEventParam reader, and the answer, which is always a
// getEventParamResponse document.

#include "LauncherParam.h"
#include "MeetingConfig.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nk::relay::LauncherParam service(nk::relay::MeetingConfig::makeDefault());
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto query = nk::relay::LauncherParam::parseQuery(body);
    nk::relay::HttpServiceRequest request;
    request.method = "POST";
    request.path = nk::relay::LauncherParam::kPath;
    request.body = body;
    const auto reply = service.answer(request);
    if (!reply.body.contains("<getEventParamResponse>")) std::abort();
    if (!query && reply.status != 400) std::abort();
    return 0;
}
