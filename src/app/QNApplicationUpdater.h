#pragma once
// The upgrade hand-off: on the engine's upgrade notice it writes the
// updater's property list into the caches folder and starts the updater
// shipped beside the client, which replaces the client once it has quit.
// Without an updater (none is shipped on Linux) nothing is started and the
// client keeps running; the notice then shows the download address, which
// the user can copy. Main thread.

#include "util/PropertyList.h"

#include <QStringList>
#include <functional>

class QNApplicationUpdater {
public:
    static QNApplicationUpdater& sharedInstance();

    static QString bundleName() { return QStringLiteral("KorvelWebConference"); }
    // The caches folder, then "KorvelWebConference/Update", created when missing.
    static QString getUpdaterFolder();
    // The folder of the running client's program.
    static QString bundlePath();
    static QString sourceUpdaterAppBundlePath();
    static QString targetUpdaterAppBundlePath();
    static QString plistPath();

    void OnUpgradeNotify(const QString& downloadUrl);
    // Each value as the Base64 of its UTF-8 bytes (empty for nothing); other
    // keys of an existing list stay.
    nk::plist::StringDictionary writePlistFileInLibrary(const QString& downloadUrl, const QString& launchCode,
                                                        const QString& productPath);
    // 0 when started, -1 without a path, -2 when nothing exists there, -3
    // when it could not be started. The environment replaces the inherited one.
    static int launchUpdaterAppTaskWithPath(const QString& path, const QStringList& arguments,
                                            const nk::plist::StringDictionary& environment);

    // Shows the failure text and the download address; tests replace it.
    using NoticePresenter = std::function<void(const QString& title, const QString& text, const QString& url)>;
    void setNoticePresenter(NoticePresenter presenter);
    // Asks the application to quit once the updater runs; tests replace it.
    void setTerminate(std::function<void()> terminate);

private:
    QNApplicationUpdater();

    NoticePresenter m_presentNotice;
    std::function<void()> m_terminate;
};
