#pragma once
// Document events (rules of IRoomEvent.h). Documents, pages and annotations
// handed over stay the engine's; an annotation stays alive until its document
// is closed, so the client may keep pointing at it.

#include <cstdint>

#include "LqRoutine/LqAnnotation.h"
#include "LqRoutine/LqDocument.h"

class IDocEvent {
public:
    virtual void OnDocJoinConfirm(int8_t result) = 0;                                     // 0
    virtual void OnDocOpened(LqDocument* doc) = 0;                                        // 1
    virtual void OnDocClosed(uint32_t docId) = 0;                                         // 2
    virtual void OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) = 0;        // 3
    virtual void OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) = 0;  // 4
    virtual void OnDocPageReady(uint32_t docId, LqPage* page) = 0;                        // 5
    virtual void OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) = 0; // 6
    virtual void OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t annoId) = 0;    // 7

protected:
    ~IDocEvent() = default;
};
