#pragma once
// The document model's answer to the bridge's record calls: the document and
// annotation converters and the two annotation flags. Installed at start-up.

#include "bridge/DocumentRecordCalls.h"

class DocumentRecords final : public DocumentRecordCalls {
public:
    std::shared_ptr<VLDocDocument> convertFromLqDoc(const LqDocument* document) override;
    std::shared_ptr<VLDocPage> convertFromPage(const LqPage* page, uint64_t docId) override;
    std::shared_ptr<VLAnnoBase> convertFromAnnoBase(LqAnnoBase* anno) override;
    LqAnnoBase* convertFromVLAnnoBase(VLAnnoBase* anno) override;
    void setAddBySelf(VLAnnoBase& anno, bool bySelf) override;
    bool deletePtr(const VLAnnoBase& anno) override;
    void setDeletePtr(VLAnnoBase& anno, bool owns) override;
};
