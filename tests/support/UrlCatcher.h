#pragma once
// Catches the addresses the program hands the desktop's browser
// (QDesktopServices::openUrl) for the file, http and https schemes, while it
// lives: nothing opens, each address is kept in `opened`. Main thread.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace nk::test {

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    UrlCatcher() {
        for (const QString& scheme : schemes()) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override {
        for (const QString& scheme : schemes()) QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened << url; }

private:
    static QStringList schemes() { return {QStringLiteral("file"), QStringLiteral("http"), QStringLiteral("https")}; }
};

}  // namespace nk::test
