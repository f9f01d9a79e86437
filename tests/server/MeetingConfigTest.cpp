/*
 * Loads a JSON configuration that leaves out most settings, checks which values are filled in for
 * the demo meeting and for another one, then saves the result and loads it again to compare.
 */
#include "MeetingConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using nk::relay::MeetingConfig;

TEST(MeetingConfig, AnEarlierFileGetsTheDemoLoginDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("meetingd.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"port":47310,"secret":"00112233445566778899aabbccddeeff00","meetings":[
        {"id":"demo","name":"演示会议","maxParticipants":2000},{"id":"other","name":"别的会"}]})");
    // Closing writes out what QFile still buffers, so the load below sees the whole text.
    file.close();
    QString error;
    const auto config = MeetingConfig::loadOrCreate(path, &error);
    ASSERT_TRUE(config.has_value()) << error.toStdString();
    // The file names only port 47310, so this value is filled in by the load.
    EXPECT_EQ(config->httpsPort, 47311);
    const auto* demo = config->meeting("demo");
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->attendeePassword, "123456");
    EXPECT_EQ(demo->hostPassword, "654321");
    EXPECT_EQ(demo->nicknameHint, "访客");
    // Only the length is fixed here; the comparison after the second load shows that the same key
    // is kept.
    EXPECT_EQ(demo->desKey.size(), 8);
    EXPECT_EQ(demo->feedbackFileHost, "https://127.0.0.1");
    // Another meeting admits no one until its passwords are set.
    EXPECT_TRUE(config->meeting("other")->attendeePassword.isEmpty());

    // What is saved reads back as it was.
    ASSERT_TRUE(config->save(path, &error));
    const auto again = MeetingConfig::loadOrCreate(path, &error);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->meeting("demo")->desKey, demo->desKey);
    EXPECT_EQ(again->meeting("demo")->hostName, demo->hostName);
}
