#pragma once
// A recording stand-in for the engine: every IRoutine slot is recorded with
// its arguments (as text) and answers from tables the test fills. Hooks let a
// test act inside a call, as the engine fills out-parameters or takes an
// annotation. FakeEngine puts it behind the engine library's exported
// functions; a test core can also hold one directly.

#include "bridge/EngineLibrary.h"

#include <LqRoutine/IRoutine.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct EngineCall {
    int slot;  // -1 for an exported function of the library
    std::string name;
    std::vector<std::string> args;

    // "Name(arg, arg)"
    std::string text() const;
};

class FakeRoutine final : public IRoutine {
public:
    std::vector<EngineCall> calls;
    // Answers; a bool slot answers true and a number slot 0 unless set here.
    std::map<std::string, bool> boolAnswers;
    std::map<std::string, long long> numberAnswers;
    std::map<int64_t, UserInfo> users;
    const UserInfo* me = nullptr;
    std::vector<IDCInfo> idcList;
    std::string currentIDC;
    ExtraInitParam lastExtraInitParam;
    LqDocument* document = nullptr;  // what DocOpen and DocGetCurrentDoc answer

    IChatEvent* chatSink = nullptr;
    IRoomEvent* roomSink = nullptr;
    IDocEvent* docSink = nullptr;
    IAudioEvent* audioSink = nullptr;
    ILodEvent* lodSink = nullptr;
    IVideoEvent* videoSink = nullptr;
    IVoteEvent* voteSink = nullptr;
    IAsEvent* asSink = nullptr;
    IQaEvent* qaSink = nullptr;

    // Run inside their slot, after it is recorded; unset by default.
    std::function<void(uint32_t, uint32_t, LqAnnoBase*)> onDocAddAnnotation;
    std::function<void(uint32_t, uint32_t, LqAnnoBase*)> onDocRemoveAnnotation;
    std::function<void(int32_t*, int32_t*, int32_t*, bool*)> onLodGetPlayParam;
    std::function<void(const CVoteGroup*)> onVoteAdd;
    std::function<void(const std::string&, const std::list<CVoteResultItem>&)> onVoteSubmit;
    std::function<void(std::string*)> onVoteExport;
    std::function<void(int32_t, const CardItemList&, int32_t)> onCardPublish;
    std::function<void(const CardIdList&)> onCardPublishResult;
    std::function<void(const CardIdList&)> onCardSubmit;
    std::function<void(int64_t, int32_t*, int32_t*, int32_t*, int32_t*)> onVideoGetParam;
    std::function<void(const std::string&, bool)> onQaPublish;

    // The calls as text, in order; with a name prefix only those.
    std::vector<std::string> texts(const std::string& prefix = std::string()) const;
    // The latest call as text, or "" before any.
    std::string last() const;
    int count(const std::string& name) const;
    void record(int slot, const char* name, std::vector<std::string> args);

    ~FakeRoutine() = default;

#include "FakeRoutineSlots.inc"

private:
    bool boolAnswer(const char* name) const;
    long long numberAnswer(const char* name) const;
};

// The library's exported functions, backed by FakeRoutine objects. Each
// RoutineInstance after a RoutineRelease makes a new one; all are kept so
// that tests can read them afterwards.
class FakeEngine {
public:
    // Installs the fake functions into EngineLibrary; uninstall() restores
    // the linked library.
    static void install();
    static void uninstall();
    // Forgets every object and counter.
    static void reset();

    static FakeRoutine* current();                // the live object, or null
    static FakeRoutine* last();                   // the latest object made
    static int objectsMade();
    static bool failInstance;                     // RoutineInstance answers null
    static int heartbeats;
    static std::vector<EngineCall> libraryCalls;  // every exported function called, in order
    // Run inside VlHeartBeat (an engine raising its events there).
    static std::function<void()> onHeartbeat;
};

std::string fmt(bool v);
std::string fmt(int32_t v);
std::string fmt(uint32_t v);
std::string fmt(int64_t v);
std::string fmt(uint16_t v);
std::string fmt(const std::string& v);
std::string fmt(const std::string* v);
std::string fmt(std::string* v);
std::string fmt(const STATE& v);
std::string fmt(const ExtraInitParam* v);
std::string fmt(const CardItemList& v);                  // [id:text,id:text]
std::string fmt(const CardIdList& v);                    // [id,id]
std::string fmt(const std::list<CVoteResultItem>& v);  // [question/option/essay,...]
template <class T>
std::string fmt(T* p) {
    return p ? "ptr" : "null";
}
template <class T>
std::string fmt(const T&) {
    return "...";
}
