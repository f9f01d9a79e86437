#include "LodEngineRequests.h"

#include <atomic>

namespace {

// LodStop keeps the base version, which answers false too.
class NoEngine final : public LodEngineRequests {
public:
    bool LodStart(const std::string&, uint32_t, int32_t) override { return false; }
    bool LodSkip(const std::string&, uint32_t) override { return false; }
    bool LodPause(const std::string&) override { return false; }
};

std::atomic<LodEngineRequests*> g_installed{nullptr};

}  // namespace

// The pointer is borrowed: nothing here deletes it.
void LodEngineRequests::install(LodEngineRequests* requests) { g_installed.store(requests); }

LodEngineRequests& LodEngineRequests::current() {
    static NoEngine none;
    LodEngineRequests* installed = g_installed.load();
    return installed != nullptr ? *installed : none;
}
