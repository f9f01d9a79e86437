// The meeting service's HTTPS side on arbitrary bytes: the request parser,
// fed in two pieces as a connection may deliver them, and the quick login
// and the feedback endpoints on whatever request it reads.

#include "FeedbackStore.h"
#include "HttpRequestParser.h"
#include "MeetingConfig.h"
#include "QuickLogin.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const nk::relay::QuickLogin service(nk::relay::MeetingConfig::makeDefault(), QStringLiteral("127.0.0.1"),
                                               47310, 47311);
    static const nk::relay::FeedbackStore feedback(QStringLiteral("/tmp/nk-fuzz-feedback"), QStringLiteral("pw3456789"));
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype cut = qMin<qsizetype>(data[0], bytes.size());
    nk::relay::HttpRequestParser parser(4096);
    nk::relay::HttpRequestParser::State state = parser.feed(bytes.left(cut));
    if (state == nk::relay::HttpRequestParser::State::NeedMore) state = parser.feed(bytes.mid(cut));
    if (state == nk::relay::HttpRequestParser::State::Bad && parser.errorStatus() < 400) std::abort();
    if (state != nk::relay::HttpRequestParser::State::Complete) return 0;
    if (parser.request().body.size() > 4096) std::abort();
    const auto reply = service.answer(parser.request());
    if (reply.status < 200 || reply.body.isEmpty()) std::abort();
    for (const auto kind : {nk::relay::FeedbackStore::Kind::File, nk::relay::FeedbackStore::Kind::Info})
        if (feedback.answer(kind, parser.request()).status < 200) std::abort();
    return 0;
}
