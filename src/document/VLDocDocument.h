#pragma once
// The client's record of one document shared in the meeting: identity, type,
// name, owner, current page and its pages, by position and by id (decimal).
// It holds client values only, no engine record. Main thread only.

#include "platform/Log.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>

class VLDocPage;

class VLDocDocument {
public:
    using PageList = QList<std::shared_ptr<VLDocPage>>;
    using PageMap = QHash<QString, std::shared_ptr<VLDocPage>>;

    VLDocDocument() : m_docReceiveDate(QDateTime::currentDateTime()) {}
    VLDocDocument(const VLDocDocument&) = delete;
    VLDocDocument& operator=(const VLDocDocument&) = delete;

    // The key of a page id in pagesMap (and of a document id in the manager).
    static QString idKey(quint64 id) { return QString::number(id); }

    qint64 docID() const { return m_docID; }
    void setDocID(qint64 value) { m_docID = value; }
    qint64 docType() const { return m_docType; }
    void setDocType(qint64 value) { m_docType = value; }
    PageList& pages() { return m_pages; }
    const PageList& pages() const { return m_pages; }
    PageMap& pagesMap() { return m_pagesMap; }
    const PageMap& pagesMap() const { return m_pagesMap; }
    // Null when the engine's name was not UTF-8.
    QString docName() const { return m_docName; }
    void setDocName(const QString& value) { m_docName = value; }
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(qint64 value) { m_currentPageIndex = value; }
    qint64 ownerID() const { return m_ownerID; }
    void setOwnerID(qint64 value) { m_ownerID = value; }
    QDateTime docReceiveDate() const { return m_docReceiveDate; }
    void setDocReceiveDate(const QDateTime& value) { m_docReceiveDate = value; }

    // A short description for log lines; the name is a peer's, cut and escaped as a log field.
    QString description() const {
        return QStringLiteral("{id %1, type %2, name %3, owner %4, pages %5}")
            .arg(m_docID)
            .arg(m_docType)
            .arg(nk::log::field(m_docName))
            .arg(m_ownerID)
            .arg(m_pages.size());
    }

private:
    qint64 m_docID = 0;
    qint64 m_docType = 0;
    PageList m_pages;
    PageMap m_pagesMap;
    QString m_docName;
    qint64 m_currentPageIndex = 0;
    qint64 m_ownerID = 0;
    QDateTime m_docReceiveDate;
};
