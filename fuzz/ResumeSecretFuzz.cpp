// The relay's reading of a hello's resume secret (a JSON hello, as it comes):
// a place is found only for its own participant's secret and identity.

#include "Meeting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static nk::relay::Meeting* meeting = [] {
        auto* m = new nk::relay::Meeting({"demo", "Demo", 10});
        m->join(1, QStringLiteral("ann"), 0x3, 0);
        m->join(2, QStringLiteral("bob"), 0x3, 0);
        m->drop(2);
        return m;
    }();
    const QJsonObject hello =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))).object();
    const QString name = hello.value(QLatin1String("name")).toString();
    const QString secret = hello.value(QLatin1String("resume")).toString();
    const qint64 place = meeting->placeFor(name, secret);
    if (place == 0) return 0;
    const nk::relay::Participant* p = meeting->find(place);
    if (!p || p->identity != name || p->resumeSecret != secret || !nk::relay::Meeting::isResumeSecret(secret)) std::abort();
    return 0;
}
