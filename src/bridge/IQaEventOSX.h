#pragma once
// The question sink: hands each question event to the QNMeetingManager
// handler of the same name, on the engine's calling thread; without an owner
// it drops the event.

#include <LqRoutine/IQaEvent.h>

class QNMeetingManagerQa;

class IQaEventOSX final : public IQaEvent {
public:
    explicit IQaEventOSX(QNMeetingManagerQa* owner) : m_owner(owner) {}
    ~IQaEventOSX() { m_owner = nullptr; }
    IQaEventOSX(const IQaEventOSX&) = delete;
    IQaEventOSX& operator=(const IQaEventOSX&) = delete;

    QNMeetingManagerQa* owner() const { return m_owner; }

    void OnQaJoinConfirm(int32_t result) override;
    void OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable) override;
    void OnQaQuestion(const CQaQuestion* question, QA_STATE state) override;

private:
    QNMeetingManagerQa* m_owner;
};
