#pragma once
// Raw observer of the question events, with the engine's own values, before
// the delegate. No part of the client sets one.

#include <LqRoutine/IQaEvent.h>

class QaDelegate {
public:
    virtual ~QaDelegate() = default;

    virtual void OnQaJoinConfirm(int32_t) {}
    virtual void OnQaSettingUpdate(int8_t, int8_t, int8_t) {}
    virtual void OnQaQuestion(const CQaQuestion*, QA_STATE) {}
};
