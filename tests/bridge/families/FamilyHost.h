/*
 * Lets the manager families run without a complete QNMeetingManager: one object inherits all nine
 * and answers their lookups for engine, delegates and observers from its own fields. A field is
 * read at each lookup, so a test can change or clear it between two calls, and null means that the
 * party is absent. Slot calls are recorded by the fake engine, the two library functions by
 * libraryCall, which also adds them to the engine's list when there is one.
 */
#pragma once
// The families of QNMeetingManager on a test core: the engine object, the
// delegates and the raw observers are plain fields the test sets, and the
// engine library's functions are recorded.

#include "FakeRoutine.h"

#include "bridge/QNMeetingManagerAudio.h"
#include "bridge/QNMeetingManagerChat.h"
#include "bridge/QNMeetingManagerDesktopShare.h"
#include "bridge/QNMeetingManagerDocument.h"
#include "bridge/QNMeetingManagerFile.h"
#include "bridge/QNMeetingManagerLod.h"
#include "bridge/QNMeetingManagerQa.h"
#include "bridge/QNMeetingManagerVideo.h"
#include "bridge/QNMeetingManagerVote.h"

#include <vector>

class FamilyHost final : public QNMeetingManagerAudio,
                         public QNMeetingManagerVideo,
                         public QNMeetingManagerDocument,
                         public QNMeetingManagerChat,
                         public QNMeetingManagerLod,
                         public QNMeetingManagerDesktopShare,
                         public QNMeetingManagerQa,
                         public QNMeetingManagerVote,
                         public QNMeetingManagerFile {
public:
    // Not owned, and neither are the raw delegate pointers below: the test has to keep them alive
    // while the host is used. The observers are shared, so the host keeps those alive itself.
    FakeRoutine* engine = nullptr;
    std::vector<std::string> libraryCalls;

    VLBroadcastAudioDelegate* audio = nullptr;
    std::shared_ptr<AudioDelegate> audioObserver;
    VLBroadcastVideoDelegate* video = nullptr;
    std::shared_ptr<VideoDelegate> videoObserver;
    VLBroadcastDocumentDelegate* document = nullptr;
    std::shared_ptr<DocDelegate> docObserver;
    VLBroadcastChatDelegate* chat = nullptr;
    std::shared_ptr<ChatDelegate> chatObserver;
    VLBroadcastLodDelegate* lod = nullptr;
    std::shared_ptr<LodDelegate> lodObserver;
    VLBroadcastASStreamDelegate* stream = nullptr;
    std::shared_ptr<ASDelegate> asObserver;
    VLBroadcastQuestionDelegate* question = nullptr;
    std::shared_ptr<QaDelegate> qaObserver;
    VLBroadcastInvestigationDelegate* investigation = nullptr;
    std::shared_ptr<VoteDelegate> voteObserver;
    std::shared_ptr<FileDelegate> fileObserver;

    // One override answers for every inherited family, so they all work on the same engine.
    IRoutine* routine() const override { return engine; }
    // What the delegates receive as the manager; never dereferenced.
    QNMeetingManager* managerSeen() { return reinterpret_cast<QNMeetingManager*>(this); }

    VLBroadcastAudioDelegate* audioDelegate() const override { return audio; }
    std::shared_ptr<AudioDelegate> audioController() const override { return audioObserver; }
    VLBroadcastVideoDelegate* videoDelegate() const override { return video; }
    std::shared_ptr<VideoDelegate> videoController() const override { return videoObserver; }
    VLBroadcastDocumentDelegate* documentDelegate() const override { return document; }
    std::shared_ptr<DocDelegate> docController() const override { return docObserver; }
    VLBroadcastChatDelegate* chatDelegate() const override { return chat; }
    std::shared_ptr<ChatDelegate> chatController() const override { return chatObserver; }
    VLBroadcastLodDelegate* lodDelegate() const override { return lod; }
    std::shared_ptr<LodDelegate> lodController() const override { return lodObserver; }
    VLBroadcastASStreamDelegate* streamDelegate() const override { return stream; }
    std::shared_ptr<ASDelegate> asController() const override { return asObserver; }
    VLBroadcastQuestionDelegate* questionDelegate() const override { return question; }
    std::shared_ptr<QaDelegate> qaController() const override { return qaObserver; }
    VLBroadcastInvestigationDelegate* investigationDelegate() const override { return investigation; }
    std::shared_ptr<VoteDelegate> voteController() const override { return voteObserver; }
    std::shared_ptr<FileDelegate> fileController() const override { return fileObserver; }

protected:
    // Gives the delegates an address for their first parameter and nothing more; the host is not a
    // QNMeetingManager, so a recorder must not use it as one.
    QNMeetingManager* meetingManager() override { return managerSeen(); }
    void engineClearAudioPlaybuffer() override { libraryCall("clear_audio_playbuffer", {}); }
    void engineSetQaHistoryOff(int32_t off) override { libraryCall("set_qa_history_off", {std::to_string(off)}); }

private:
    // A library function goes into libraryCalls and, with an engine object,
    // into its calls as well (slot -1), so one list shows the order of
    // library and slot calls.
    void libraryCall(const char* name, std::vector<std::string> args) {
        EngineCall call{-1, name, std::move(args)};
        // The text has to be taken before the call is moved into the engine's list; after the move
        // its strings can no longer be relied on.
        libraryCalls.push_back(call.text());
        // With a null engine the call is kept in libraryCalls alone.
        if (engine) engine->calls.push_back(std::move(call));
    }
};
