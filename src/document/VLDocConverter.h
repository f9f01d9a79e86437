#pragma once
// Engine documents and pages (LqDocument, LqPage) to client records
// (VLDocDocument, VLDocPage). Converting a page writes its four blobs into the
// page cache; the record keeps their paths and lengths. The engine records are
// read during the call only. Stateless; the caller's thread.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <list>
#include <memory>
#include <string>

class LqAnnoBase;
class LqDocument;
class LqPage;
class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class VLDocConverter {
public:
    // The pages whose ids run from 0 to the page count - 1, in that order.
    // Null for null.
    static std::shared_ptr<VLDocDocument> convertFromLqDoc(const LqDocument* document);
    static std::shared_ptr<VLDocPage> convertFromPage(const LqPage* page, quint64 docID);
    // Never null: UTF-8, or the bytes up to the first 00 read as Latin-1.
    static QString convertFromString(std::string bytes);
    // 1 to 10, 16 and 32 as they are; anything else 0.
    static qint64 covertFromLqType(int32_t type);
    static QList<std::shared_ptr<VLAnnoBase>> convertAnnoArrayFromList(const std::list<LqAnnoBase*>* annos);
};
