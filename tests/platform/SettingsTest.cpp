/*
 * Covers the stored settings, the folders derived from the XDG variables, and how secrets and
 * outside text are written to the log. The folder tests change environment variables of the whole
 * process, so they keep the earlier value and write it back at the end. The log tests compare
 * plain return values and need no set-up.
 */
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/TestReset.h"
#include "platform/UserDefaults.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSettings>
#include <gtest/gtest.h>

TEST(UserDefaults, WritesThroughToTheXdgConfigFolder) {
    // The reference is taken before the reset and used after it, so the test relies on the reset
    // emptying this object in place rather than replacing it.
    auto& defaults = nk::UserDefaults::standard();
    nk::resetAllForTests();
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
    // Stricter than the check above: no other key may be left behind by the writes either.
    EXPECT_EQ(defaults.allKeys(), QStringList());
}

TEST(XdgFolders, FollowTheEnvironmentAndIgnoreRelativeValues) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/tmp/nk-cache");
    EXPECT_EQ(nk::xdg::cacheHome(), "/tmp/nk-cache/netkorvel");
    // A relative value counts as no value, so the answer is the default below the home folder and
    // not a path that depends on the working directory.
    qputenv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(nk::xdg::cacheHome(), QDir::homePath() + "/.cache/netkorvel");
    qputenv("XDG_CACHE_HOME", saved);
    EXPECT_TRUE(nk::xdg::logsFolder().endsWith("/netkorvel/logs"));
}

// The runtime folder is made owner-only and checked: a folder of the right
// name that is a symbolic link is refused, a too-open one of ours closed.
TEST(XdgFolders, TheRuntimeFolderIsOwnerOnlyAndChecked) {
    QTemporaryDir root;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", root.path().toUtf8());
    const QString folder = nk::xdg::runtimeFolder();
    EXPECT_EQ(folder, root.path() + "/netkorvel");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Qt reports the current user's rights as well, in the 0x0700 bits. The mask drops them and
    // keeps owner, group and others, so an owner-only folder gives exactly 0x7000.
    EXPECT_EQ(QFile::permissions(folder) & 0x7077, ownerOnly);

    // Opens the folder to others, 0x7005 under the mask. The next call of runtimeFolder() is what
    // closes it again, so it has to come before the permissions are read.
    QFile::setPermissions(folder, ownerOnly | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_EQ(nk::xdg::runtimeFolder(), folder);
    EXPECT_EQ(QFile::permissions(folder) & 0x7077, ownerOnly);

    QTemporaryDir elsewhere;
    // The real folder has to go first, since QFile::link does not replace an existing entry. The
    // link's target is a usable folder of the same user, so the refusal is due to the link itself.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    EXPECT_EQ(nk::xdg::runtimeFolder(), QString());

    // Without an absolute XDG_RUNTIME_DIR: the user's folder in the temp folder.
    qputenv("XDG_RUNTIME_DIR", "relative");
    EXPECT_TRUE(nk::xdg::runtimeFolder().startsWith(QDir::tempPath() + "/netkorvel-runtime-"));
    qputenv("XDG_RUNTIME_DIR", saved);
}

// The exact form is pinned for eight characters and for none; the other values only must not show
// their beginning, or themselves when they are two characters long.
TEST(LogMask, ShowsTheLengthAndNeverAShortSecretItself) {
    EXPECT_EQ(nk::log::mask("abcdefgh"), QString::fromUtf8("<8 chars>"));
    EXPECT_FALSE(nk::log::mask("s3cretpassword").contains("s3"));
    EXPECT_FALSE(nk::log::mask("ab").contains("ab"));
    EXPECT_FALSE(nk::log::mask("a1").contains("a1"));
    EXPECT_EQ(nk::log::mask(""), QString::fromUtf8("<0 chars>"));
}

// An outside field stays on its line and cannot pass for another field.
TEST(LogField, EscapesControlCharactersAndCutsLongText) {
    // A backslash in the text is doubled, so a typed "\x0a" cannot be mistaken for an escaped line
    // break. The limit counts UTF-16 units: "ab" and the emoji make four, a cut at three would
    // split the emoji's surrogate pair, and so the whole pair is dropped.
    const struct {
        QString text;
        int max;
        QString logged;
    } cases[] = {
        {QString::fromUtf8("张三"), 200, QString::fromUtf8("张三")},
        {QStringLiteral("a\nb"), 200, QStringLiteral("a\\x0ab")},
        {QStringLiteral("a\r\x1b[31mb"), 200, QStringLiteral("a\\x0d\\x1b[31mb")},
        {QString(QChar(0)) + QStringLiteral("x"), 200, QStringLiteral("\\x00x")},
        {QStringLiteral("a\\x0ab"), 200, QStringLiteral("a\\\\x0ab")},
        {QString(QChar(0x85)) + QChar(0x2028) + QChar(0x7f), 200, QStringLiteral("\\x85\\u2028\\x7f")},
        {QStringLiteral("abcdef"), 3, QString::fromUtf8("abc…")},
        {QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600", 1), 3, QString::fromUtf8("ab…")},
    };
    for (const auto& c : cases) EXPECT_EQ(nk::log::field(c.text, c.max), c.logged) << c.text.toStdString();
}
