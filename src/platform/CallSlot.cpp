#include "CallSlot.h"

#include "platform/Log.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace nk::callslot {

namespace {

std::mutex& entriesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Entry>& allEntries() {
    static std::vector<Entry> all;
    return all;
}

std::string readableName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

}  // namespace

bool add(const char* mangledName, bool (*isInstalled)(), void (*uninstall)()) {
    const std::string name = readableName(mangledName);
    {
        std::lock_guard<std::mutex> lock(entriesMutex());
        for (const Entry& e : allEntries())
            if (e.name == name) return true;
        allEntries().push_back({name, isInstalled});
    }
    addTestReset(name.c_str(), TestResetKind::Slot, uninstall);
    return true;
}

namespace {
std::atomic<RefusalHandler>& refusalHandler() {
    static std::atomic<RefusalHandler> handler{nullptr};
    return handler;
}
}  // namespace

void refused(const char* mangledName) {
    const std::string name = readableName(mangledName);
    nk::log::write(QStringLiteral("Upward calls: a second %1 was refused; the first stays").arg(QString::fromStdString(name)));
    if (RefusalHandler handler = refusalHandler().load()) handler(name);
}

RefusalHandler setRefusalHandler(RefusalHandler handler) { return refusalHandler().exchange(handler); }

std::vector<Entry> entries() {
    std::lock_guard<std::mutex> lock(entriesMutex());
    return allEntries();
}

std::vector<std::string> namesOnStandIn() {
    std::vector<std::string> names;
    for (const Entry& e : entries())
        if (!e.isInstalled()) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

void logStandIns() {
    for (const std::string& name : namesOnStandIn())
        nk::log::write(QStringLiteral("Upward calls: %1 answers through its stand-in").arg(QString::fromStdString(name)));
}

}  // namespace nk::callslot
