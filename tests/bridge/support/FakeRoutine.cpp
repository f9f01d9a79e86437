/*
 * Records engine calls as text and answers them from tables, so tests can compare whole call
 * sequences as strings. The fmt overloads turn arguments into that text, and FakeRoutine stores
 * it. Below them, a set of free functions replaces the engine library's entry points, sharing one
 * current object and a list that keeps earlier ones alive. Install the functions before code asks
 * for an engine, and reset only once nothing still holds a FakeRoutine pointer.
 */
#include "FakeRoutine.h"

#include <functional>

std::string EngineCall::text() const {
    std::string out = name + "(";
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ")";
}

// Matches the start of the name: "Video" selects both VideoActive and VideoGetParam, and the empty
// default selects everything. count() in contrast needs the exact name.
std::vector<std::string> FakeRoutine::texts(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const EngineCall& c : calls)
        if (c.name.compare(0, prefix.size(), prefix) == 0) out.push_back(c.text());
    return out;
}

std::string FakeRoutine::last() const { return calls.empty() ? std::string() : calls.back().text(); }

int FakeRoutine::count(const std::string& name) const {
    int n = 0;
    for (const EngineCall& c : calls) n += c.name == name;
    return n;
}

void FakeRoutine::record(int slot, const char* name, std::vector<std::string> args) {
    calls.push_back(EngineCall{slot, name, std::move(args)});
}

// Looks the name up without inserting it, so an unset slot answers true and the table stays as the
// test filled it.
bool FakeRoutine::boolAnswer(const char* name) const {
    auto it = boolAnswers.find(name);
    return it == boolAnswers.end() ? true : it->second;
}

long long FakeRoutine::numberAnswer(const char* name) const {
    auto it = numberAnswers.find(name);
    return it == numberAnswers.end() ? 0 : it->second;
}

std::string fmt(bool v) { return v ? "true" : "false"; }
std::string fmt(int32_t v) { return std::to_string(v); }
std::string fmt(uint32_t v) { return std::to_string(v); }
std::string fmt(int64_t v) { return std::to_string(v); }
std::string fmt(uint16_t v) { return std::to_string(v); }
std::string fmt(const std::string& v) { return "\"" + v + "\""; }
std::string fmt(const std::string* v) { return v ? fmt(*v) : "null"; }
// A non-const string pointer is treated as an output, so its content is not printed; the const
// overload above prints the quoted text.
std::string fmt(std::string* v) { return v ? "out" : "null"; }
std::string fmt(const STATE& v) { return "STATE " + std::to_string(v.value); }
std::string fmt(const ExtraInitParam* v) {
    if (!v) return "null";
    return "{" + fmt(v->enablePhoneSupport) + " " + fmt(v->autoRecordOnServer) + " " + fmt(v->videoMaxWidth) + " " +
           fmt(v->videoMaxHeight) + " " + fmt(v->videoMaxFps) + " " + fmt(v->videoAutoFps) + " " +
           fmt(v->fileshareMaxFileQuantity) + " " + fmt(v->fileshareMaxSizePerFile) + "}";
}

std::string fmt(const CardItemList& v) {
    std::string out = "[";
    // The opening bracket makes the size 1, so a larger size means an item was already written.
    // Items 1 "a" and 2 "b" give [1:a,2:b].
    for (const auto& item : v) out += (out.size() > 1 ? "," : "") + std::to_string(item.first) + ":" + item.second;
    return out + "]";
}
std::string fmt(const CardIdList& v) {
    std::string out = "[";
    for (int32_t id : v) out += (out.size() > 1 ? "," : "") + std::to_string(id);
    return out + "]";
}
std::string fmt(const std::list<CVoteResultItem>& v) {
    std::string out = "[";
    for (const auto& a : v) out += (out.size() > 1 ? "," : "") + a.questionID + "/" + a.optionID + "/" + a.essayAnswer;
    return out + "]";
}

// ---- FakeEngine ------------------------------------------------------------

namespace {

// Owning pointers keep each object at a fixed address while the vector grows, so g_current and
// pointers held by tests stay valid until reset.
std::vector<std::unique_ptr<FakeRoutine>>& made() {
    static std::vector<std::unique_ptr<FakeRoutine>> objects;
    return objects;
}

FakeRoutine* g_current = nullptr;

void note(const char* name, std::vector<std::string> args = {}) {
    // The library list takes a copy, because the arguments are moved into the current object
    // afterwards.
    FakeEngine::libraryCalls.push_back(EngineCall{-1, name, args});
    if (g_current) g_current->record(-1, name, std::move(args));
}

IRoutine* fakeRoutineInstance(int32_t reserved) {
    // Repeated calls return the same live object. failInstance only prevents creating one; an
    // object that already exists is still returned.
    if (!FakeEngine::failInstance && !g_current) {
        made().push_back(std::make_unique<FakeRoutine>());
        g_current = made().back().get();
    }
    // Noted after creation, so a new object's first record is the call that made it.
    note("RoutineInstance", {fmt(reserved)});
    return g_current;
}

void fakeRoutineRelease() {
    // Noted before the pointer is cleared, so the released object records its own release.
    note("RoutineRelease");
    g_current = nullptr;
}

void fakeHeartBeat() {
    // Heartbeats are counted, not added to libraryCalls, and the count is raised before the hook
    // runs.
    ++FakeEngine::heartbeats;
    if (FakeEngine::onHeartbeat) FakeEngine::onHeartbeat();
}

void fakeSetLogLevel(int32_t level) { note("set_log_level", {fmt(level)}); }
void fakeSetQaHistoryOff(int32_t off) { note("set_qa_history_off", {fmt(off)}); }
void fakeClearAudioPlaybuffer() { note("clear_audio_playbuffer"); }
void fakeSetAllowLodWithMic() { note("set_allow_lod_with_mic"); }

}  // namespace

bool FakeEngine::failInstance = false;
int FakeEngine::heartbeats = 0;
std::vector<EngineCall> FakeEngine::libraryCalls;
std::function<void()> FakeEngine::onHeartbeat;

void FakeEngine::install() {
    EngineLibrary::EntryPoints e;
    e.RoutineInstance = &fakeRoutineInstance;
    e.RoutineRelease = &fakeRoutineRelease;
    e.VlHeartBeat = &fakeHeartBeat;
    e.set_log_level = &fakeSetLogLevel;
    e.set_qa_history_off = &fakeSetQaHistoryOff;
    e.clear_audio_playbuffer = &fakeClearAudioPlaybuffer;
    e.set_allow_lod_with_mic = &fakeSetAllowLodWithMic;
    EngineLibrary::install(e);
}

void FakeEngine::uninstall() { EngineLibrary::install(EngineLibrary::linked()); }

void FakeEngine::reset() {
    // Cleared before the objects are destroyed, so it never points at a freed one.
    g_current = nullptr;
    made().clear();
    failInstance = false;
    heartbeats = 0;
    libraryCalls.clear();
    onHeartbeat = nullptr;
}

FakeRoutine* FakeEngine::current() { return g_current; }
FakeRoutine* FakeEngine::last() { return made().empty() ? nullptr : made().back().get(); }
// Includes released objects, since only reset empties the list.
int FakeEngine::objectsMade() { return int(made().size()); }
