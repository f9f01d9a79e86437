#pragma once
// The question delegate of QNMeetingManager. Its operations follow the shape
// of VLBroadcastDelegate: optional, empty by default, named after the
// keywords of their event text (in the comment).

#include "bridge/VLWeakTarget.h"

#include <QtGlobal>
#include <cstdint>
#include <memory>

class QNMeetingManager;
class VLQuestion;

class VLBroadcastQuestionDelegate : public VLWeakTarget {
public:
    using Question = std::shared_ptr<VLQuestion>;

    // "broadcastManager:didReceiveQaModuleInitResult:"
    virtual void didReceiveQaModuleInitResult(QNMeetingManager*, int32_t result) { Q_UNUSED(result); }
    // "broadcastManager:didSetQaEnabled:QuestionAutoDispatch:QuestionAutoPublish:"
    virtual void didSetQaEnabledQuestionAutoDispatchQuestionAutoPublish(QNMeetingManager*, bool enabled,
                                                                        bool autoDispatch, bool autoPublish) {
        Q_UNUSED(enabled);
        Q_UNUSED(autoDispatch);
        Q_UNUSED(autoPublish);
    }
    // "broadcastManager:question:updatesOnStatus:" the state is -1 when the
    // engine's is unknown.
    virtual void questionUpdatesOnStatus(QNMeetingManager*, const Question& question, qint64 state) {
        Q_UNUSED(question);
        Q_UNUSED(state);
    }
};
