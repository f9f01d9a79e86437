#pragma once
// The families of QNMeetingManager on a test core: the engine object, the
// delegates and the raw observers are plain fields the test sets, and the
// engine library's functions are recorded.

#include "FamilyRoutine.h"

#include "bridge/QNMeetingManagerAudio.h"
#include "bridge/QNMeetingManagerDocument.h"
#include "bridge/QNMeetingManagerFile.h"

#include <vector>

class FamilyHost final : public QNMeetingManagerAudio, public QNMeetingManagerDocument, public QNMeetingManagerFile {
public:
    FamilyRoutine* engine = nullptr;
    std::vector<std::string> libraryCalls;

    VLBroadcastAudioDelegate* audio = nullptr;
    std::shared_ptr<AudioDelegate> audioObserver;
    VLBroadcastDocumentDelegate* document = nullptr;
    std::shared_ptr<DocDelegate> docObserver;
    std::shared_ptr<FileDelegate> fileObserver;

    IRoutine* routine() const override { return engine; }
    // What the delegates receive as the manager; never dereferenced.
    QNMeetingManager* managerSeen() { return reinterpret_cast<QNMeetingManager*>(this); }

    VLBroadcastAudioDelegate* audioDelegate() const override { return audio; }
    std::shared_ptr<AudioDelegate> audioController() const override { return audioObserver; }
    VLBroadcastDocumentDelegate* documentDelegate() const override { return document; }
    std::shared_ptr<DocDelegate> docController() const override { return docObserver; }
    std::shared_ptr<FileDelegate> fileController() const override { return fileObserver; }

protected:
    QNMeetingManager* meetingManager() override { return managerSeen(); }
    void engineClearAudioPlaybuffer() override { libraryCalls.push_back("clear_audio_playbuffer()"); }
    void engineSetQaHistoryOff(int32_t off) override {
        libraryCalls.push_back("set_qa_history_off(" + std::to_string(off) + ")");
    }
};
