/*
 * Copies an engine document, with its pages and their annotations, into newly built client
 * records. convertFromLqDoc hands each page it finds to convertFromPage, which writes the blobs to
 * the cache, decodes the texts and has the annotations converted in list order. A page or
 * annotation that yields no record is left out and the rest goes on. Texts are tried as UTF-8
 * first; a document name that fails becomes null, while page texts fall back to a second reading.
 */
#include "VLDocConverter.h"

#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "util/StringBridge.h"

#include <LqRoutine/LqDocument.h>

#include <QStringDecoder>
#include <cstring>

namespace {

// UTF-8 of all bytes; `valid` tells whether they were.
QString decodeUtf8(const char* bytes, size_t length, bool* valid) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // decode() returns a lazy result that does its work when it is turned into a QString. Naming
    // the type here, not auto, makes it run before hasError() is read.
    QString text = decoder.decode(QByteArrayView(bytes, qsizetype(length)));
    *valid = !decoder.hasError();
    return text;
}

// The explicit size keeps zero bytes inside a blob, and the array is a deep copy.
QByteArray bytesOf(const std::string& blob) { return QByteArray(blob.data(), qsizetype(blob.size())); }

}  // namespace

std::shared_ptr<VLDocDocument> VLDocConverter::convertFromLqDoc(const LqDocument* document) {
    if (!document) return nullptr;
    auto record = std::make_shared<VLDocDocument>();
    record->setDocID(qint64(document->id()));
    record->setOwnerID(document->owner());
    record->setCurrentPageIndex(document->currentPageIndex());
    const std::string& name = document->name();
    bool valid = false;
    const QString text = decodeUtf8(name.c_str(), std::strlen(name.c_str()), &valid);
    // An empty name can decode to a null string, so it is made empty but not null: null is left to
    // mean a name that failed to decode.
    record->setDocName(valid ? (text.isNull() ? QLatin1String("") : text) : QString());
    record->setDocType(covertFromLqType(document->type()));

    for (int32_t k = 0; k < document->pageCount(); ++k) {
        const LqPage* found = document->queryByPageIdx(uint32_t(k));
        if (!found) continue;
        std::shared_ptr<VLDocPage> page = convertFromPage(found, document->id());
        if (!page) continue;
        record->pages().append(page);
        // List and map hold the same record, not two copies; VLDocManager::checkConsistency
        // compares the pointers.
        record->pagesMap().insert(VLDocDocument::idKey(page->pageID()), page);
    }
    return record;
}

std::shared_ptr<VLDocPage> VLDocConverter::convertFromPage(const LqPage* page, quint64 docID) {
    if (!page) return nullptr;
    auto record = std::make_shared<VLDocPage>();
    // The cache files are named by both ids.
    record->setDocID(docID);
    // Must stay ahead of the cache calls below, like the document id.
    record->setPageID(page->id());
    record->setPageWidth(page->width());
    record->setPageHeight(page->height());

    record->cachePageData(bytesOf(page->data()));
    record->cacheAniCfgData(bytesOf(page->animationConfig()));
    record->setAniStep(quint64(qint64(page->aniStep())));
    record->setCurrentAniStep(0);
    record->cacheThumbData(bytesOf(page->thumbData()));
    record->cacheFullTextData(bytesOf(page->fullText()));

    record->setPageName(convertFromString(page->name()));
    record->setTitleText(convertFromString(page->titleText()));
    record->setLinkUrlText(convertFromString(page->link()));

    record->deleteRemoveAnnotation(0);
    for (const std::shared_ptr<VLAnnoBase>& anno : convertAnnoArrayFromList(page->getAnnos()))
        record->appendAnnotation(anno);
    record->setImageBitCount(page->bitCount());
    return record;
}

QString VLDocConverter::convertFromString(std::string bytes) {
    if (bytes.empty()) return QLatin1String("");
    bool valid = false;
    const QString text = decodeUtf8(bytes.data(), bytes.size(), &valid);
    // The bytes E9 74 are not UTF-8, since 74 cannot continue E9, so they take the second reading
    // and give two characters.
    return valid ? text : platformString(bytes);
}

qint64 VLDocConverter::covertFromLqType(int32_t type) {
    if ((type >= 1 && type <= 10) || type == 16 || type == 32) return type;
    return 0;
}

QList<std::shared_ptr<VLAnnoBase>> VLDocConverter::convertAnnoArrayFromList(const std::list<LqAnnoBase*>* annos) {
    QList<std::shared_ptr<VLAnnoBase>> converted;
    if (!annos) return converted;
    for (LqAnnoBase* anno : *annos) {
        if (!anno) continue;
        if (std::shared_ptr<VLAnnoBase> record = VLAnnoConverter::convertFromAnnoBase(anno)) converted.append(record);
    }
    return converted;
}
