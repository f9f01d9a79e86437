/*
 * Maps a document id and a page id to one file below a private cache folder, and reads or writes
 * that file whole. Asking for a page's file path also creates the missing folders, so even a read
 * of an uncached page leaves its document folder behind. The public writers share one routine and
 * differ only in the path function they hand it. Nothing is remembered between calls, so a cache
 * that was removed is built again on the next use.
 */
#include "QNDocCacheData.h"

#include "platform/Log.h"
#include "platform/XdgFolders.h"
#include "util/QNFileUtility.h"

#include <QFile>
#include <QSaveFile>

namespace {

// Mode 0700; a folder needs the execute bit to be entered.
const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates the folder owner-only when it is missing; an existing one is left
// as it is.
bool createOwnerOnly(const QString& path) {
    if (QNFileUtility::fileExistsAtPath(path)) return true;
    if (!QNFileUtility::createDirectoryAtPath(path)) return false;
    if (!QFile::setPermissions(path, kOwnerOnly)) {
        nk::log::write(QStringLiteral("[doc-cache] cannot make %1 owner-only").arg(path));
        return false;
    }
    return true;
}

QString cacheRoot() { return nk::xdg::dataHome() + QStringLiteral("/DocumentData"); }

}  // namespace

QNDocCacheData* QNDocCacheData::shareDocumentCache() {
    static QNDocCacheData instance;
    return &instance;
}

bool QNDocCacheData::createDirectoryAtPath(const QString& path) { return QNFileUtility::createDirectoryAtPath(path); }

bool QNDocCacheData::removeDirectoryAtPath(const QString& path) { return QNFileUtility::removeDirectoryAtPath(path); }

QString QNDocCacheData::bundleName() { return QStringLiteral("KorvelWebConference"); }

QString QNDocCacheData::documentBasePath() {
    const QString root = cacheRoot();
    createOwnerOnly(root);
    return root;
}

// Takes cacheRoot rather than documentBasePath, which would create the folder just before its
// removal.
bool QNDocCacheData::removeAllDocumentData() { return removeDirectoryAtPath(cacheRoot()); }

QString QNDocCacheData::docCachePathWithDocID(quint64 docID) {
    return documentBasePath() + QLatin1Char('/') + QString::number(docID);
}

QString QNDocCacheData::pageCachePathWithDocID(quint64 docID, quint64 pageID) {
    (void)pageID;
    return docCachePathWithDocID(docID);
}

std::optional<QByteArray> QNDocCacheData::cacheDataWithContentsOfFile(const QString& path) {
    if (path.isEmpty()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll has no error result of its own, so the file is asked afterwards and a partly read
    // page counts as none. An empty file still gives a value, an empty array.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

void QNDocCacheData::checkCachePathWithDocID(quint64 docID, quint64 pageID) {
    // Parents come first: createDirectoryAtPath also makes missing parents, and a root made that
    // way would never get the owner-only mode, since createOwnerOnly leaves existing folders
    // alone.
    createOwnerOnly(documentBasePath());
    createOwnerOnly(docCachePathWithDocID(docID));
    createOwnerOnly(pageCachePathWithDocID(docID, pageID));
}

QString QNDocCacheData::fileWithDocID(const char* prefix, quint64 docID, quint64 pageID) {
    // For prefix "pageData_", document 7 and page 3 the result ends in
    // "DocumentData/7/pageData_3".
    const QString name = QLatin1String(prefix) + QString::number(pageID);
    checkCachePathWithDocID(docID, pageID);
    return pageCachePathWithDocID(docID, pageID) + QLatin1Char('/') + name;
}

QString QNDocCacheData::pageFileWithDocID(quint64 docID, quint64 pageID) {
    return fileWithDocID("pageData_", docID, pageID);
}
QString QNDocCacheData::aniFileWithDocID(quint64 docID, quint64 pageID) {
    return fileWithDocID("animationConfig_", docID, pageID);
}
QString QNDocCacheData::thumbFileWithDocID(quint64 docID, quint64 pageID) {
    return fileWithDocID("thumbData_", docID, pageID);
}
QString QNDocCacheData::fullTextFileWithDocID(quint64 docID, quint64 pageID) {
    return fileWithDocID("fullTextData_", docID, pageID);
}

std::optional<QByteArray> QNDocCacheData::pageDataWithDocID(quint64 docID, quint64 pageID) {
    return cacheDataWithContentsOfFile(pageFileWithDocID(docID, pageID));
}
std::optional<QByteArray> QNDocCacheData::aniConfigWithDocID(quint64 docID, quint64 pageID) {
    return cacheDataWithContentsOfFile(aniFileWithDocID(docID, pageID));
}

// No buffer and an empty buffer differ: the first leaves an older file alone, the second replaces
// it with an empty one.
bool QNDocCacheData::write(const std::optional<QByteArray>& data,
                           QString (QNDocCacheData::*pathOf)(quint64, quint64), quint64 docID, quint64 pageID) {
    if (!data) return false;  // touches nothing
    checkCachePathWithDocID(docID, pageID);
    const QString path = (this->*pathOf)(docID, pageID);
    // QSaveFile fills a temporary file and renames it over the target in commit. A return before
    // that drops the temporary file and keeps the older page.
    QSaveFile file(path);
    // Owner-only from its first byte, like its folder: pages are the meeting's documents.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        nk::log::write(QStringLiteral("[doc-cache] cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    // write returns the number of bytes taken or -1, so this one test catches short and failed
    // writes.
    if (file.write(*data) != data->size()) {
        nk::log::write(QStringLiteral("[doc-cache] cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        nk::log::write(QStringLiteral("[doc-cache] cannot replace %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool QNDocCacheData::writePageData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID) {
    return write(data, &QNDocCacheData::pageFileWithDocID, docID, pageID);
}
bool QNDocCacheData::writeAniConfig(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID) {
    return write(data, &QNDocCacheData::aniFileWithDocID, docID, pageID);
}
bool QNDocCacheData::writeThumbData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID) {
    return write(data, &QNDocCacheData::thumbFileWithDocID, docID, pageID);
}
bool QNDocCacheData::writefullTextData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID) {
    return write(data, &QNDocCacheData::fullTextFileWithDocID, docID, pageID);
}
