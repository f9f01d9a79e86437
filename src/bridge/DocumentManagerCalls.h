#pragma once
// What the document family asks of the document manager (document layer):
// the model update that runs before any observer or delegate hears of an
// event. Ids arrive widened to 64 bits. Called on the engine's calling
// thread; the manager posts its own notifications on the main thread.

#include "platform/CallSlot.h"

#include <cstdint>
#include <memory>

class VLAnnoBase;
class VLDocDocument;
class VLDocPage;

class DocumentManagerCalls : public nk::CallSlot<DocumentManagerCalls> {
public:
    virtual ~DocumentManagerCalls() = default;

    virtual void OnDocJoinConfirm(int8_t result) { (void)result; }
    virtual void OnDocOpened(const std::shared_ptr<VLDocDocument>& document) { (void)document; }
    virtual void OnDocClosed(uint64_t docId) { (void)docId; }
    virtual void OnDocGotoPage(uint64_t docId, uint64_t pageId, int32_t step) {
        (void)docId, (void)pageId, (void)step;
    }
    virtual void OnDocGotoAnimation(uint64_t docId, uint64_t pageId, int32_t step) {
        (void)docId, (void)pageId, (void)step;
    }
    virtual void OnDocPageReady(uint64_t docId, const std::shared_ptr<VLDocPage>& page) {
        (void)docId, (void)page;
    }
    virtual void OnDocSavedOnServer(uint64_t docId, bool saved, bool bySelf) {
        (void)docId, (void)saved, (void)bySelf;
    }
    virtual void OnDocReceiveAnno(uint64_t docId, uint64_t pageId, const std::shared_ptr<VLAnnoBase>& anno) {
        (void)docId, (void)pageId, (void)anno;
    }
    virtual void OnDocRemoveAnno(uint64_t docId, uint64_t pageId, int64_t annoId) {
        (void)docId, (void)pageId, (void)annoId;
    }
};
