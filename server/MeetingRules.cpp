#include "MeetingRules.h"

#include "engine/protocol/BoardLimits.h"
#include "engine/protocol/Frame.h"
#include "engine/protocol/ProtocolOps.h"

#include <QHash>

namespace nk::relay {
namespace op = nk::proto::op;

static_assert(kPassOnBytes == nk::proto::kMaxBody - 1024, "documents pass on in one frame with the sender added");

const std::vector<OperationRule>& MeetingRules::table() {
    static const std::vector<OperationRule> rows{
        // Room state. Host-only room keys ("room.lock", "mute.all", the chat
        // switches, "room.video.active", "KEY_TOP_*") are checked by key.
        {op::kDataSet, Who::Anyone, kNeedNothing, kCapNone, kKeyRequestBytes},
        {op::kLockSet, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kPublishSet, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kRecordSet, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Participants.
        {op::kUserAudio, Who::Self, kNeedMicrophoneRights, kCapNone, kSmallRequestBytes},
        {op::kUserVideo, Who::Self, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kVideoActive, Who::Self, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kVideoSync, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kUserTop, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kUserEject, Who::HostOrLineCaller, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kUserRename, Who::Self, kNeedNothing, kCapNone, kRenameRequestBytes},
        {op::kHandUp, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kHandDown, Who::Self, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kRollcallStart, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kRollcallAck, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kTokenGet, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kTokenRelease, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kHostGrant, Who::Self, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kPresenterGrant, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Chat.
        {op::kChatPublic, Who::Anyone, kNeedChatAllowed | kNeedPublicChatOn, kCapNone, kChatRequestBytes},
        {op::kChatPanelist, Who::Anyone, kNeedChatAllowed, kCapNone, kChatRequestBytes},
        {op::kChatPrivate, Who::Anyone, kNeedChatAllowed | kNeedPrivateChatOn, kCapNone, kChatRequestBytes},
        {op::kChatEnable, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Lottery, notices, the web page.
        {op::kLotteryBegin, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kLotteryEnd, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kLotteryCancel, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kNoticeSend, Who::Anyone, kNeedNothing, kCapNone, kNoticeRequestBytes},
        {op::kWebLayout, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kWebPushQuantity, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kWebPushList, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Telephone: one line of one's own at a time without the host role.
        {op::kPhoneCall, Who::Anyone, kNeedNothing, kCapParticipants, kSmallRequestBytes},
        {op::kPhoneCancel, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Audio and video.
        {op::kAudioMute, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kVideoDisplay, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Desktop share: the presenter's, one sharer at a time, and only the sharer ends it.
        {op::kAsBegin, Who::Presenter, kNeedNothing, kCapNone, kSmallRequestBytes},
        {op::kAsEnd, Who::Anyone, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Documents and annotations. Opening under an id already open replaces that document.
        {op::kDocOpen, Who::Anyone, kNeedDocumentRights, kCapDocuments | kCapSnapshotBytes, kPassOnBytes},
        // A page turn or animation step for everyone: the clients synchronise
        // the presenter's; anyone turns its own pages without asking.
        {op::kDocPage, Who::HostOrPresenter, kNeedNothing, kCapNone, kSmallRequestBytes},
        // The page a document restated after a restart was last turned to
        // ("restated"), said by its opener (Meeting::restatePage): only one
        // that could turn pages for everyone in the meeting before.
        {op::kDocPage, Who::FormerHostOrPresenter, kNeedNothing, kCapNone, kSmallRequestBytes, "restated"},
        {op::kDocSave, Who::Anyone, kNeedDocumentRights, kCapNone, kSmallRequestBytes},
        {op::kDocClose, Who::Anyone, kNeedDocumentRights, kCapNone, kSmallRequestBytes},
        // Drawing is the host's and the presenter's, as the clients offer it.
        {op::kAnnoAdd, Who::HostOrPresenter, kNeedAnnotationRights, kCapAnnotationsPerPage | kCapSnapshotBytes, kPassOnBytes},
        // An add restated after a restart ("author") is its vouched author's
        // (Meeting::restateAnnotation), from the opener of its document: only
        // one that could draw in the meeting before, so that nobody draws as
        // another through a document of its own.
        {op::kAnnoAdd, Who::FormerHostOrPresenter, kNeedAnnotationRights, kCapAnnotationsPerPage | kCapSnapshotBytes, kPassOnBytes,
         "author"},
        {op::kAnnoRemove, Who::Anyone, kNeedAnnotationRights, kCapNone, kSmallRequestBytes},
        // Clearing a page takes everyone's annotations away: the host's call.
        {op::kAnnoClear, Who::Host, kNeedNothing, kCapNone, kSmallRequestBytes},
        // Live-on-demand media items: added by the presenter or the host. Its
        // owner's engine plays an item from its own file; the owner or a host
        // (not another presenter) starts, moves, pauses, stops and removes it,
        // and the owner fails it; an item that failed does not start again.
        {op::kLodAdd, Who::HostOrPresenter, kNeedNothing, kCapMediaItems, kMediaItemRequestBytes},
        {op::kLodRemove, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        {op::kLodStart, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        {op::kLodSkip, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        {op::kLodPause, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        {op::kLodStop, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        {op::kLodFail, Who::Anyone, kNeedMediaRights, kCapNone, kSmallRequestBytes},
        // The question board, surveys and answer cards are passed on as they
        // come; the service counts the questions, answers, surveys and
        // submitters that every engine keeps (engine/protocol/BoardLimits.h,
        // BoardLedger), and a question's state or a survey's publishing,
        // results, close and deletion are its owner's or the host's.
        {"qa.add", Who::Anyone, kNeedNothing, kCapBoard, nk::proto::kMaxBoardTextBytes},
        {"qa.answer", Who::Anyone, kNeedNothing, kCapBoard, nk::proto::kMaxBoardTextBytes},
        {"qa.state", Who::Anyone, kNeedBoardRights, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"qa.board", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"vote.add", Who::Anyone, kNeedNothing, kCapBoard, nk::proto::kMaxSurveyBytes},
        {"vote.del", Who::Anyone, kNeedBoardRights, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"vote.publish", Who::Anyone, kNeedBoardRights, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"vote.result", Who::Anyone, kNeedBoardRights, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"vote.submit", Who::Anyone, kNeedNothing, kCapBoard, nk::proto::kMaxBoardSmallBytes},
        {"vote.deadline", Who::Anyone, kNeedBoardRights, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"vote.url", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxBoardUrlBytes},
        {"card.publish", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxCardBytes},
        {"card.result", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"card.submit", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxBoardSmallBytes},
        {"card.end", Who::Anyone, kNeedNothing, kCapNone, nk::proto::kMaxBoardSmallBytes},
    };
    return rows;
}

const OperationRule* MeetingRules::find(const QString& name) {
    static const QHash<QString, const OperationRule*> exact = [] {
        QHash<QString, const OperationRule*> map;
        for (const OperationRule& rule : table())
            if (!rule.form && !QLatin1String(rule.op).endsWith(u'.')) map.insert(QLatin1String(rule.op), &rule);
        return map;
    }();
    if (const OperationRule* rule = exact.value(name)) return rule;
    for (const OperationRule& rule : table()) {
        const QLatin1String family(rule.op);
        if (family.endsWith(u'.') && name.size() > family.size() && name.startsWith(family)) return &rule;
    }
    return nullptr;
}

const OperationRule* MeetingRules::find(const QJsonObject& request) {
    const QString name = request.value(QLatin1String("op")).toString();
    for (const OperationRule& rule : table())
        if (rule.form && name == QLatin1String(rule.op) && request.contains(QLatin1String(rule.form))) return &rule;
    return find(name);
}

QString MeetingRules::whoReason(const OperationRule& rule) {
    switch (rule.who) {
    case Who::FormerHostOrPresenter:
        return QStringLiteral("a restated \"%1\" needs the host or the presenter role in the meeting before").arg(QLatin1String(rule.op));
    case Who::Host: return QStringLiteral("\"%1\" needs the host role").arg(QLatin1String(rule.op));
    case Who::Presenter: return QStringLiteral("\"%1\" needs the presenter role").arg(QLatin1String(rule.op));
    case Who::HostOrPresenter: return QStringLiteral("\"%1\" needs the host or the presenter role").arg(QLatin1String(rule.op));
    case Who::HostOrLineCaller:
        return QStringLiteral("\"%1\" needs the host role, or a telephone line of one's own").arg(QLatin1String(rule.op));
    case Who::Self: return QStringLiteral("acting on another participant needs the host role");
    case Who::Anyone: break;
    }
    return {};
}

}  // namespace nk::relay
