// The upgrade hand-off without an updater program (none is shipped here): the
// property list is written with the five Base64 values and the other keys
// kept, nothing is started, and the notice names the download address.

#include "app/QNApplicationUpdater.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Base64 text is plain ASCII, so Latin-1 loses nothing on the way in; the decoded bytes are then
// read as UTF-8. A missing key arrives as an empty string and stays empty.
QString decoded(const QString& value) { return QString::fromUtf8(QByteArray::fromBase64(value.toLatin1())); }

class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes the list an earlier test wrote, since the updater works in a fixed folder.
        QDir(QNApplicationUpdater::getUpdaterFolder()).removeRecursively();
        // The callbacks capture this fixture, but the updater is shared and outlives it. TearDown
        // therefore clears both, or a later call would reach a destroyed object.
        updater.setNoticePresenter([this](const QString&, const QString& text, const QString& url) {
            // Text and address are joined with a bar so that one comparison checks both, together
            // with the number of notices.
            notices << text + QLatin1Char('|') + url;
        });
        updater.setTerminate([this] { ++terminations; });
    }
    void TearDown() override {
        updater.setNoticePresenter(nullptr);
        updater.setTerminate(nullptr);
    }
    // A file that does not open records a failure. A list that cannot be parsed records none and
    // comes back as an empty dictionary, so it shows up only as empty values in the caller's
    // checks.
    nk::plist::StringDictionary readBack() const {
        QFile file(QNApplicationUpdater::plistPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return nk::plist::readStrings(file.readAll()).value_or(nk::plist::StringDictionary());
    }
    QNApplicationUpdater& updater = QNApplicationUpdater::sharedInstance();
    QStringList notices;
    int terminations = 0;
};

}  // namespace

TEST_F(UpdaterTest, AnEmptyAddressChangesNothing) {
    QDir(QNApplicationUpdater::getUpdaterFolder()).removeRecursively();
    updater.OnUpgradeNotify(QString());
    EXPECT_FALSE(QFileInfo::exists(QNApplicationUpdater::plistPath()));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(UpdaterTest, WritesTheListKeepsOtherKeysAndShowsTheAddressWithoutAnUpdater) {
    const QString url = QStringLiteral("https://meeting.example.org/download/client-2.0.tar.gz");
    {
        // The inner block closes the file, which flushes it, before the updater reads it.
        QFile file(QNApplicationUpdater::plistPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // "channel" is a key that must survive, while the plain "old" must be replaced by the
        // encoded address.
        file.write(nk::plist::writeStrings({{QStringLiteral("channel"), QStringLiteral("beta")},
                                            {QStringLiteral("downloadUrl"), QStringLiteral("old")}}));
    }
    updater.OnUpgradeNotify(url);
    nk::plist::StringDictionary list = readBack();
    EXPECT_EQ(list.value("channel"), QStringLiteral("beta"));
    EXPECT_EQ(decoded(list.value("downloadUrl")), url);
    // No launch code was given, and the Base64 form of empty text is empty too, so the value is
    // compared without decoding.
    EXPECT_EQ(list.value("launchCode"), QString());
    EXPECT_EQ(decoded(list.value("bundleName")), QStringLiteral("KorvelWebConference.app"));
    EXPECT_EQ(decoded(list.value("productPath")), QNApplicationUpdater::bundlePath());
    EXPECT_EQ(decoded(list.value("updaterFolder")), QNApplicationUpdater::getUpdaterFolder());
    EXPECT_EQ(notices, QStringList{QStringLiteral("版本更新失败，请到网站手动下载更新程序|") + url});
    // With no updater started the client must stay open, so the terminate callback may not run.
    EXPECT_EQ(terminations, 0);

    // A second notice rewrites the list the same way.
    updater.OnUpgradeNotify(url + QStringLiteral("?v=2"));
    EXPECT_EQ(decoded(readBack().value("downloadUrl")), url + QStringLiteral("?v=2"));
    EXPECT_EQ(readBack().value("channel"), QStringLiteral("beta"));
}

TEST_F(UpdaterTest, StartAnswersAndTheReadOfAListThatIsNotOne) {
    // The answers tell the cases apart: -1 for an empty path, -2 for a program that cannot be
    // started and 0 for one that was.
    EXPECT_EQ(QNApplicationUpdater::launchUpdaterAppTaskWithPath(QString(), {}, {}), -1);
    EXPECT_EQ(QNApplicationUpdater::launchUpdaterAppTaskWithPath(QStringLiteral("/nonexistent/updater"), {}, {}), -2);
    EXPECT_EQ(QNApplicationUpdater::launchUpdaterAppTaskWithPath(QStringLiteral("/bin/true"), {}, {{"A", "B"}}), 0);
    // Each input must give no value at all, which differs from an empty dictionary: empty input,
    // an unclosed root, a dictionary without the plist root, and text without markup.
    for (const char* bytes : {"", "<plist>", "<dict><key>a</key><string>b</string></dict>", "not xml at all"})
        EXPECT_FALSE(nk::plist::readStrings(QByteArray(bytes)).has_value()) << bytes;
    // The integer entry "a" is left out without failing the whole list, and the escaped ampersand
    // is decoded, so only "b" with "x&y" remains.
    const auto read = nk::plist::readStrings(
        "<plist><dict><key>a</key><integer>1</integer><key>b</key><string>x&amp;y</string></dict></plist>");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, (nk::plist::StringDictionary{{"b", "x&y"}}));
}
