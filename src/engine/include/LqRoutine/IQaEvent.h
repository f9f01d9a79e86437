#pragma once
// Question board events (rules of IRoomEvent.h). The question may be null.

#include <cstdint>

#include "LqRoutine/QaRecords.h"

class IQaEvent {
public:
    virtual void OnQaJoinConfirm(int32_t result) = 0;                               // 0
    virtual void OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion,
                                   int8_t bQAEnable) = 0;                           // 1
    virtual void OnQaQuestion(const CQaQuestion* question, QA_STATE state) = 0;     // 2

protected:
    ~IQaEvent() = default;
};
