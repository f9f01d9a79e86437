#include "MeetingRules.h"

#include "engine/protocol/ProtocolOps.h"

#include <QHash>

namespace nk::relay {
namespace op = nk::proto::op;

const std::vector<OperationRule>& MeetingRules::table() {
    static const std::vector<OperationRule> rows{
        // Room state. Host-only room keys ("room.lock", "mute.all", the chat
        // switches, "room.video.active", "KEY_TOP_*") are checked by key.
        {op::kDataSet, Who::Anyone, kNeedNothing, kCapNone},
        {op::kLockSet, Who::Host, kNeedNothing, kCapNone},
        {op::kPublishSet, Who::Anyone, kNeedNothing, kCapNone},
        {op::kRecordSet, Who::Host, kNeedNothing, kCapNone},
        // Participants.
        {op::kUserAudio, Who::Self, kNeedMicrophoneRights, kCapNone},
        {op::kUserVideo, Who::Self, kNeedNothing, kCapNone},
        {op::kVideoActive, Who::Self, kNeedNothing, kCapNone},
        {op::kVideoSync, Who::Anyone, kNeedNothing, kCapNone},
        {op::kUserTop, Who::Host, kNeedNothing, kCapNone},
        {op::kUserEject, Who::HostOrLineCaller, kNeedNothing, kCapNone},
        {op::kUserRename, Who::Self, kNeedNothing, kCapNone},
        {op::kHandUp, Who::Anyone, kNeedNothing, kCapNone},
        {op::kHandDown, Who::Self, kNeedNothing, kCapNone},
        {op::kRollcallStart, Who::Anyone, kNeedNothing, kCapNone},
        {op::kRollcallAck, Who::Anyone, kNeedNothing, kCapNone},
        {op::kTokenGet, Who::Anyone, kNeedNothing, kCapNone},
        {op::kTokenRelease, Who::Anyone, kNeedNothing, kCapNone},
        {op::kHostGrant, Who::Self, kNeedNothing, kCapNone},
        {op::kPresenterGrant, Who::Host, kNeedNothing, kCapNone},
        // Chat.
        {op::kChatPublic, Who::Anyone, kNeedChatAllowed | kNeedPublicChatOn, kCapNone},
        {op::kChatPanelist, Who::Anyone, kNeedChatAllowed, kCapNone},
        {op::kChatPrivate, Who::Anyone, kNeedChatAllowed | kNeedPrivateChatOn, kCapNone},
        {op::kChatEnable, Who::Host, kNeedNothing, kCapNone},
        // Lottery, notices, the web page.
        {op::kLotteryBegin, Who::Anyone, kNeedNothing, kCapNone},
        {op::kLotteryEnd, Who::Anyone, kNeedNothing, kCapNone},
        {op::kLotteryCancel, Who::Anyone, kNeedNothing, kCapNone},
        {op::kNoticeSend, Who::Anyone, kNeedNothing, kCapNone},
        {op::kWebLayout, Who::Anyone, kNeedNothing, kCapNone},
        {op::kWebPushQuantity, Who::Anyone, kNeedNothing, kCapNone},
        {op::kWebPushList, Who::Anyone, kNeedNothing, kCapNone},
        // Telephone: one line of one's own at a time without the host role.
        {op::kPhoneCall, Who::Anyone, kNeedNothing, kCapParticipants},
        {op::kPhoneCancel, Who::Anyone, kNeedNothing, kCapNone},
        // Audio and video.
        {op::kAudioMute, Who::Anyone, kNeedNothing, kCapNone},
        {op::kVideoDisplay, Who::Anyone, kNeedNothing, kCapNone},
        // Desktop share: the presenter's, one sharer at a time, and only the sharer ends it.
        {op::kAsBegin, Who::Presenter, kNeedNothing, kCapNone},
        {op::kAsEnd, Who::Anyone, kNeedNothing, kCapNone},
        // Documents and annotations. Opening under an id already open replaces that document.
        {op::kDocOpen, Who::Anyone, kNeedDocumentRights, kCapDocuments | kCapSnapshotBytes},
        {op::kDocPage, Who::Anyone, kNeedNothing, kCapNone},
        {op::kDocSave, Who::Anyone, kNeedNothing, kCapNone},
        {op::kDocClose, Who::Anyone, kNeedDocumentRights, kCapNone},
        // Drawing is the host's and the presenter's, as the clients offer it.
        {op::kAnnoAdd, Who::HostOrPresenter, kNeedAnnotationRights, kCapAnnotationsPerPage | kCapSnapshotBytes},
        {op::kAnnoRemove, Who::Anyone, kNeedAnnotationRights, kCapNone},
        // Clearing a page takes everyone's annotations away: the host's call.
        {op::kAnnoClear, Who::Host, kNeedNothing, kCapNone},
        // Live-on-demand media items: added by the presenter or the host. Its
        // owner's engine plays an item from its own file; the owner or a host
        // moves, pauses, stops and removes it, and the owner fails it; an item
        // that failed does not start again.
        {op::kLodAdd, Who::HostOrPresenter, kNeedNothing, kCapMediaItems},
        {op::kLodRemove, Who::Anyone, kNeedMediaRights, kCapNone},
        {op::kLodStart, Who::Anyone, kNeedMediaRights, kCapNone},
        {op::kLodSkip, Who::Anyone, kNeedMediaRights, kCapNone},
        {op::kLodPause, Who::Anyone, kNeedMediaRights, kCapNone},
        {op::kLodStop, Who::Anyone, kNeedMediaRights, kCapNone},
        {op::kLodFail, Who::Anyone, kNeedMediaRights, kCapNone},
        // The question board, surveys and answer cards are passed on as they come.
        {"qa.", Who::Anyone, kNeedNothing, kCapNone},
        {"vote.", Who::Anyone, kNeedNothing, kCapNone},
        {"card.", Who::Anyone, kNeedNothing, kCapNone},
    };
    return rows;
}

const OperationRule* MeetingRules::find(const QString& name) {
    static const QHash<QString, const OperationRule*> exact = [] {
        QHash<QString, const OperationRule*> map;
        for (const OperationRule& rule : table())
            if (!QLatin1String(rule.op).endsWith(u'.')) map.insert(QLatin1String(rule.op), &rule);
        return map;
    }();
    if (const OperationRule* rule = exact.value(name)) return rule;
    for (const OperationRule& rule : table()) {
        const QLatin1String family(rule.op);
        if (family.endsWith(u'.') && name.size() > family.size() && name.startsWith(family)) return &rule;
    }
    return nullptr;
}

QString MeetingRules::whoReason(const OperationRule& rule) {
    switch (rule.who) {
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
