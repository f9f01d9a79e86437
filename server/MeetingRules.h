#pragma once
// The meeting service's rules in one table: for every request a participant
// may send, who may make it, the state it needs and the caps it touches.
// Meeting::handle and MeetingMedia::handle look the row up and check it before
// they act; a request without a row is refused as unknown. A refusal goes to
// the writer alone, with the reason, and the relay logs it.
//
// Pure data; any thread.

#include "engine/protocol/ChatLimits.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace nk::relay {

// Who may make the request.
enum class Who {
    Anyone,  // every participant present
    Self,    // on oneself; naming another participant ("id", or "all" set) needs the host role
    Host,    // the host alone, also when the request names the host itself
    HostOrLineCaller,  // the host, or the caller on a telephone line it called ("id")
    HostOrPresenter,   // the host or the presenter
    Presenter,         // the presenter alone, as the clients offer it (a host without the role included)
    // A participant back after a restart (its former place's first return
    // in this run) whose ticket vouches that it held the host or the
    // presenter role at some time in that earlier run; the roles held since
    // the restart do not count.
    FormerHostOrPresenter,
};

// The state a request needs, as bits.
enum Need : unsigned {
    kNeedNothing = 0,
    kNeedChatAllowed = 0x1,    // the writer's chat is not forbidden (status bit 0x80)
    kNeedPublicChatOn = 0x2,   // room key "room.enable.public.chat" is not 0 (a host is exempt)
    kNeedPrivateChatOn = 0x4,  // room key "room.enable.private.chat" is not 0 (a host is exempt)
    kNeedDocumentRights = 0x8, // closing, saving or replacing a document: its opener, the presenter or a host
    kNeedAnnotationRights = 0x10, // removing an annotation: its author or the host; an add under a
                                  // kept id only by its author, a stroke's later step extending it
    kNeedMediaRights = 0x20,   // controlling a media item: its owner (who added it) or a host
    kNeedMicrophoneRights = 0x40,  // opening one's own microphone: not under mute-all ("mute.all"),
                                   // the host and the presenter excepted
    kNeedBoardRights = 0x80,   // a question's or survey's owner (its sender) or the host
};

// The per-meeting caps a request may run into (MeetingSettings), as bits.
enum Cap : unsigned {
    kCapNone = 0,
    kCapParticipants = 0x1,        // maxParticipants, telephone participants included
    kCapDocuments = 0x2,           // maxDocuments
    kCapAnnotationsPerPage = 0x4,  // maxAnnotationsPerPage
    kCapMediaItems = 0x8,          // maxMediaItems
    kCapSnapshotBytes = 0x10,      // maxSnapshotBytes: what a newcomer is sent of documents and annotations
    kCapBoard = 0x20,              // the questions, answers, surveys and survey submitters kept per
                                   // sender and per meeting (engine/protocol/BoardLimits.h)
};

// The largest request of each kind, in bytes of its compact JSON body (the
// "op" included): the most the client or the bot writes of it, or for a
// request neither writes, the service's own figure. A larger one is refused.
inline constexpr int kSmallRequestBytes = 1024;      // numbers, flags, ids, a telephone number
// data.set: a key of at most kMaxRoomKeyLength UTF-16 units, each at its
// longest in JSON (an escape of 6 bytes), and the rest (a 64-bit value): 2,560.
inline constexpr int kMaxRoomKeyLength = 256;
inline constexpr int kKeyRequestBytes = 6 * kMaxRoomKeyLength + kSmallRequestBytes;
inline constexpr int kRenameRequestBytes = 2048;     // user.rename: a name of 64 characters and the user data
inline constexpr int kNoticeRequestBytes = 4096;     // notice.send
inline constexpr int kMediaItemRequestBytes = 4096;  // lod.add: a file's name and length
// A chat message's longest rich and plain text (engine/protocol/ChatLimits.h),
// each UTF-16 unit at its longest in JSON (an escape of 6 bytes), and the rest: 275,002.
inline constexpr int kChatRequestBytes =
    6 * (nk::proto::kMaxChatRichLength + nk::proto::kMaxChatPlainLength) + kSmallRequestBytes;
// Documents and annotations: what one frame passes on with the sender added.
inline constexpr int kPassOnBytes = 16 * 1024 * 1024 - 1024;

struct OperationRule {
    const char* op;  // the request's "op"; a name ending in "." covers a family of requests
    Who who;
    unsigned needs;
    unsigned caps;
    int maxBytes;    // the largest request, in bytes of its compact JSON body
    // A form of `op` with a row of its own: a request that carries this
    // field (a restatement after a restart) is judged by this row, any other
    // by the row without a form.
    const char* form = nullptr;
};

class MeetingRules {
public:
    static const std::vector<OperationRule>& table();
    // The row for a request's "op" (the row without a form), or null when
    // the service knows no such request.
    static const OperationRule* find(const QString& op);
    // The row for a request: its form's when it carries the field of one.
    static const OperationRule* find(const QJsonObject& request);
    // The wording of a refusal for a row's `who` or a need, for the answer and the log.
    static QString whoReason(const OperationRule& rule);
};

}  // namespace nk::relay
