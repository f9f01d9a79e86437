#pragma once
// The control messages of the engine <-> relay protocol: the "op" of each
// JSON body and the fields it carries. User ids are JSON integers (64-bit);
// a participant travels as a "user" object:
//   {"id", "name", "role", "privilege", "status", "userType", "data", "order"}
// and, for one back after a restart of the relay, "former" {"run", "id"}: an
// earlier run of the relay and the id it had there, which the relay vouches
// for once in its run, at that place's first return.
// Every request the relay does not carry out is answered to the requester
// alone with "refused" {"request": op, "reason": text}; a refused "hello"
// also carries "fatal": true and the relay then closes the connection.
// Each message of the meeting that a returning join does not restate (all
// but the roster, the room's state, documents, media and the join's own
// answer) carries "n", a number that grows with every such message of the
// relay; an engine names the last one it handled as "got" in its hello and
// in bare pings (see kHello, kPing). The other way, every request of a
// place but the join and the leave carries "req", the engine's number for
// it in that place (from 1), and the relay names the highest it handled as
// "handled" in its pongs and a returning join's "joined"
// (MessageNumbers.h).

#include "engine/protocol/Frame.h"

namespace nk::proto::op {

// Engine -> relay.
inline constexpr char kHello[] = "hello";              // meeting, name, token, appVersion, appPlatform, audioCodec,
                                                       // resume (after a lost link: the secret of my held place),
                                                       // got (the last "n" I handled of that place; 0 for none)
inline constexpr char kProbe[] = "probe";              // (answered with probe.ok; used by --status)
inline constexpr char kPing[] = "ping";                // with "seq" answered by "pong" {seq}: the link's keep-alive
                                                       // (seq < 0, every second), the network meter's probes (seq > 0)
                                                       // and the engine's question how far the relay got with its
                                                       // requests (seq 0);
                                                       // without it, and with "got" (the last "n" I handled), an
                                                       // acknowledgement that nothing answers
inline constexpr char kJoin[] = "join";                // status, userType, name (after a lost link: the
                                                       // name I had, which a meeting new to me shows),
                                                       // former (after a lost link: {run, id, ticket} of
                                                       // the meeting I was in, from its "joined")
inline constexpr char kLeave[] = "leave";              // terminate
inline constexpr char kDataSet[] = "data.set";         // key, value
inline constexpr char kLockSet[] = "lock.set";         // locked
inline constexpr char kPublishSet[] = "publish.set";   // state
inline constexpr char kRecordSet[] = "record.set";     // state
inline constexpr char kUserAudio[] = "user.audio";     // id, open
inline constexpr char kUserVideo[] = "user.video";     // id, open; the host's open of another's camera reaches
                                                       // its owner alone as user.video (id, open, from), a request
inline constexpr char kUserTop[] = "user.top";         // id, top
inline constexpr char kUserEject[] = "user.eject";     // id, blockIP
inline constexpr char kUserRename[] = "user.rename";   // id, name, data
inline constexpr char kHandUp[] = "hand.up";           // extra
inline constexpr char kHandDown[] = "hand.down";       // all
inline constexpr char kRollcallStart[] = "rollcall.start";  // count
inline constexpr char kRollcallAck[] = "rollcall.ack";      // -
inline constexpr char kTokenGet[] = "token.get";       // token
inline constexpr char kTokenRelease[] = "token.release";  // -
inline constexpr char kHostGrant[] = "host.grant";     // id
inline constexpr char kPresenterGrant[] = "presenter.grant";  // id
inline constexpr char kChatPublic[] = "chat.public";   // text, rich
inline constexpr char kChatPanelist[] = "chat.panelist";  // text, rich
inline constexpr char kChatPrivate[] = "chat.private";  // to, text, rich
inline constexpr char kChatEnable[] = "chat.enable";   // id, enable
inline constexpr char kLotteryBegin[] = "lottery.begin";    // -
inline constexpr char kLotteryEnd[] = "lottery.end";        // text (the number of winners, default 1)
inline constexpr char kLotteryCancel[] = "lottery.cancel";  // -
inline constexpr char kNoticeSend[] = "notice.send";   // text, buffer

// Relay -> engine.
inline constexpr char kWelcome[] = "welcome";          // you, meeting, meetingName, siteId, webApiUrl, idcs[{id, name}]
inline constexpr char kProbeOk[] = "probe.ok";         // service
inline constexpr char kPong[] = "pong";                // seq (of the ping it answers), handled (in a place)
inline constexpr char kRefused[] = "refused";          // request, reason[, fatal]
inline constexpr char kJoined[] = "joined";            // result, you, users[], data[{key, value}], locked,
                                                       // publish, publishSeconds, record, tokens[{token, holder}],
                                                       // phoneService, resume (my place's secret; to me alone), handled,
                                                       // run (the relay's run), ticket (vouches for my id in
                                                       // this run to a later one; to me alone),
                                                       // media {docs[{doc, annos[{page, anno}]}], items[], sharer}
inline constexpr char kTicket[] = "ticket";            // run, ticket: my place's new ticket (to me alone), given
                                                       // the first time I gain the host or the presenter role;
                                                       // it replaces the one of my "joined"
inline constexpr char kUserJoin[] = "user.join";       // user
inline constexpr char kUserUpdate[] = "user.update";   // user, flag (kUpdate* below)
inline constexpr char kUserLeave[] = "user.leave";     // id
inline constexpr char kLeft[] = "left";                // reason (my own leave)
inline constexpr char kData[] = "data";                // key, value
inline constexpr char kLock[] = "lock";                // locked
inline constexpr char kPublish[] = "publish";          // state, seconds
inline constexpr char kRecord[] = "record";            // state
inline constexpr char kHandUpEvent[] = "hand.raised";  // id, extra
inline constexpr char kHandDownEvent[] = "hand.lowered";  // id
inline constexpr char kRollcall[] = "rollcall";        // count
inline constexpr char kRollcallAcked[] = "rollcall.acked";  // id
inline constexpr char kToken[] = "token";              // token, holder (0: free)
inline constexpr char kChat[] = "chat";                // from, name, kind (0 public, 1 panelist, 2 private), text, rich
inline constexpr char kChatSelf[] = "chat.self";       // enable
inline constexpr char kLottery[] = "lottery";          // type, names
inline constexpr char kNotice[] = "notice";            // text

// Both ways: the web-audience controls are echoed to everyone as they came.
inline constexpr char kWebLayout[] = "web.layout";         // layout
inline constexpr char kWebPushQuantity[] = "web.pushQuantity";  // on
inline constexpr char kWebPushList[] = "web.pushList";     // on

// The media and document families. Requests that the relay only passes on
// come back under the same op with "from" (the requester) added, to everyone
// (the requester included) unless marked "others".
inline constexpr char kAudioMute[] = "audio.mute";     // mute (status bit 0x10 of the requester)
inline constexpr char kVideoDisplay[] = "video.display";  // id, on: receive that participant's video frames
// Not passed on as they came: the relay answers them itself, to everyone.
inline constexpr char kVideoActive[] = "video.active";  // id, active; to everyone: user.update (status bit 0x2000
                                                        // of that participant), then id, active, from
inline constexpr char kVideoSync[] = "video.sync";      // sync; to everyone: sync, ids (the videos the requester
                                                        // displays), from
// Coded video (engine/protocol/VideoPacket.h). A receiver whose stream lost
// pictures asks for a key frame with "video.key" {id (the sender), channel};
// the relay asks the sender with "video.key" {channel} whenever one of the
// stream's receivers needs a key frame (it began the stream, fell behind or
// asked), and holds that stream's other pictures for that receiver until the
// key frame comes. "video.congestion" {channel} tells a sender that one of
// its receivers fell behind and lost pictures: it lowers its rate.
inline constexpr char kVideoKey[] = "video.key";
inline constexpr char kVideoCongestion[] = "video.congestion";
// Relay -> sender: "video.watched" {channel, watched}, whether anyone receives
// that stream of mine now (engine/protocol/StreamWatch.h).
inline constexpr char kVideoWatched[] = "video.watched";
inline constexpr char kAsBegin[] = "as.begin";         // -; to everyone: id (the sharer)
inline constexpr char kAsEnd[] = "as.end";             // -; to everyone: id (only from the sharer)
inline constexpr char kDocOpen[] = "doc.open";         // doc {id, name, type, owner, pages[{id, name, width, height, data}]}
inline constexpr char kDocPage[] = "doc.page";         // doc, page, step (others)
inline constexpr char kDocSave[] = "doc.save";         // doc
inline constexpr char kDocClose[] = "doc.close";       // doc, delete
inline constexpr char kAnnoAdd[] = "anno.add";         // doc, page, anno {id, type, owner, ...}
                                                       // (owner: the service's to say), author (a
                                                       // restatement's, Restatement.h)
inline constexpr char kAnnoRemove[] = "anno.remove";   // doc, page, id
inline constexpr char kAnnoClear[] = "anno.clear";     // doc, page
// Media items. The file stays in its owner's engine: the add names it and
// gives its length, and the item carries its owner and play count (the
// passes still to play from `current` on, the one it is in included). Only the
// owner or a host controls an item; one item plays at a time in a meeting,
// on the relay's clock. A skip with `times` is the owner's player beginning
// its next pass at `time`; the relay passes it on with "pass".
inline constexpr char kLodAdd[] = "lod.add";           // name, total, ref; to everyone: item {id, name, type, total, current, owner, times, stream}, ref
inline constexpr char kLodRemove[] = "lod.remove";     // id
inline constexpr char kLodStart[] = "lod.start";       // id, time, times; to everyone: item
inline constexpr char kLodSkip[] = "lod.skip";         // id, time[, times]; to everyone: item[, pass]
inline constexpr char kLodPause[] = "lod.pause";       // id; to everyone: item
inline constexpr char kLodStop[] = "lod.stop";         // id; to everyone: item
// The item's file cannot be played (its owner's engine says so); to everyone: id.
inline constexpr char kLodFail[] = "lod.fail";         // id

// The question board ("qa.add", "qa.answer", "qa.state", "qa.board"), surveys
// ("vote.add", "vote.del", "vote.publish", "vote.result", "vote.submit",
// "vote.deadline", "vote.url") and answer cards ("card.publish", "card.result",
// "card.submit", "card.end") are passed on to everyone with "from"; their
// fields are the engine's (BoardSession). The service adds the "owner" of the
// question or survey a request names, as it found it, and "reserved": true to
// an add or answer that counts in the host's and presenter's room
// (BoardLimits.h); a sender's own "reserved" does not pass.

// Telephone call-out, where the meeting has a telephone service ("phoneService"
// of "joined"). The caller alone gets the progress as "phone.status" {number,
// reason, status}: kPhoneConnecting while the call is set up, then either the
// join of the telephone participant (userType 12, user id: the number's digits,
// name: the number as dialled, data: the caller's id) for everyone, or one
// kPhoneEnded with the reason. A cancel ends the call (reason kPhoneCancelled)
// and removes its participant.
inline constexpr char kPhoneCall[] = "phone.call";      // number
inline constexpr char kPhoneCancel[] = "phone.cancel";  // number
inline constexpr char kPhoneStatus[] = "phone.status";  // number, reason, status (kPhone* below)
inline constexpr int kPhoneConnecting = 3;
inline constexpr int kPhoneEnded = 4;
// The reasons of kPhoneEnded.
inline constexpr int kPhoneFailed = 0;      // not a telephone number, or the line cannot be set up
inline constexpr int kPhoneCancelled = 1;
inline constexpr int kPhoneNoAnswer = 3;
inline constexpr int kPhoneBusy = 4;
inline constexpr int kPhoneTooLong = 9;     // more digits than a user id holds
inline constexpr int kPhoneMaxDigits = 18;

// Media channels. On the video and desktop channels the engine sends one
// coded picture per frame (engine/protocol/VideoPacket.h); the relay forwards
// it unchanged with the sender's user id (i64, big-endian) put in front.
inline constexpr int kChannelVideo = 1;    // to the participants who display the sender's video
inline constexpr int kChannelDesktop = 2;  // to everyone else, while the sender shares
// Sound: a body of u32 sequence, u32 timestamp (48 kHz samples) and one Opus
// packet of 20 ms (see engine/audio/AudioPacket.h), forwarded with the
// sender's id in front to everyone else, only while the sender's microphone
// is open and not muted (status bits 0x4 and 0x10). The codec is the hello's
// "audioCodec" (kAudioCodec); a meeting configured for another answers the
// join with result 5.
inline constexpr int kChannelAudio = kAudioChannel;
inline constexpr char kAudioCodec[] = "opus/48000/1";
// A shared media file's streams. The engine that plays an item sends its
// pictures (video packets, VP8) on kChannelLodVideo and its sound (audio
// bodies as above) on kChannelLodAudio; the relay takes them only from the
// owner of the item that plays, and forwards them on kChannelVideo and
// kChannelAudio to everyone else with the item's "stream" id in front
// (kLodUserId + the owner's id): the media pseudo-participant (role 0x20),
// whose streams every engine decodes, draws and mixes as a participant's.
// Key frame requests for that id on kChannelVideo reach the owner as
// op::kVideoKey on kChannelLodVideo.
inline constexpr int kChannelLodVideo = 4;
inline constexpr int kChannelLodAudio = 5;
inline constexpr long long kLodUserId = 0x0100000000000000LL;  // above every participant id

// The "flag" of user.update: what changed; the values of the engine's UserUpdateFlag.
inline constexpr int kUpdateAll = 0;
inline constexpr int kUpdateRole = 1;
inline constexpr int kUpdateStatus = 2;
inline constexpr int kUpdateName = 3;
inline constexpr int kUpdateOrder = 4;

}  // namespace nk::proto::op
