/*
 * Checks how diagnosis logs are packed into a password-protected zip, pruned by age, described by
 * a device report and kept readable by their owner only. The packing tests start from an emptied
 * diagnosis folder, plant files there, call packLog and then look at the folder and at the stored
 * settings that name the pending packages. The archives are read back with the unzip program, so
 * writer and reader share no code. The start-up redirection runs in a child process with XDG
 * folders of its own, because it takes over the output streams of its process.
 */
#include "FirstState.h"
#include "center/CenterDefaultsKeys.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "diagnosis/FileUtil.h"
#include "diagnosis/PkwareZipWriter.h"
#include "diagnosis/VLDiagnosisInfo.h"
#include "launchcode/QNURLSchemesUtility.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// The stamp in log and package names. It ends at the second, so names made from the same second
// are equal.
const QString kStamp = QStringLiteral("yyyyMMddHHmmss");

// Info-ZIP's unzip, an independent reader: exit code and output.
std::pair<int, QByteArray> unzip(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("unzip"), arguments);
    // A missing or hanging unzip gives -1, so the checks that want exit code 0 fail instead of
    // passing.
    if (!process.waitForFinished(20000)) return {-1, {}};
    return {process.exitCode(), process.readAllStandardOutput()};
}

bool writeFile(const QString& path, const QByteArray& data = "x") {
    QFile f(path);
    // A short write counts as a failure. The file is flushed and closed when f goes out of scope,
    // so its data is on disk once the caller goes on.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

class DiagnosisPackage : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        folder = FileUtil::getDiagnosisRootFilePath();
        // Logs left by an earlier test would be packed or counted in this one. The folder is made
        // again at once, because writeFile creates no folders.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    QString at(const QString& name) const { return folder + QLatin1Char('/') + name; }
    static QString setting(const char* key) { return nk::UserDefaults::standard().stringForKey(key); }
    QString folder;
};

}  // namespace

TEST(PkwareZipWriter, AnIndependentReaderOpensItWithThePasswordOnly) {
    QTemporaryDir dir;
    const QString archive = dir.filePath("a.zip");
    QByteArray big;
    // Makes 248890 bytes: 88890 digits, and 8 more bytes in each line for the space, two
    // three-byte characters and the newline. That is well over 64 KiB and not plain ASCII.
    for (int i = 0; i < 20000; ++i) big += QByteArray::number(i) + " 日志\n";
    PkwareZipWriter zip;
    ASSERT_TRUE(zip.open(archive));
    // The lone "\r" must come back unchanged, so no line-end conversion may take place.
    ASSERT_TRUE(zip.add("small.log", "hello\r", "pass-word-1234567890"));
    ASSERT_TRUE(zip.add("big.json", big, "pass-word-1234567890"));
    // An entry without data is an edge case of its own: the test run of unzip below must accept it
    // too.
    ASSERT_TRUE(zip.add("empty.log", "", "pass-word-1234567890"));
    ASSERT_TRUE(zip.close());

    EXPECT_EQ(unzip({"-t", "-P", "pass-word-1234567890", archive}).first, 0);
    EXPECT_EQ(unzip({"-p", "-P", "pass-word-1234567890", archive, "small.log"}).second, "hello\r");
    EXPECT_EQ(unzip({"-p", "-P", "pass-word-1234567890", archive, "big.json"}).second, big);
    // With -P given, unzip does not ask for a password, so a wrong one ends in an error code
    // instead of a wait for input.
    EXPECT_NE(unzip({"-t", "-P", "wrong-password", archive}).first, 0);
    EXPECT_NE(unzip({"-p", "-P", "", archive, "big.json"}).second, big);

    // Unpacked, its files are the owner's only, under the usual umask too.
    const QString out = dir.filePath("out");
    // The child inherits this mask. Under 022 a file created in the ordinary way would be 0644, so
    // the 0600 found below must come from the modes stored in the archive. The old mask is put
    // back before the assertion, which may leave the test early.
    const mode_t umaskBefore = ::umask(022);
    const int unpacked = unzip({"-q", "-P", "pass-word-1234567890", archive, "-d", out}).first;
    ::umask(umaskBefore);
    ASSERT_EQ(unpacked, 0);
    for (const char* name : {"small.log", "big.json", "empty.log"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(out).filePath(name)).constData(), &info), 0) << name;
        // The mask 07777 takes in the set-ID and sticky bits as well, so none of these may be set
        // either.
        EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
    }
}

TEST_F(DiagnosisPackage, PacksEarlierLogsAndKeepsWhatItCouldNotPack) {
    // One fixed time serves for the planted stamps and for packLog, so the ages are exact however
    // long the test runs.
    const QDateTime now = QDateTime::currentDateTime();
    const QString old = now.addDays(-4).toString(kStamp);
    const QString recent = now.addDays(-1).toString(kStamp);
    const QString future = now.addDays(2).toString(kStamp);
    const QStringList packedNames = {"app-0.1.0-20240101110000.log", "signal-20240101120000-stackInfo.log",
                                     "exception-20240101115959-stackInfo.log", "info-20240101110000.json"};
    // Each file contains its own name, so that reading an entry back also shows whether contents
    // were swapped between entries.
    for (const QString& name : packedNames) ASSERT_TRUE(writeFile(at(name), name.toUtf8()));
    // These stay: the ending ".log" is matched by case, other file types are left alone, and a
    // package one day old or stamped in the future is not outdated.
    const QStringList kept = {"x.LOG", "notes.txt", "diagnose-mac-" + recent + ".zip", "diagnose-mac-" + future + ".zip"};
    // These go: one is four days old, and the other two have no readable 14-digit stamp, one
    // because of the final X and one because it is too short.
    const QStringList pruned = {"diagnose-mac-" + old + ".zip", "diagnose-mac-2024010112000X.zip", "diagnose-mac-1.zip"};
    for (const QString& name : kept + pruned) ASSERT_TRUE(writeFile(at(name)));

    const QString package = VLDiagnosisInfo::packLog(now);
    EXPECT_EQ(package, at("diagnose-mac-" + now.toString(kStamp) + ".zip"));
    EXPECT_EQ(setting(nk::diagkeys::kCurrentUploadFile), package);
    // The crash package is marked because stack logs were among the packed files. The signal log
    // is one second later than the exception log, so its stamp is the one stored.
    EXPECT_EQ(setting(nk::diagkeys::kCrashFile), package);
    // The latest stack log's stamp, read from its name.
    EXPECT_EQ(setting(nk::diagkeys::kCrashFileMakeTime), "20240101120000");

    const QByteArray password = VLDiagnosisInfo::packPassword().toLatin1();
    EXPECT_EQ(password.size(), 20);
    // "-Z1" prints the bare entry names, one to a line. Names are not encrypted in such an
    // archive, so no password is needed.
    const auto [listCode, listing] = unzip({"-Z1", package});
    ASSERT_EQ(listCode, 0);
    for (const QString& name : packedNames) {
        EXPECT_TRUE(listing.contains(name.toUtf8())) << name.toStdString();
        // A log is removed from the folder once it is in the package.
        EXPECT_FALSE(QFileInfo::exists(at(name))) << name.toStdString();
        EXPECT_EQ(unzip({"-p", "-P", QString::fromLatin1(password), package, name}).second, name.toUtf8());
    }
    // packLog also writes a new device report with its own stamp and packs it, next to the older
    // info file planted above.
    EXPECT_TRUE(listing.contains("info-" + now.toString(kStamp).toUtf8() + ".json"));
    EXPECT_NE(unzip({"-t", "-P", "not-the-password", package}).first, 0);
    for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(at(name))) << name.toStdString();
    for (const QString& name : pruned) EXPECT_FALSE(QFileInfo::exists(at(name))) << name.toStdString();

    // A later start without a stack log leaves the pending crash package.
    const QString second = VLDiagnosisInfo::packLog(now.addSecs(5));
    // The time five seconds later gives this package a name of its own. Only the current upload
    // moves on to it.
    EXPECT_EQ(setting(nk::diagkeys::kCurrentUploadFile), second);
    EXPECT_EQ(setting(nk::diagkeys::kCrashFile), package);
    EXPECT_TRUE(QFileInfo::exists(package));
}

// A package that could not be written marks no crash package and
// loses no log; pruning leaves the logs alone.
TEST_F(DiagnosisPackage, AFailedPackageLosesNothing) {
    const QDateTime now = QDateTime::currentDateTime();
    const QString stack = at("signal-20240101120000-stackInfo.log");
    ASSERT_TRUE(writeFile(stack));
    // A folder stands where the archive should be written, so it cannot be opened as a file. The
    // folder inside keeps it from being removed as an empty one. The name matches only because
    // packLog gets the same time.
    ASSERT_TRUE(QDir().mkpath(at("diagnose-mac-" + now.toString(kStamp) + ".zip/blocked")));
    VLDiagnosisInfo::packLog(now);
    EXPECT_TRUE(QFileInfo::exists(stack));
    EXPECT_TRUE(setting(nk::diagkeys::kCrashFile).isEmpty());
    EXPECT_EQ(FileUtil::getAllHistoryLogInDir(folder).size(), 2);  // the stack log and the new report
}

TEST_F(DiagnosisPackage, TheDeviceReport) {
    auto& defaults = nk::UserDefaults::standard();
    VLReport report = VLDiagnosisInfo::deviceReport("20240101120000");
    QJsonObject json = report.toJson();
    // Without a launch code the id keys are left out altogether, while the name keys stay with
    // empty text. Comparing whole objects catches both.
    EXPECT_EQ(json.value("conf").toObject(), (QJsonObject{{"name", ""}, {"sitename", ""}}));
    EXPECT_EQ(json.value("user").toObject(), (QJsonObject{{"name", ""}, {"role", ""}}));
    EXPECT_TRUE(json.value("os").toObject().value("type").toString().endsWith(' '));
    EXPECT_TRUE(json.value("hardWare").toObject().value("cpu").toString().startsWith("frequency: "));
    EXPECT_TRUE(json.value("hardWare").toObject().value("mem").toString().endsWith("GB"));
    EXPECT_FALSE(json.value("timeStr").toString().isEmpty());

    // The launch code is the hex form of "key=value" lines. Here evtID becomes the id of conf,
    // siteID its siteid, and userID the id of user; the two names come from the settings instead.
    QNURLSchemesUtility::cachedLauncherCode(QString::fromLatin1(
        QByteArray("api=https://a/\nevtID=E7\nuserID=42\nsiteID=9\nupdateRoot=\nproductName=m\nproductLang=zh\n").toHex()));
    defaults.setString(nk::diagkeys::kConfName, "周会");
    defaults.setString(nk::centerkeys::kTestLoginUserName, "张三");
    json = VLDiagnosisInfo::deviceReport("20240101120000").toJson();
    EXPECT_EQ(json.value("conf").toObject(), (QJsonObject{{"id", "E7"}, {"name", "周会"}, {"siteid", "9"}, {"sitename", ""}}));
    EXPECT_EQ(json.value("user").toObject(), (QJsonObject{{"id", "42"}, {"name", "张三"}, {"role", ""}}));

    VLDiagnosisInfo::GetDeviceInfo("20240101120000");
    QFile file(at("info-20240101120000.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject outer = QJsonDocument::fromJson(file.readAll()).object();
    // The report is JSON text inside a JSON string, so it has to be parsed twice. It must equal
    // the earlier one, which means that the same stamp and settings give the same report.
    EXPECT_EQ(QJsonDocument::fromJson(outer.value("report").toString().toUtf8()).object(), json);
}

TEST(StartupRedirection, TheRunLogHoldsBothStreamsAndIsNotPacked) {
    QTemporaryDir xdg;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All four folders are redirected, so the child neither reads nor changes the settings and
    // logs of the user who runs the tests.
    for (const char* var : {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        env.insert(var, xdg.path());
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(NK_CRASH_PROBE_PATH), {"redirect"});
    ASSERT_TRUE(probe.waitForFinished(20000));
    EXPECT_EQ(probe.exitCode(), 0);
    const QDir logs(xdg.filePath("netkorvel/logs"));
    const QStringList runLogs = logs.entryList({"app-*.log"}, QDir::Files);
    ASSERT_EQ(runLogs.size(), 1);
    EXPECT_TRUE(QRegularExpression("^app-[0-9.]+-[0-9]{14}\\.log$").match(runLogs.first()).hasMatch());
    QFile log(logs.filePath(runLogs.first()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("to standard error\n"));
    EXPECT_TRUE(text.contains("to standard output\n"));
    // The probe prints the path that the redirection returned. Since the streams have been
    // redirected by then, the log holds its own name.
    EXPECT_TRUE(text.contains(runLogs.first().toUtf8()));
    const QStringList packages = logs.entryList({"diagnose-mac-*.zip"}, QDir::Files);
    ASSERT_EQ(packages.size(), 1);
    // The start-up also made a package, but the run log that is still being written must not be in
    // it.
    EXPECT_FALSE(unzip({"-Z1", logs.filePath(packages.first())}).second.contains("app-"));
    // The logs describe the user's meetings: owner-only, also the folder.
    constexpr QFileDevice::Permissions rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto mode = [](const QString& path) {
        // The User flags repeat the rights of whoever runs the test, so they are removed and only
        // owner, group and others are compared.
        return QFileInfo(path).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    // A folder needs the execute right as well, or its owner could not enter it.
    EXPECT_EQ(mode(logs.path()), rw | QFileDevice::ExeOwner);
    EXPECT_EQ(mode(logs.filePath(packages.first())), rw);
    EXPECT_EQ(mode(logs.filePath(runLogs.first())), rw);
}

// An earlier folder that others could read becomes owner-only too, and so do
// the device report and the package.
TEST_F(DiagnosisPackage, PackagesAndReportsAreTheOwnersOnly) {
    // Qt's permission digits are hexadecimal, from left to right: owner, user, group, others. This
    // is the usual 0755: group and others may read and enter.
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::Permissions(0x7755)));
    const QString package = VLDiagnosisInfo::packLog(QDateTime::currentDateTime());
    const auto others = [](const QString& path) {
        // Keeps just the digits for group and others; 0 means that neither has a right left.
        return int(QFileInfo(path).permissions() & QFileDevice::Permissions(0x0077));
    };
    EXPECT_EQ(others(FileUtil::getDiagnosisRootFilePath()), 0);
    EXPECT_EQ(others(package), 0);
    VLDiagnosisInfo::GetDeviceInfo("20240101120000");
    EXPECT_EQ(others(at("info-20240101120000.json")), 0);
}

// Pruning keeps three days to the second, and the crash package still to
// offer at any age.
TEST_F(DiagnosisPackage, PruningKeepsThreeDaysAndThePendingCrashPackage) {
    const QDateTime now = QDateTime::currentDateTime();
    const auto package = [&](qint64 secondsOld) {
        return "diagnose-mac-" + now.addSecs(-secondsOld).toString(kStamp) + ".zip";
    };
    // Exactly 259200 seconds old is still kept, and 259201 is too old.
    const QString edge = package(3 * 24 * 3600);
    const QString past = package(3 * 24 * 3600 + 1);
    const QString crash = package(30 * 24 * 3600);
    for (const QString& name : {edge, past, crash}) ASSERT_TRUE(writeFile(at(name)));
    // The setting holds the full path. No stack log is planted, so packLog does not replace it,
    // and the 30-day-old package stays protected.
    nk::UserDefaults::standard().setString(nk::diagkeys::kCrashFile, at(crash));
    VLDiagnosisInfo::packLog(now);
    EXPECT_TRUE(QFileInfo::exists(at(edge)));
    EXPECT_FALSE(QFileInfo::exists(at(past)));
    EXPECT_TRUE(QFileInfo::exists(at(crash)));
}
