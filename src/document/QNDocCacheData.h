#pragma once
// The on-disk page cache: the four content blobs of every document page
// (page data, animation configuration, thumbnail, full text), one file each,
// under <XDG data>/netkorvel/DocumentData/<document id>/. File names carry the
// page id ("pageData_<id>", "animationConfig_<id>", "thumbData_<id>",
// "fullTextData_<id>"); a file holds the blob's bytes exactly, zero bytes
// included, with no header.
//
// The cache root is created with mode 0700 (documents of a meeting are no
// one else's business) and removed whole when the client starts and after a
// meeting; files are never removed one by one.
//
// Stateless; any thread; every operation blocks on the file system. Writes
// are atomic: a reader sees the older file or the newer one.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

class QNDocCacheData {
public:
    // The one instance, created on first use.
    static QNDocCacheData* shareDocumentCache();

    // True when the path exists afterwards; a new folder gets its missing
    // parents.
    static bool createDirectoryAtPath(const QString& path);
    // True when the path is gone afterwards; a link is removed, not followed.
    static bool removeDirectoryAtPath(const QString& path);
    static QString bundleName();  // "KorvelWebConference"
    // The cache root, created (0700) when missing.
    static QString documentBasePath();
    static bool removeAllDocumentData();
    static QString docCachePathWithDocID(quint64 docID);
    // The document folder: the page id names no folder.
    static QString pageCachePathWithDocID(quint64 docID, quint64 pageID);
    // The whole file, or none when the path is empty or the file is missing
    // or unreadable.
    static std::optional<QByteArray> cacheDataWithContentsOfFile(const QString& path);

    // Creates the missing folders of the page.
    void checkCachePathWithDocID(quint64 docID, quint64 pageID);
    // Paths of the page's files (the folders are ensured, the file untouched).
    QString pageFileWithDocID(quint64 docID, quint64 pageID);
    QString aniFileWithDocID(quint64 docID, quint64 pageID);
    QString thumbFileWithDocID(quint64 docID, quint64 pageID);
    QString fullTextFileWithDocID(quint64 docID, quint64 pageID);
    std::optional<QByteArray> pageDataWithDocID(quint64 docID, quint64 pageID);
    std::optional<QByteArray> aniConfigWithDocID(quint64 docID, quint64 pageID);
    // False for no buffer (nothing is touched) and for a failed write.
    bool writePageData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID);
    bool writeAniConfig(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID);
    bool writeThumbData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID);
    bool writefullTextData(const std::optional<QByteArray>& data, quint64 docID, quint64 pageID);

private:
    QNDocCacheData() = default;
    QString fileWithDocID(const char* prefix, quint64 docID, quint64 pageID);
    bool write(const std::optional<QByteArray>& data, QString (QNDocCacheData::*pathOf)(quint64, quint64),
               quint64 docID, quint64 pageID);
};
