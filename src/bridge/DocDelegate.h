#pragma once
// Raw observer of the document events: offered each event with the engine's
// own records and ids, after the document manager and before the delegate.
// No part of the client sets one.

#include <LqRoutine/IDocEvent.h>

class DocDelegate {
public:
    virtual ~DocDelegate() = default;

    virtual void OnDocJoinConfirm(int8_t) {}
    virtual void OnDocOpened(LqDocument*) {}
    virtual void OnDocClosed(uint32_t) {}
    virtual void OnDocGotoPage(uint32_t, uint32_t, int32_t) {}
    virtual void OnDocGotoAnimation(uint32_t, uint32_t, int32_t) {}
    virtual void OnDocSavedOnServer(uint32_t, int8_t, int8_t) {}
    virtual void OnDocPageReady(uint32_t, LqPage*) {}
    virtual void OnDocReceiveAnno(uint32_t, uint32_t, LqAnnoBase*) {}
    virtual void OnDocRemoveAnno(uint32_t, uint32_t, int64_t) {}
};
