#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

TEST(UserDefaults, WritesThroughToTheXdgConfigFolder) {
    auto& defaults = nk::UserDefaults::standard();
    defaults.resetForTests();
    EXPECT_TRUE(defaults.filePath().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/netkorvel/"));
    EXPECT_EQ(defaults.stringForKey("save.video.width"), QString());
    defaults.setString("save.video.width", "640");
    defaults.setString("", "ignored");
    // A second reader of the file sees the value at once.
    QSettings reader(defaults.filePath(), QSettings::IniFormat);
    EXPECT_EQ(reader.value("save.video.width").toString(), "640");
    EXPECT_TRUE(defaults.contains("save.video.width"));
    defaults.remove("save.video.width");
    EXPECT_FALSE(defaults.contains("save.video.width"));
    EXPECT_EQ(defaults.allKeys(), QStringList());
}

TEST(XdgFolders, FollowTheEnvironmentAndIgnoreRelativeValues) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/nk-cache");
    EXPECT_EQ(nk::xdg::cacheHome(), "/tmp/nk-cache/netkorvel");
    qputenv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(nk::xdg::cacheHome(), QDir::homePath() + "/.cache/netkorvel");
    qputenv("XDG_CACHE_HOME", saved);
    EXPECT_TRUE(nk::xdg::logsFolder().endsWith("/netkorvel/logs"));
}

TEST(LogMask, ShowsTheLengthAndNeverAShortSecretItself) {
    EXPECT_EQ(nk::log::mask("abcdefgh"), QString::fromUtf8("<8 chars: ab…>"));
    EXPECT_FALSE(nk::log::mask("ab").contains("ab"));
    EXPECT_FALSE(nk::log::mask("a1").contains("a1"));
    EXPECT_EQ(nk::log::mask(""), QString::fromUtf8("<0 chars: …>"));
}
