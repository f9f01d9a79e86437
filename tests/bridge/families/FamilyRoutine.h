/*
 * Tests prepare this object before a call and read it afterwards. Answers go into the maps under a
 * slot's bare name, and the finished text of each call lands in one ordered vector. The private
 * helpers do the work in between: the arg overloads turn each argument into text, record joins the
 * pieces, and the two lookups supply the return value. A test that expects a certain line
 * therefore depends on the exact format of those overloads.
 */
#pragma once
// A recording stand-in for the engine object: every IRoutine slot writes one
// "Name(arg, arg)" line and answers from the tables below (a bool slot true
// and a number slot 0 unless set). Hooks let a test act inside a call, as
// the engine fills out-parameters or takes an annotation.

#include <LqRoutine/IRoutine.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

class FamilyRoutine final : public IRoutine {
public:
    std::vector<std::string> calls;
    // The key is the slot name alone, such as "LodStart", without the arguments. An entry holds
    // for every later call of that slot until the test changes it.
    std::map<std::string, bool> boolAnswers;
    std::map<std::string, long long> numberAnswers;
    LqDocument* document = nullptr;

    IChatEvent* chatSink = nullptr;
    IRoomEvent* roomSink = nullptr;
    IDocEvent* docSink = nullptr;
    IAudioEvent* audioSink = nullptr;
    ILodEvent* lodSink = nullptr;
    IVideoEvent* videoSink = nullptr;
    IVoteEvent* voteSink = nullptr;
    IAsEvent* asSink = nullptr;
    IQaEvent* qaSink = nullptr;

    // The hooks start as lambdas that do nothing, so they can be called without a check. Assigning
    // nullptr to one would make its next call throw std::bad_function_call.
    std::function<void(uint32_t, uint32_t, LqAnnoBase*)> onDocAddAnnotation = [](uint32_t, uint32_t, LqAnnoBase*) {};
    std::function<void(uint32_t, uint32_t, LqAnnoBase*)> onDocRemoveAnnotation = [](uint32_t, uint32_t,
                                                                                    LqAnnoBase*) {};
    std::function<void(int32_t*, int32_t*, int32_t*, bool*)> onLodGetPlayParam = [](int32_t*, int32_t*, int32_t*,
                                                                                    bool*) {};
    std::function<void(const CVoteGroup*)> onVoteAdd = [](const CVoteGroup*) {};
    std::function<void(const std::string&, const std::list<CVoteResultItem>&)> onVoteSubmit =
        [](const std::string&, const std::list<CVoteResultItem>&) {};
    std::function<void(std::string*)> onVoteExport = [](std::string*) {};
    std::function<void(int32_t, const CardItemList&, int32_t)> onCardPublish = [](int32_t, const CardItemList&,
                                                                                  int32_t) {};
    std::function<void(const CardIdList&)> onCardPublishResult = [](const CardIdList&) {};
    std::function<void(const CardIdList&)> onCardSubmit = [](const CardIdList&) {};
    std::function<void(int64_t, int32_t*, int32_t*, int32_t*, int32_t*)> onVideoGetParam =
        [](int64_t, int32_t*, int32_t*, int32_t*, int32_t*) {};
    std::function<void(const std::string&, bool)> onQaPublish = [](const std::string&, bool) {};

    ~FamilyRoutine() = default;

    // The calls whose text starts with `prefix`, in order.
    std::vector<std::string> matching(const std::string& prefix) const {
        std::vector<std::string> found;
        // rfind with position 0 matches only at the start of the text, so "LodSt" finds
        // "LodStart(..." and "LodStop(...", but not a call that has it in an argument.
        for (const auto& call : calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
    std::string last() const { return calls.empty() ? std::string() : calls.back(); }

#include "FamilyRoutineSlots.inc"

private:
    static std::string arg(const std::string& s) { return "\"" + s + "\""; }
    // Being no template, this overload beats the integral one below for a bool, which prints
    // "true" rather than "1".
    static std::string arg(bool b) { return b ? "true" : "false"; }
    static std::string arg(float f) {
        std::ostringstream out;
        out << f;
        return out.str();
    }
    // Enums print as their number, and so does int8_t, which would otherwise come out as a
    // character.
    template <class T, std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int> = 0>
    static std::string arg(T value) {
        return std::to_string(static_cast<long long>(value));
    }
    // Addresses differ from run to run, so only null or not is shown. A plain char pointer also
    // lands here and prints "ptr"; text must arrive as std::string.
    template <class T>
    static std::string arg(T* pointer) {
        return pointer ? "ptr" : "null";
    }
    static std::string arg(const STATE& state) { return std::to_string(state.value); }
    static std::string arg(const CardItemList& items) {
        std::string text = "[";
        // The size is 1 only while the text is just "[", which keeps a comma from the first item:
        // "[1:a]", then "[1:a,2:b]".
        for (const auto& item : items) text += (text.size() > 1 ? "," : "") + std::to_string(item.first) + ":" + item.second;
        return text + "]";
    }
    static std::string arg(const CardIdList& items) {
        std::string text = "[";
        for (int32_t item : items) text += (text.size() > 1 ? "," : "") + std::to_string(item);
        return text + "]";
    }
    static std::string arg(const std::list<CVoteResultItem>& answers) {
        std::string text = "[";
        // An empty essay answer still leaves its slash, as in "[q1/o1/,q1/o2/]".
        for (const auto& a : answers)
            text += (text.size() > 1 ? "," : "") + a.questionID + "/" + a.optionID + "/" + a.essayAnswer;
        return text + "]";
    }

    void record(const char* name, std::vector<std::string> args) {
        std::string text = std::string(name) + "(";
        for (size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + args[i];
        calls.push_back(text + ")");
    }
    bool boolAnswer(const char* name) const {
        // find leaves the map untouched, where operator[] would insert false and turn the default
        // around.
        auto it = boolAnswers.find(name);
        return it == boolAnswers.end() ? true : it->second;
    }
    long long numberAnswer(const char* name) const {
        auto it = numberAnswers.find(name);
        return it == numberAnswers.end() ? 0 : it->second;
    }
};
