#include "QNApplicationUpdater.h"

#include "platform/Log.h"
#include "platform/TestReset.h"
#include "platform/XdgFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QSaveFile>
#include <QThread>

namespace {

const QString kUpdaterApp = QStringLiteral("KorvelWebConferenceUpdater.app");
const QString kUpdaterPlist = QStringLiteral("KorvelWebConferenceUpdater.plist");
const QString kFailureText = QStringLiteral("版本更新失败，请到网站手动下载更新程序");

QString encoded(const QString& value) {
    return value.isEmpty() ? QString() : QString::fromLatin1(value.toUtf8().toBase64());
}

void showWithMessageBox(const QString& title, const QString& text, const QString& url) {
    QMessageBox box(QMessageBox::Information, title, text + QStringLiteral("\n") + url, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    // The address can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool copyTree(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (!info.exists()) return false;
    if (!info.isDir()) return QFile::copy(from, to);
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (!copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) return false;
    return true;
}

}  // namespace

QNApplicationUpdater& QNApplicationUpdater::sharedInstance() {
    static QNApplicationUpdater updater;
    static const bool resettable = (nk::addTestReset("QNApplicationUpdater", nk::TestResetKind::Singleton,
                                                     [] {
                                                         updater.setNoticePresenter(nullptr);
                                                         updater.m_terminate = [] { QCoreApplication::quit(); };
                                                     }),
                                    true);
    (void)resettable;
    return updater;
}

QNApplicationUpdater::QNApplicationUpdater()
    : m_presentNotice(showWithMessageBox), m_terminate([] { QCoreApplication::quit(); }) {}

void QNApplicationUpdater::setNoticePresenter(NoticePresenter presenter) {
    m_presentNotice = presenter ? std::move(presenter) : NoticePresenter(showWithMessageBox);
}

void QNApplicationUpdater::setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

QString QNApplicationUpdater::getUpdaterFolder() {
    const QString folder = nk::xdg::genericCacheHome() + QLatin1Char('/') + bundleName() + QStringLiteral("/Update");
    QDir().mkpath(folder);
    return folder;
}

QString QNApplicationUpdater::bundlePath() { return QCoreApplication::applicationDirPath(); }

QString QNApplicationUpdater::sourceUpdaterAppBundlePath() { return bundlePath() + QLatin1Char('/') + kUpdaterApp; }

QString QNApplicationUpdater::targetUpdaterAppBundlePath() {
    return getUpdaterFolder() + QLatin1Char('/') + kUpdaterApp;
}

QString QNApplicationUpdater::plistPath() { return getUpdaterFolder() + QLatin1Char('/') + kUpdaterPlist; }

nk::plist::StringDictionary QNApplicationUpdater::writePlistFileInLibrary(const QString& downloadUrl,
                                                                          const QString& launchCode,
                                                                          const QString& productPath) {
    const QString folder = getUpdaterFolder();
    const QString copy = targetUpdaterAppBundlePath();
    if (QFileInfo::exists(copy)) {
        if (QFileInfo(copy).isDir())
            QDir(copy).removeRecursively();
        else
            QFile::remove(copy);
    }
    copyTree(sourceUpdaterAppBundlePath(), copy);

    nk::plist::StringDictionary dictionary;
    QFile existing(plistPath());
    if (existing.open(QIODevice::ReadOnly)) {
        if (auto read = nk::plist::readStrings(existing.readAll())) dictionary = *read;
        existing.close();
    }
    dictionary.insert(QStringLiteral("launchCode"), encoded(launchCode));
    dictionary.insert(QStringLiteral("bundleName"), encoded(bundleName() + QStringLiteral(".app")));
    dictionary.insert(QStringLiteral("downloadUrl"), encoded(downloadUrl));
    dictionary.insert(QStringLiteral("productPath"), encoded(productPath));
    dictionary.insert(QStringLiteral("updaterFolder"), encoded(folder));

    QSaveFile file(plistPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(nk::plist::writeStrings(dictionary)) < 0 || !file.commit())
        nk::log::write(QStringLiteral("[updater] cannot write %1: %2").arg(plistPath(), file.errorString()));
    QThread::usleep(1000);
    return dictionary;
}

int QNApplicationUpdater::launchUpdaterAppTaskWithPath(const QString& path, const QStringList& arguments,
                                                       const nk::plist::StringDictionary& environment) {
    if (path.isEmpty()) return -1;
    if (!QFileInfo::exists(path)) return -2;
    QProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!environment.isEmpty()) {
        QProcessEnvironment env;
        for (auto it = environment.constBegin(); it != environment.constEnd(); ++it) env.insert(it.key(), it.value());
        process.setProcessEnvironment(env);
    }
    return process.startDetached() ? 0 : -3;
}

void QNApplicationUpdater::OnUpgradeNotify(const QString& downloadUrl) {
    if (downloadUrl.isEmpty()) return;
    const nk::plist::StringDictionary dictionary = writePlistFileInLibrary(downloadUrl, QString(), bundlePath());
    const QString copy = targetUpdaterAppBundlePath();
    QString executable = copy + QStringLiteral("/Contents/MacOS/KorvelWebConferenceUpdater");
    if (QFileInfo(copy).isFile() && QFileInfo(copy).isExecutable()) executable = copy;
    if (!QFileInfo::exists(executable)) {
        // No updater here: the user downloads the new version by hand.
        nk::log::write(QStringLiteral("[updater] no updater program; download address %1").arg(downloadUrl));
        m_presentNotice(QStringLiteral("温馨提示"), kFailureText, downloadUrl);
        return;
    }
    nk::plist::StringDictionary environment;
    for (const char* key : {"launchCode", "bundleName", "downloadUrl", "productPath", "updaterFolder"})
        environment.insert(QString::fromLatin1(key), dictionary.value(QString::fromLatin1(key)));
    if (launchUpdaterAppTaskWithPath(executable, {}, environment) == 0) {
        if (m_terminate) m_terminate();
        return;
    }
    m_presentNotice(QStringLiteral("温馨提示"), kFailureText, QString());
}
