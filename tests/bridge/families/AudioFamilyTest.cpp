// The audio family: wrappers, handlers (raw observer before delegate, values
// widened without sign) and the object-level operations.

#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/IAudioEventOSX.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

QString managerText(QNMeetingManager* manager, FamilyHost& host) {
    return manager == host.managerSeen() ? QStringLiteral("mgr") : QStringLiteral("other");
}

class RecordingAudioDelegate final : public VLBroadcastAudioDelegate {
public:
    RecordingAudioDelegate(Journal* journal, FamilyHost* host) : m_journal(journal), m_host(host) {}

    void didReceiveAudioModuleInitResult(QNMeetingManager* m, int8_t result) override {
        add(m, QStringLiteral("didReceiveAudioModuleInitResult(%1)").arg(int(result)));
    }
    void isMicrophoneAvailable(QNMeetingManager* m, bool available) override {
        add(m, QStringLiteral("isMicrophoneAvailable(%1)").arg(int(available)));
    }
    void didActivateMicrophone(QNMeetingManager* m) override { add(m, QStringLiteral("didActivateMicrophone()")); }
    void didInactivateMicrophone(QNMeetingManager* m) override {
        add(m, QStringLiteral("didInactivateMicrophone()"));
    }
    void microphoneAudioWaveValue(QNMeetingManager* m, qint64 level) override {
        add(m, QStringLiteral("microphoneAudioWaveValue(%1)").arg(level));
    }
    void didSetMicrophoneVolume(QNMeetingManager* m, qint64 volume) override {
        add(m, QStringLiteral("didSetMicrophoneVolume(%1)").arg(volume));
    }
    void isSpeakerAvailable(QNMeetingManager* m, bool available) override {
        add(m, QStringLiteral("isSpeakerAvailable(%1)").arg(int(available)));
    }
    void didActivateSpeaker(QNMeetingManager* m) override { add(m, QStringLiteral("didActivateSpeaker()")); }
    void didInactivateSpeaker(QNMeetingManager* m) override { add(m, QStringLiteral("didInactivateSpeaker()")); }
    void speakerAudioWaveValue(QNMeetingManager* m, qint64 level) override {
        add(m, QStringLiteral("speakerAudioWaveValue(%1)").arg(level));
    }
    void speakerAudioWaveValueUserID(QNMeetingManager* m, qint64 level, qint64 userID) override {
        add(m, QStringLiteral("speakerAudioWaveValueUserID(%1, %2)").arg(level).arg(userID));
    }
    void didSetSpeakerVolume(QNMeetingManager* m, qint64 volume) override {
        add(m, QStringLiteral("didSetSpeakerVolume(%1)").arg(volume));
    }
    void didSetAudioStreamPlayStatus(QNMeetingManager* m, qint64 status) override {
        add(m, QStringLiteral("didSetAudioStreamPlayStatus(%1)").arg(status));
    }

private:
    void add(QNMeetingManager* m, const QString& text) {
        m_journal->add(QStringLiteral("delegate:%1:%2").arg(managerText(m, *m_host), text));
    }
    Journal* m_journal;
    FamilyHost* m_host;
};

class RecordingAudioObserver final : public AudioDelegate {
public:
    explicit RecordingAudioObserver(Journal* journal) : m_journal(journal) {}
    void OnAudioMicOpened() override { m_journal->add(QStringLiteral("observer:OnAudioMicOpened()")); }
    void OnAudioSpeakerLevel(uint16_t level, int64_t userId) override {
        m_journal->add(QStringLiteral("observer:OnAudioSpeakerLevel(%1, %2)").arg(level).arg(userId));
    }

private:
    Journal* m_journal;
};

class OnlyMicrophoneDelegate final : public VLBroadcastAudioDelegate {
public:
    int activations = 0;
    void didActivateMicrophone(QNMeetingManager*) override { ++activations; }
};

class AudioFamilyTest : public ::testing::Test {
protected:
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    RecordingAudioDelegate delegate{&journal, &host};
    IAudioEventOSX sink{&host};

    void SetUp() override {
        host.engine = &engine;
        host.audio = &delegate;
    }
};

TEST_F(AudioFamilyTest, EverySinkSlotReachesItsDelegateOperationWidenedWithoutSign) {
    sink.OnAudioJoinConfirm(1);
    sink.OnAudioMicAvailable(0);
    sink.OnAudioMicOpened();
    sink.OnAudioMicClosed();
    sink.OnAudioMicLevel(65535);
    sink.OnAudioMicVolume(40000);
    sink.OnAudioSpeakerAvailable(3);
    sink.OnAudioSpeakerOpened();
    sink.OnAudioSpeakerClosed();
    sink.OnAudioSpeakerLevel(65535);
    sink.OnAudioSpeakerLevel(12, 7000000000LL);
    sink.OnAudioSpeakerVolume(65535);
    sink.OnAudioStreamPlayStatus(AUDIO_STREAM_FAILED);

    EXPECT_EQ(lines(journal), lines(QStringList{
                                     "delegate:mgr:didReceiveAudioModuleInitResult(1)",
                                     "delegate:mgr:isMicrophoneAvailable(0)",
                                     "delegate:mgr:didActivateMicrophone()",
                                     "delegate:mgr:didInactivateMicrophone()",
                                     "delegate:mgr:microphoneAudioWaveValue(65535)",
                                     "delegate:mgr:didSetMicrophoneVolume(40000)",
                                     "delegate:mgr:isSpeakerAvailable(1)",
                                     "delegate:mgr:didActivateSpeaker()",
                                     "delegate:mgr:didInactivateSpeaker()",
                                     "delegate:mgr:speakerAudioWaveValue(65535)",
                                     "delegate:mgr:speakerAudioWaveValueUserID(12, 7000000000)",
                                     "delegate:mgr:didSetSpeakerVolume(65535)",
                                     "delegate:mgr:didSetAudioStreamPlayStatus(2)",
                                 }));
}

TEST_F(AudioFamilyTest, RawObserverHearsTheEngineValuesBeforeTheDelegate) {
    host.audioObserver = std::make_shared<RecordingAudioObserver>(&journal);
    sink.OnAudioMicOpened();
    sink.OnAudioSpeakerLevel(300, 42);
    EXPECT_EQ(lines(journal), lines(QStringList{
                                     "observer:OnAudioMicOpened()",
                                     "delegate:mgr:didActivateMicrophone()",
                                     "observer:OnAudioSpeakerLevel(300, 42)",
                                     "delegate:mgr:speakerAudioWaveValueUserID(300, 42)",
                                 }));
}

TEST_F(AudioFamilyTest, APartialDelegateGetsOnlyWhatItImplementsAndAnOwnerlessSinkDropsAll) {
    OnlyMicrophoneDelegate partial;
    host.audio = &partial;
    sink.OnAudioMicOpened();
    sink.OnAudioMicClosed();
    sink.OnAudioSpeakerLevel(5);
    EXPECT_EQ(partial.activations, 1);

    IAudioEventOSX orphan(nullptr);
    orphan.OnAudioMicOpened();
    EXPECT_EQ(partial.activations, 1);
}

TEST_F(AudioFamilyTest, WrappersPassArgumentsAndTheEngineAnswer) {
    engine.boolAnswers["AudioMuteMic"] = false;
    engine.numberAnswers["AudioGetSpeakerVolume"] = 65535;
    EXPECT_FALSE(host.AudioMuteMic(true));
    EXPECT_EQ(host.AudioGetSpeakerVolume(), 65535);
    EXPECT_TRUE(host.AudioStreamPlay("s", "mp3", true, "/tmp/c"));
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"AudioMuteMic(true)", "AudioGetSpeakerVolume()",
                                                      "AudioStreamPlay(\"s\", \"mp3\", true, \"/tmp/c\")"}));
}

TEST_F(AudioFamilyTest, WithoutAnEngineWrappersAnswerFalseOrZeroAndLogNothing) {
    host.engine = nullptr;
    nk::test::LogCapture log;
    EXPECT_EQ(host.AudioGetSpeakerVolume(), 0);
    EXPECT_FALSE(host.AudioMuteMic(true));
    EXPECT_FALSE(host.AudioOpenMic());
    EXPECT_TRUE(log.lines().isEmpty());
}

// A volume outside the engine's range is clamped, never cut to its low 16
// bits (70000 stays the loudest, not 4464), so a too-loud request stays loud.
TEST_F(AudioFamilyTest, VolumesAreClampedToTheEngineRangeAndLoggedAsRequested) {
    struct Case {
        qint64 requested;
        int sent;
    };
    const Case cases[] = {{70000, 65535}, {65536, 65535}, {65535, 65535}, {300, 300}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        engine.calls.clear();
        nk::test::LogCapture log;
        EXPECT_TRUE(host.setSpeakerVolume(c.requested));
        EXPECT_TRUE(host.setMicrophoneVolume(c.requested));
        EXPECT_EQ(engine.texts(), (std::vector<std::string>{"AudioSetSpeakerVolume(" + std::to_string(c.sent) + ")",
                                                          "AudioSetMicVolume(" + std::to_string(c.sent) + ")"}))
            << c.requested;
        EXPECT_EQ(log.count(QStringLiteral("vol : %1").arg(c.requested)), 2);
    }
}

// The play buffer is cleared before the speaker opens (one list of library
// and slot calls shows the order), and also when there is no engine.
TEST_F(AudioFamilyTest, ActivateSpeakerClearsThePlayBufferFirstEvenWithoutAnEngine) {
    EXPECT_TRUE(host.activateSpeaker());
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"clear_audio_playbuffer()", "AudioOpenSpeaker()"}));

    host.engine = nullptr;
    nk::test::LogCapture log;
    EXPECT_FALSE(host.activateSpeaker());
    EXPECT_EQ(host.libraryCalls.size(), 2u);
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().at(1).endsWith(QStringLiteral("mRoutine is nil")));
}

TEST_F(AudioFamilyTest, ObjectLevelOperationsEndInTheirSlots) {
    engine.numberAnswers["AudioGetMicVolume"] = 65535;
    nk::test::LogCapture log;
    EXPECT_TRUE(host.activateMicrophone());
    EXPECT_TRUE(host.inactivateMicrophone());
    EXPECT_TRUE(host.inactivateSpeaker());
    EXPECT_TRUE(host.muteMicrophone(true));
    EXPECT_TRUE(host.isMicrophoneMute());
    EXPECT_TRUE(host.muteSpeaker(false));
    EXPECT_TRUE(host.isSpeakerMute());
    EXPECT_EQ(host.microphoneVolume(), 65535);
    EXPECT_EQ(host.speakerVolume(), 0);
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"AudioOpenMic()", "AudioCloseMic()", "AudioCloseSpeaker()",
                                                      "AudioMuteMic(true)", "AudioIsMicMute()",
                                                      "AudioMuteSpeaker(false)", "AudioIsSpeakerMute()",
                                                      "AudioGetMicVolume()", "AudioGetSpeakerVolume()"}));
    EXPECT_EQ(log.count(QStringLiteral("bMute: 1")), 1);
    EXPECT_EQ(log.count(QStringLiteral("bMute: 0")), 1);
}

}  // namespace
