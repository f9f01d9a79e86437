#pragma once
// What every event family of QNMeetingManager (audio, video, documents, chat,
// live-on-demand media, desktop sharing, questions, votes and cards, file
// transfer) needs of the manager's core. Each family is a base class of
// QNMeetingManager that brings its wrappers, handlers and object-level
// operations; the core answers these few calls. Sinks hold their family as
// their owner, which is the manager itself.

#include <cstdint>

class IRoutine;
class QNMeetingManager;

class QNMeetingManagerFamily {
public:
    // The engine object, or null before its creation and after invalidate.
    virtual IRoutine* routine() const = 0;

protected:
    virtual ~QNMeetingManagerFamily() = default;

    // The manager as its delegates receive it.
    virtual QNMeetingManager* meetingManager() = 0;
    // The engine library's exported functions of these families.
    virtual void engineClearAudioPlaybuffer() = 0;
    virtual void engineSetQaHistoryOff(int32_t off) = 0;
};

// The object-level rule: after its request line, an operation without an
// engine object logs "mRoutine is nil" and answers `fallback`.
#define NK_FAMILY_REQUIRE_ROUTINE(fallback)                       \
    do {                                                   \
        if (!this->routine()) {                            \
            LQSDK_LOG(QStringLiteral("mRoutine is nil"));  \
            return fallback;                               \
        }                                                  \
    } while (false)
