#pragma once
// The document sink: hands each document event to the QNMeetingManager
// handler of the same name, on the engine's calling thread; without an owner
// it drops the event (the document manager is not told either).

#include <LqRoutine/IDocEvent.h>

class QNMeetingManagerDocument;

class IDocEventOSX final : public IDocEvent {
public:
    explicit IDocEventOSX(QNMeetingManagerDocument* owner) : m_owner(owner) {}
    ~IDocEventOSX() { m_owner = nullptr; }
    IDocEventOSX(const IDocEventOSX&) = delete;
    IDocEventOSX& operator=(const IDocEventOSX&) = delete;

    QNMeetingManagerDocument* owner() const { return m_owner; }

    void OnDocJoinConfirm(int8_t result) override;
    void OnDocOpened(LqDocument* doc) override;
    void OnDocClosed(uint32_t docId) override;
    void OnDocGotoPage(uint32_t docId, uint32_t pageId, int32_t step) override;
    void OnDocSavedOnServer(uint32_t docId, int8_t bRet, int8_t savedByMyself) override;
    void OnDocPageReady(uint32_t docId, LqPage* page) override;
    void OnDocReceiveAnno(uint32_t docId, uint32_t pageId, LqAnnoBase* anno) override;
    void OnDocRemoveAnno(uint32_t docId, uint32_t pageId, int64_t annoId) override;

private:
    QNMeetingManagerDocument* m_owner;
};
