// Audio events: state set before the post, the speaker request on a ready
// module, my level reset after the microphone closes, and the level of a
// telephone line stored on the participant it is paired with.

#include "DispatchTest.h"
#include "dispatch/QNNotificationNames.h"
#include "records/QNUserSession.h"
#include "records/VLUserInfo.h"

namespace {

std::shared_ptr<VLUserInfo> participant(qint64 id, const QString& name, bool telephone = false,
                                        const QString& userData = QString()) {
    auto info = std::make_shared<VLUserInfo>();
    info->setUserID(id);
    info->setUserName(name);
    if (telephone) info->setUserType(VLUserInfo::kUserTypeTelephone);
    info->setStrUserData(userData);
    return info;
}

}  // namespace

class AudioEventTest : public DispatchTest {
protected:
    QString name(const char* n) { return QString::fromLatin1(n); }
};

TEST_F(AudioEventTest, ReadyModuleOpensTheSpeakerBeforeItsPost) {
    ASSERT_TRUE(manager->connectBroadcastWithLaunchCode("abc"));
    center->setBroadcastManager(manager);
    record(name(QNNotificationName::didReceiveAudioModuleInitResult));
    // Result 1 must lead to one speaker request and result 0 to none, yet both are posted, as "1"
    // and "0".
    for (int8_t result : {int8_t(1), int8_t(0)}) {
        posts.clear();
        // The engine's call count runs on across both rounds, so the difference from this value is
        // compared and not the total.
        const int before = FakeEngine::current()->count("AudioOpenSpeaker");
        dispatch->didReceiveAudioModuleInitResult(manager, result);
        // Read before drain(): the module state is already set when the call returns, while the
        // post is still waiting.
        EXPECT_EQ(center->moduleInitAudio(), result != 0);
        drain();
        EXPECT_EQ(FakeEngine::current()->count("AudioOpenSpeaker") - before, result ? 1 : 0);
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].object->value("result"), result ? "1" : "0");
    }
}

TEST_F(AudioEventTest, AvailabilityKeysAndClosingMyMicrophoneResetsMyLevel) {
    center->setMyUserID(12);
    center->broadcastManagerDidReceiveOtherUser(participant(12, "me"));
    auto mine = center->getUserSessionByID(12);
    ASSERT_TRUE(mine);
    // A level other than 0 is needed here, or the reset checked at the end could not be told from
    // a level that was never set.
    mine->setSpeakerWaveValue(33);
    for (const char* n : {QNNotificationName::isMicrophoneAvailable, QNNotificationName::isSpeakerAvailable,
                          QNNotificationName::didInactivateMicrophone, QNNotificationName::microphoneAudioWaveValue})
        record(name(n));
    dispatch->isMicrophoneAvailable(manager, false);
    dispatch->isSpeakerAvailable(manager, false);
    dispatch->didInactivateMicrophone(manager);
    // The three flags are read before the queue runs, so they must have been set inside the calls
    // themselves.
    EXPECT_FALSE(center->myMicrophoneIsHas());
    EXPECT_FALSE(center->mySpeakerIsHas());
    EXPECT_FALSE(center->myMicrophoneIsActivate());
    drain();
    // Three calls give four posts: closing the microphone posts its own empty notification and
    // then a level of 0 for my user ID, 12.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(*posts[0].object, (QVariantMap{{"isAvailabel", "0"}}));
    EXPECT_EQ(*posts[1].object, (QVariantMap{{"isAvailable", "0"}}));
    EXPECT_TRUE(posts[2].object->isEmpty());
    EXPECT_EQ(posts[3].name, name(QNNotificationName::microphoneAudioWaveValue));
    EXPECT_EQ(*posts[3].object, (QVariantMap{{"value", "0"}, {"userID", "12"}}));
    EXPECT_EQ(mine->speakerWaveValue(), 0);
}

TEST_F(AudioEventTest, ATelephoneLinesLevelGoesToItsOwner) {
    center->broadcastManagerDidReceiveOtherUser(participant(12, "web", false, "77"));
    center->broadcastManagerDidReceiveOtherUser(participant(77, "13800138000", true));
    center->broadcastManagerDidReceiveOtherUser(participant(78, "13900139000", true));
    center->broadcastManagerDidReceiveOtherUser(participant(13, "other"));
    ASSERT_EQ(center->getTelPhoneParentUserID(77), 12);
    record(name(QNNotificationName::speakerAudioWaveValueUserID));
    dispatch->speakerAudioWaveValueUserID(manager, 30, 77);  // paired line
    dispatch->speakerAudioWaveValueUserID(manager, 5, 78);   // unpaired line
    dispatch->speakerAudioWaveValueUserID(manager, 9, 13);   // ordinary participant
    dispatch->speakerAudioWaveValueUserID(manager, 4, 999);  // not in the room
    drain();
    EXPECT_EQ(center->getUserSessionByID(12)->speakerWaveValue(), 30);
    EXPECT_EQ(center->getUserSessionByID(77)->speakerWaveValue(), 0);
    EXPECT_EQ(center->getUserSessionByID(78)->speakerWaveValue(), 5);
    EXPECT_EQ(center->getUserSessionByID(13)->speakerWaveValue(), 9);
    ASSERT_EQ(posts.size(), 4u);
    // The post names the line that was reported, 77, and not the owner that stores the level. The
    // unknown ID 999 is posted as well, although it has no session.
    EXPECT_EQ(*posts[0].object, (QVariantMap{{"value", "30"}, {"userID", "77"}}));
    EXPECT_EQ(*posts[3].object, (QVariantMap{{"value", "4"}, {"userID", "999"}}));

    posts.clear();
    // Recording is switched on first, so that the empty list at the end shows that this level is
    // stored in the center without a post.
    record(name(QNNotificationName::speakerAudioWaveValue));
    dispatch->speakerAudioWaveValue(manager, 40);
    EXPECT_EQ(center->mySpeakerWaveValue(), 40);
    drain();
    EXPECT_TRUE(posts.empty());
}
