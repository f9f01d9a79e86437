/*
 * Turns engine callbacks into text lines for the sink, apart from a few capture queries that are
 * answered silently. A callback gathers its arguments in a QJsonObject, using the small converters
 * at the top for strings, blobs and shared structures, and report() makes the line. Incoming
 * camera and desktop frames also go to an optional saver before they are reported, and capture
 * requests are served by the optional camera and desktop. installOn() connects the object to a
 * routine, and removeFrom() disconnects whatever is connected there.
 */
#include "EventLines.h"

#include "engine/media/TestMedia.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The explicit length keeps an embedded zero byte from cutting the text short. Bytes that are not
// valid UTF-8 become replacement characters, so the line does not always give back the exact
// input.
QString str(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A blob by its length and SHA-256, so that participants can compare pages.
QString digest(const std::string& s) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(s.data(), qsizetype(s.size())), QCryptographicHash::Sha256).toHex());
}

QJsonObject item(const LiveodItem* item) {
    if (!item) return {};
    return {{"type", item->type}, {"id", str(item->strID)}, {"name", str(item->strName)},
            {"totalTime", qint64(item->dwTotalTime)}, {"currentTime", qint64(item->dwCurrentTime)}, {"times", item->nPlayTimes}};
}

QJsonObject group(const CVoteGroup* group, int64_t optUser) {
    // Without a group, optUser is still reported, next to an empty id. Owner and submitters are
    // then left out rather than set to 0.
    if (!group) return {{"id", QString()}, {"by", qint64(optUser)}};
    return {{"id", str(group->ID)}, {"by", qint64(optUser)}, {"owner", qint64(group->ownerID)}, {"submitters", qint64(group->users.size())}};
}

}  // namespace

// Each setter gets this same object through a different base interface, nine in all. The routine
// is given a bare pointer, so this object has to stay alive until removeFrom() has run or other
// receivers are set. An interface added to the class needs a line here and one in removeFrom().
void EventLines::installOn(IRoutine* routine) {
    routine->SetRoomEvent(this);
    routine->SetChatEvent(this);
    routine->SetAsEvent(this);
    routine->SetAudioEvent(this);
    routine->SetVideoEvent(this);
    routine->SetLodEvent(this);
    routine->SetDocEvent(this);
    routine->SetQaEvent(this);
    routine->SetVoteEvent(this);
}

// Clears the nine receivers without checking who they are, so another object that was installed on
// the routine later is disconnected too.
void EventLines::removeFrom(IRoutine* routine) {
    routine->SetRoomEvent(nullptr);
    routine->SetChatEvent(nullptr);
    routine->SetAsEvent(nullptr);
    routine->SetAudioEvent(nullptr);
    routine->SetVideoEvent(nullptr);
    routine->SetLodEvent(nullptr);
    routine->SetDocEvent(nullptr);
    routine->SetQaEvent(nullptr);
    routine->SetVoteEvent(nullptr);
}

// A null user becomes an id of JSON null, which can't be mistaken for a user whose id is 0.
// Callers such as OnRoomUserUpdate() add their own keys to the returned object.
QJsonObject EventLines::user(const UserInfo* info) {
    if (!info) return {{"id", QJsonValue::Null}};
    return {{"id", qint64(info->userID)},   {"name", str(info->userName)},      {"role", info->role},
            {"privilege", qint64(info->privilege)}, {"status", qint64(info->status)}, {"userType", info->userType},
            {"data", str(info->userData)},  {"order", qint64(info->order)}};
}

// QJsonObject keeps its keys sorted, so the line lists them alphabetically and not in the order a
// callback wrote them. Compact output has no line breaks, and those inside strings are escaped, so
// an event stays on one line whatever text it carries. Without arguments the line ends in "{}".
// The sink runs inside the callback, on the calling thread, and must hold a function: calling an
// empty std::function throws std::bad_function_call.
void EventLines::report(const char* event, const QJsonObject& args) {
    m_sink(QLatin1String(event) + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
}

// An int8_t is promoted to int on its way into the JSON value, so flags like this one appear as
// numbers: 1, not true.
void EventLines::OnInit(int8_t connected) { report("OnInit", {{"connected", connected}}); }
// svrFailover 0 gives failover 0 and newMeeting 0, 1 gives 1 and 0, and 2 gives 1 and 1. Any other
// nonzero value is reported like 1.
void EventLines::OnRoomJoin(JoinResult result, int64_t myUserID, int8_t svrFailover) {
    // "failover" 1 for every rejoin; "newMeeting" 1 for one into the new
    // meeting of a restarted service.
    report("OnRoomJoin", {{"result", int(result)},
                          {"me", qint64(myUserID)},
                          {"failover", svrFailover != 0 ? 1 : 0},
                          {"newMeeting", svrFailover == 2 ? 1 : 0}});
}
void EventLines::OnRoomLeave(LeaveReason reason) { report("OnRoomLeave", {{"reason", int(reason)}}); }
void EventLines::OnRoomReconnecting() { report("OnRoomReconnecting"); }
void EventLines::OnRoomLock(int8_t locked) { report("OnRoomLock", {{"locked", locked}}); }
void EventLines::OnRoomPublish(const STATE& state) { report("OnRoomPublish", {{"state", state.value}}); }
void EventLines::OnRoomRecord(const STATE& state) { report("OnRoomRecord", {{"state", state.value}}); }
// The cast to qint64 selects one QJsonValue constructor. Where int64_t is long and qint64 is long
// long, the uncast value would be ambiguous between the numeric constructors.
void EventLines::OnRoomData(const std::string& key, int64_t value) { report("OnRoomData", {{"key", str(key)}, {"value", qint64(value)}}); }
void EventLines::OnRoomUserJoin(const UserInfo* info) { report("OnRoomUserJoin", user(info)); }
void EventLines::OnRoomUserUpdate(const UserInfo* info, UserUpdateFlag flag) {
    QJsonObject args = user(info);
    args.insert("flag", int(flag));
    report("OnRoomUserUpdate", args);
}
void EventLines::OnRoomUserLeave(int64_t userID) { report("OnRoomUserLeave", {{"id", qint64(userID)}}); }
void EventLines::OnRoomBroadcastMsg(const std::string& message) { report("OnRoomBroadcastMsg", {{"text", str(message)}}); }
void EventLines::OnRoomRollcall(int32_t countDown) { report("OnRoomRollcall", {{"count", countDown}}); }
void EventLines::OnRoomRollcallAck(int64_t userID) { report("OnRoomRollcallAck", {{"id", qint64(userID)}}); }
void EventLines::OnRoomHandup(int64_t userID, const std::string& data) {
    report("OnRoomHandup", {{"id", qint64(userID)}, {"extra", str(data)}});
}
void EventLines::OnRoomHanddown(int64_t userID) { report("OnRoomHanddown", {{"id", qint64(userID)}}); }
void EventLines::OnRoomPhoneServiceStatus(int8_t available) { report("OnRoomPhoneServiceStatus", {{"available", available}}); }
// val comes in by reference and is left as it is, so the line shows what the engine passed. The
// string overload writes the same event name; a reader tells the two apart by whether value is a
// JSON number or a string.
bool EventLines::OnSettingQuery(const std::string& key, int32_t& val) {
    report("OnSettingQuery", {{"key", str(key)}, {"value", val}});
    return false;
}
bool EventLines::OnSettingQuery(const std::string& key, std::string& valStr) {
    report("OnSettingQuery", {{"key", str(key)}, {"value", str(valStr)}});
    return false;
}
bool EventLines::OnSettingSet(const std::string& key, int32_t val) {
    report("OnSettingSet", {{"key", str(key)}, {"value", val}});
    return false;
}
bool EventLines::OnSettingSet(const std::string& key, const std::string& valStr) {
    report("OnSettingSet", {{"key", str(key)}, {"value", str(valStr)}});
    return false;
}
void EventLines::OnUpgradeNotify(const std::string& downloadUrl) { report("OnUpgradeNotify", {{"url", str(downloadUrl)}}); }
void EventLines::OnNetworkReport(uint8_t level) { report("OnNetworkReport", {{"level", level}}); }
// Widening the uint32_t values keeps large rates positive: 3000000000 would turn negative in a
// 32-bit int.
void EventLines::OnNetworkBandwidth(uint32_t bpsSend, uint32_t bpsRecv) {
    report("OnNetworkBandwidth", {{"send", qint64(bpsSend)}, {"receive", qint64(bpsRecv)}});
}
void EventLines::OnLottery(uint8_t type, const std::string& userList) { report("OnLottery", {{"type", type}, {"names", str(userList)}}); }
void EventLines::OnRoomWebLayoutChange(LQ_WEB_LAYOUT layout) { report("OnRoomWebLayoutChange", {{"layout", int(layout)}}); }
void EventLines::OnRoomPushUserQuantity2WebChange(int8_t on) { report("OnRoomPushUserQuantity2WebChange", {{"on", on}}); }
void EventLines::OnRoomPushUserList2WebChange(int8_t on) { report("OnRoomPushUserList2WebChange", {{"on", on}}); }

void EventLines::OnChatJoinConfirm(int8_t result) { report("OnChatJoinConfirm", {{"result", result}}); }
void EventLines::OnChatMessage(int64_t senderID, const std::string& userName, int32_t msgType, const std::string& msg,
                               const std::string& rich) {
    report("OnChatMessage", {{"from", qint64(senderID)}, {"name", str(userName)}, {"kind", msgType}, {"text", str(msg)}, {"rich", str(rich)}});
}
void EventLines::OnChatMyselfEnable(int8_t enabled) { report("OnChatMyselfEnable", {{"enabled", enabled}}); }
void EventLines::OnChatEmotionIconUpdate(const std::string& iconUrl) { report("OnChatEmotionIconUpdate", {{"url", str(iconUrl)}}); }
void EventLines::OnChatWithPersionFailed(const std::string& msg, const std::string& rich) {
    report("OnChatWithPersionFailed", {{"text", str(msg)}, {"rich", str(rich)}});
}

void EventLines::OnAudioJoinConfirm(int8_t result) { report("OnAudioJoinConfirm", {{"result", result}}); }
void EventLines::OnAudioMicAvailable(int8_t available) { report("OnAudioMicAvailable", {{"available", available}}); }
void EventLines::OnAudioMicOpened() { report("OnAudioMicOpened"); }
void EventLines::OnAudioMicClosed() { report("OnAudioMicClosed"); }
void EventLines::OnAudioMicLevel(uint16_t level) { report("OnAudioMicLevel", {{"level", level}}); }
void EventLines::OnAudioMicVolume(uint16_t volume) { report("OnAudioMicVolume", {{"volume", volume}}); }
void EventLines::OnAudioSpeakerAvailable(int8_t available) { report("OnAudioSpeakerAvailable", {{"available", available}}); }
void EventLines::OnAudioSpeakerOpened() { report("OnAudioSpeakerOpened"); }
void EventLines::OnAudioSpeakerClosed() { report("OnAudioSpeakerClosed"); }
void EventLines::OnAudioSpeakerLevel(uint16_t level) { report("OnAudioSpeakerLevel", {{"level", level}}); }
// Shares its event name with the overload above; the id key marks the line as the level of one
// user.
void EventLines::OnAudioSpeakerLevel(uint16_t level, int64_t userId) {
    report("OnAudioSpeakerLevel", {{"level", level}, {"id", qint64(userId)}});
}
void EventLines::OnAudioSpeakerVolume(uint16_t volume) { report("OnAudioSpeakerVolume", {{"volume", volume}}); }
void EventLines::OnAudioStreamPlayStatus(AudioStreamStatus status) { report("OnAudioStreamPlayStatus", {{"status", int(status)}}); }

void EventLines::OnVideoJoinConfirm(int8_t result) { report("OnVideoJoinConfirm", {{"result", result}}); }
void EventLines::OnVideoCameraAvailiable(int8_t available) { report("OnVideoCameraAvailiable", {{"available", available}}); }
void EventLines::OnVideoCameraOpened() { report("OnVideoCameraOpened"); }
void EventLines::OnVideoCameraClosed() { report("OnVideoCameraClosed"); }
void EventLines::OnVideoJoin(const UserInfo* info) { report("OnVideoJoin", user(info)); }
void EventLines::OnVideoLeave(int64_t userId) { report("OnVideoLeave", {{"id", qint64(userId)}}); }
void EventLines::OnVideoActived(const UserInfo* info, int8_t bActived) {
    QJsonObject args = user(info);
    args.insert("active", bActived);
    report("OnVideoActived", args);
}
void EventLines::OnVideoDisplay(const UserInfo* info) { report("OnVideoDisplay", user(info)); }
void EventLines::OnVideoUndisplay(int64_t userId) { report("OnVideoUndisplay", {{"id", qint64(userId)}}); }
void EventLines::OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) {
    QJsonArray ids;
    for (int64_t id : userIds) ids.append(qint64(id));
    report("OnVideoSyncDisplay", {{"sync", bSync}, {"ids", ids}});
}
// The line describes the picture by size, format and byte count and leaves out the pixels. The
// saver gets those first, in whatever format they come. The display ratio is not used, hence the
// unnamed parameter.
void EventLines::OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat, float,
                                    const uint8_t* pData, int32_t iLen) {
    if (m_saver) m_saver->saveCamera(userId, nWidth, nHeight, dwFrameFormat, pData, iLen);
    QJsonObject args{{"id", qint64(userId)}, {"width", nWidth}, {"height", nHeight}, {"format", qint64(dwFrameFormat)}, {"bytes", iLen}};
    // A picture of the test media says which of its frames it is.
    if (dwFrameFormat == LQ_VIDEO_FORMAT_YUYV422 && nWidth > 0 && nHeight > 0 && int64_t(iLen) >= int64_t(nWidth) * nHeight * 2)
        if (const int stamp = nk::engine::media::TestMedia::stampOf(pData, nWidth, nHeight); stamp >= 0) args.insert("stamp", stamp);
    report("OnVideoData4Render", args);
}

void EventLines::OnDocJoinConfirm(int8_t result) { report("OnDocJoinConfirm", {{"result", result}}); }
void EventLines::OnDocOpened(LqDocument* doc) {
    report("OnDocOpened", {{"doc", doc ? qint64(doc->id()) : 0}, {"name", doc ? str(doc->name()) : QString()},
                           {"owner", doc ? qint64(doc->owner()) : 0}});
}
void EventLines::OnDocClosed(uint32_t docId) { report("OnDocClosed", {{"doc", qint64(docId)}}); }
void EventLines::OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) {
    report("OnDocGotoPage", {{"doc", qint64(docId)}, {"page", qint64(pageId)}, {"step", step}});
}
void EventLines::OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) {
    report("OnDocSavedOnServer", {{"doc", qint64(docId)}, {"saved", bRet}, {"bySelf", savedByMyself}});
}
void EventLines::OnDocPageReady(uint32_t docId, LqPage* page) {
    // Page 0 stands for a null page, and this shorter line has no size or hash keys.
    if (!page) {
        report("OnDocPageReady", {{"doc", qint64(docId)}, {"page", 0}});
        return;
    }
    report("OnDocPageReady", {{"doc", qint64(docId)}, {"page", qint64(page->id())},
                              {"width", page->width()}, {"height", page->height()},
                              {"data", qint64(page->data().size())}, {"dataSha256", digest(page->data())},
                              {"aniCfg", qint64(page->animationConfig().size())},
                              {"aniCfgSha256", digest(page->animationConfig())}});
}
// The common keys come first, then each cast adds what its type has. The casts are separate ifs
// and not an else chain, so an object that matches several types collects the keys of all of them,
// a later insert replacing an earlier one of the same name. For a null anno every dynamic_cast
// gives null, and the line holds just doc, page and anno 0.
void EventLines::OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) {
    QJsonObject args{{"doc", qint64(docId)}, {"page", qint64(pageId)}, {"anno", anno ? qint64(anno->id()) : 0}};
    if (anno) {
        args.insert("type", int(anno->type()));
        args.insert("owner", qint64(anno->owner()));
    }
    const auto corners = [](const tagRECT& r) { return QJsonArray{r.left, r.top, r.right, r.bottom}; };
    if (const auto* line = dynamic_cast<const LqAnnoLine*>(anno)) {
        args.insert("rect", corners(line->rect()));
        args.insert("color", qint64(line->color()));
        args.insert("size", int(line->lineSize()));
    }
    if (const auto* rect = dynamic_cast<const LqAnnoRect*>(anno)) {
        args.insert("rect", corners(rect->rect()));
        args.insert("color", qint64(rect->color()));
        args.insert("size", int(rect->lineSize()));
    }
    if (const auto* text = dynamic_cast<const LqAnnoText*>(anno)) {
        args.insert("rect", corners(text->rect()));
        args.insert("text", str(text->text()));
        args.insert("color", qint64(text->color()));
        args.insert("size", int(text->fontsize()));
    }
    if (const auto* pointer = dynamic_cast<const LqAnnoPointer*>(anno))
        args.insert("point", QJsonArray{pointer->point().x, pointer->point().y});
    // A stroke with the points (1,2) and (3,4) gives points 2 and xy [[1,2],[3,4]], in the order
    // the pen holds them.
    if (const auto* pen = dynamic_cast<const LqAnnoFreepen*>(anno)) {
        args.insert("points", int(pen->points().size()));
        QJsonArray xy;
        for (const tagPOINT& p : pen->points()) xy.append(QJsonArray{p.x, p.y});
        args.insert("xy", xy);
        args.insert("color", qint64(pen->color()));
        args.insert("size", int(pen->lineSize()));
        args.insert("highlight", pen->IsHighlight() != 0);
    }
    if (const auto* step = dynamic_cast<const LqAnnoFreepenEx*>(anno)) args.insert("step", int(step->StepType()));
    report("OnDocReceiveAnno", args);
}
void EventLines::OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t annoId) {
    report("OnDocRemoveAnno", {{"doc", qint64(docId)}, {"page", qint64(pageId)}, {"anno", qint64(annoId)}});
}

void EventLines::OnLodJoinConfirm(int8_t result) { report("OnLodJoinConfirm", {{"result", result}}); }
void EventLines::OnLodFailed(const std::string& strID) { report("OnLodFailed", {{"id", str(strID)}}); }
void EventLines::OnLodStart(const LiveodItem* i) { report("OnLodStart", item(i)); }
void EventLines::OnLodSkip(const LiveodItem* i) { report("OnLodSkip", item(i)); }
void EventLines::OnLodPause(const LiveodItem* i) { report("OnLodPause", item(i)); }
void EventLines::OnLodStop(const LiveodItem* i) { report("OnLodStop", item(i)); }
void EventLines::OnLodPlaying(const LiveodItem* i) { report("OnLodPlaying", item(i)); }
void EventLines::OnLodResourceAdd(const LiveodItem* i) { report("OnLodResourceAdd", item(i)); }
void EventLines::OnLodResourceRemove(const std::string& strID) { report("OnLodResourceRemove", {{"id", str(strID)}}); }
void EventLines::OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason) {
    report("OnLodRefused", {{"id", str(strID)}, {"request", str(request)}, {"reason", str(reason)}});
}

void EventLines::OnAsJoinConfirm(int8_t result) { report("OnAsJoinConfirm", {{"result", result}}); }
void EventLines::OnAsBegin(int64_t userId) { report("OnAsBegin", {{"id", qint64(userId)}}); }
void EventLines::OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) {
    if (m_saver) m_saver->saveDesktop(data, dataLen, width, height);
    report("OnAsData", {{"bytes", qint64(dataLen)}, {"width", width}, {"height", height}});
}
void EventLines::OnAsEnd() { report("OnAsEnd"); }
// The engine pulls pictures of the shared desktop through here. The desktop fills data, width and
// height; false means that there is no desktop or that its capture() failed. The sent saver gets
// exactly what the engine is about to receive, and only after a successful capture. No line is
// written.
bool EventLines::OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) {
    if (!m_desktop || !m_desktop->capture(data, width, height)) return false;
    if (m_sentSaver) m_sentSaver->saveSentDesktop(data, width, height);
    return true;
}
int32_t EventLines::OnAsQueryFps() { return m_desktop ? m_desktop->fps() : -1; }

bool EventLines::OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName, int32_t width,
                                          int32_t height, int32_t fps) {
    report("OnVideoStartCaptureVideo",
           {{"device", str(strUniqueName)}, {"width", width}, {"height", height}, {"fps", fps}});
    // Accepting takes precedence over a camera: the sink is kept for captureSink() and the camera
    // is not started, even if one is set. Otherwise the camera's own start decides the result, and
    // without a camera the start is refused. The request has been reported by then in each of
    // these cases.
    if (m_acceptCapture) {
        m_captureSink = vSink;
        return true;
    }
    return m_camera && m_camera->start(vSink, width, height, fps);
}
bool EventLines::OnVideoStopCaptureVideo() {
    report("OnVideoStopCaptureVideo");
    // Ends both ways of capturing, whichever was in use. Clearing the sink keeps captureSink()
    // from handing out a pointer after the stop, and the answer is true even when nothing was
    // running.
    if (m_camera) m_camera->stop();
    m_captureSink = nullptr;
    return true;
}
bool EventLines::OnVideoGetDevice(int32_t, std::string& strShortName, std::string& strUniqueName) {
    // Uses the same condition as OnVideoNumberOfCaptureDevices(), so a device is named exactly
    // when one is counted. The index is ignored because there is at most one device, and on false
    // both names stay as they were.
    if (!m_camera && !m_acceptCapture) return false;
    strShortName = strUniqueName = "synthetic-camera";
    return true;
}

void EventLines::OnQaJoinConfirm(int32_t result) { report("OnQaJoinConfirm", {{"result", result}}); }
void EventLines::OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable) {
    report("OnQaSettingUpdate", {{"autoDispatch", bAutoDispatch}, {"autoPublish", bAutoPublishQuestion}, {"enabled", bQAEnable}});
}
// A null question is reported with an empty id and the state alone. In the full line, published is
// compared with 0 and so is a JSON true or false, unlike the flags passed on as int8_t.
void EventLines::OnQaQuestion(const CQaQuestion* question, QA_STATE state) {
    if (!question) {
        report("OnQaQuestion", {{"id", QString()}, {"state", int(state)}});
        return;
    }
    report("OnQaQuestion", {{"id", str(question->id)},
                            {"state", int(state)},
                            {"owner", qint64(question->ownerID)},
                            {"answers", qint64(question->answers.size())},
                            {"published", question->published != 0}});
}

void EventLines::OnVoteJoinConfirm(int8_t result) { report("OnVoteJoinConfirm", {{"result", result}}); }
// The vote callbacks that carry a group differ only in the event name; group() gives them one
// shape, null included.
void EventLines::OnVoteAdd(const CVoteGroup* g, int64_t optUser) { report("OnVoteAdd", group(g, optUser)); }
void EventLines::OnVoteDel(const CVoteGroup* g, int64_t optUser) { report("OnVoteDel", group(g, optUser)); }
void EventLines::OnVotePublish(const CVoteGroup* g, int64_t optUser) { report("OnVotePublish", group(g, optUser)); }
void EventLines::OnVotePublishResult(const CVoteGroup* g, int64_t optUser) { report("OnVotePublishResult", group(g, optUser)); }
void EventLines::OnVoteSubmit(const CVoteGroup* g, int64_t optUser) { report("OnVoteSubmit", group(g, optUser)); }
void EventLines::OnVoteDeadline(const CVoteGroup* g, int64_t optUser) { report("OnVoteDeadline", group(g, optUser)); }
void EventLines::OnVotePostUrl(const std::string& url, int64_t optUser) { report("OnVotePostUrl", {{"url", str(url)}, {"by", qint64(optUser)}}); }

void EventLines::OnRoomPhoneCallingStatus(const std::string& number, int32_t reason, int32_t status) {
    report("OnRoomPhoneCallingStatus", {{"number", str(number)}, {"reason", reason}, {"status", status}});
}
// Items are written as pairs and not as an object keyed by the first value, so their order and any
// repeated value survive, as in [[1,"A"],[2,"B"]].
void EventLines::OnCardPublish(int32_t type, const CardItemList& items, int32_t timeout) {
    QJsonArray list;
    for (const auto& [n, t] : items) list.append(QJsonArray{n, str(t)});
    report("OnCardPublish", {{"type", type}, {"items", list}, {"timeout", timeout}});
}
// total is what the engine passed, while items is just the number of result entries; their
// contents are not in the line.
void EventLines::OnCardResultPublish(int32_t type, int32_t totalSubmitted, const CardResultList& items) {
    report("OnCardResultPublish", {{"type", type}, {"total", totalSubmitted}, {"items", int(items.size())}});
}
void EventLines::OnCardSubmit(int64_t userId, const CardIdList& itemIds) {
    QJsonArray list;
    for (int32_t id : itemIds) list.append(id);
    report("OnCardSubmit", {{"id", qint64(userId)}, {"items", list}});
}
void EventLines::OnCardEnd() { report("OnCardEnd"); }
