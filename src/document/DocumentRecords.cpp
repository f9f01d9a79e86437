/*
 * Forwards each record call to the matching converter function or annotation accessor and keeps no
 * state of its own.
 */
#include "DocumentRecords.h"

#include "document/VLAnnoBase.h"
#include "document/VLAnnoConverter.h"
#include "document/VLDocConverter.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"

std::shared_ptr<VLDocDocument> DocumentRecords::convertFromLqDoc(const LqDocument* document) {
    return VLDocConverter::convertFromLqDoc(document);
}

std::shared_ptr<VLDocPage> DocumentRecords::convertFromPage(const LqPage* page, uint64_t docId) {
    return VLDocConverter::convertFromPage(page, docId);
}

std::shared_ptr<VLAnnoBase> DocumentRecords::convertFromAnnoBase(LqAnnoBase* anno) {
    return VLAnnoConverter::convertFromAnnoBase(anno);
}

// An engine record built by this call belongs to anno and dies with it, unless deletePtr is
// cleared first.
LqAnnoBase* DocumentRecords::convertFromVLAnnoBase(VLAnnoBase* anno) {
    return VLAnnoConverter::convertFromVLAnnoBase(anno);
}

void DocumentRecords::setAddBySelf(VLAnnoBase& anno, bool bySelf) { anno.setAddBySelf(bySelf); }

bool DocumentRecords::deletePtr(const VLAnnoBase& anno) { return anno.deletePtr(); }

// With owns true, the destructor of anno deletes its annoPtr.
void DocumentRecords::setDeletePtr(VLAnnoBase& anno, bool owns) { anno.setDeletePtr(owns); }
