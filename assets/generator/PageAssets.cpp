/*
 * write() creates the folder, then saves a white picture and a short XML text, stopping at the
 * first failure with a message on stderr.
 */
#include "PageAssets.h"

#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <cstdio>

namespace {

// Nothing replaces an existing file at `path` until commit() succeeds.
bool save(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) return true;
    std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

bool PageAssets::write(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "nk_assetgen: cannot make %s\n", qPrintable(folder));
        return false;
    }
    QImage blank(1024, 768, QImage::Format_RGB32);
    blank.fill(Qt::white);
    const QString pagePath = folder + QStringLiteral("/emptyPageData");
    // The name has no extension, so Qt must be told the format.
    if (!blank.save(pagePath, "png")) {
        std::fprintf(stderr, "nk_assetgen: cannot write %s\n", qPrintable(pagePath));
        return false;
    }
    return save(folder + QStringLiteral("/emptyAniCfg"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animation version=\"1\"/>\n");
}
