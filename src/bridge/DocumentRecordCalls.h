#pragma once
// What the document family asks of the document model (document layer): the
// converters between engine and client records, and the two annotation flags
// the bridge touches. The engine records are the engine's; the client records
// made here copy what they need, except that a client annotation refers to
// its engine annotation (and owns it while ownsEngineAnno() is true).

#include "platform/CallSlot.h"

#include <cstdint>
#include <memory>

class LqAnnoBase;
class LqDocument;
class LqPage;
class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class DocumentRecordCalls : public nk::CallSlot<DocumentRecordCalls> {
public:
    virtual ~DocumentRecordCalls() = default;

    // VLDocConverter::convertFromLqDoc; null for null.
    virtual std::shared_ptr<VLDocDocument> convertFromLqDoc(const LqDocument* document) {
        (void)document;
        return nullptr;
    }
    // VLDocConverter::convertFromPage.
    virtual std::shared_ptr<VLDocPage> convertFromPage(const LqPage* page, uint64_t docId) {
        (void)page, (void)docId;
        return nullptr;
    }
    // VLAnnoConverter::convertFromAnnoBase; the record refers to the engine's
    // annotation without owning it. Null for null.
    virtual std::shared_ptr<VLAnnoBase> convertFromAnnoBase(LqAnnoBase* anno) {
        (void)anno;
        return nullptr;
    }
    // VLAnnoConverter::convertFromVLAnnoBase: the engine annotation the record
    // holds, or a new one it then owns (deletePtr set). Null when the record
    // has no engine counterpart.
    virtual LqAnnoBase* convertFromVLAnnoBase(VLAnnoBase* anno) {
        (void)anno;
        return nullptr;
    }
    // VLAnnoBase::setAddBySelf.
    virtual void setAddBySelf(VLAnnoBase& anno, bool bySelf) { (void)anno, (void)bySelf; }
    // VLAnnoBase::deletePtr: the record owns its engine annotation.
    virtual bool deletePtr(const VLAnnoBase& anno) {
        (void)anno;
        return false;
    }
    virtual void setDeletePtr(VLAnnoBase& anno, bool owns) { (void)anno, (void)owns; }
};
