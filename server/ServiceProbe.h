#pragma once
// Asks a relay whether it runs: connects, sends "probe", waits for
// "probe.ok". Blocks the calling thread up to the time-out.

#include <QString>

namespace nk::relay {

class ServiceProbe {
public:
    static bool answers(const QString& host, quint16 port, int timeoutMs);
};

}  // namespace nk::relay
