#pragma once
// The question-and-answer family of QNMeetingManager: the wrappers of engine
// slots 125 to 133, the question history switch, the handlers of the question
// sink and the object-level question operations.

#include "bridge/QNMeetingManagerFamily.h"
#include "bridge/QaDelegate.h"
#include "bridge/VLBroadcastQuestionDelegate.h"

#include <LqRoutine/IQaEvent.h>

#include <QString>
#include <QtGlobal>
#include <memory>
#include <string>

class QNMeetingManagerQa : public virtual QNMeetingManagerFamily {
public:
    virtual VLBroadcastQuestionDelegate* questionDelegate() const = 0;
    virtual std::shared_ptr<QaDelegate> qaController() const = 0;

    // Wrappers: false without an engine object.
    bool QaAddQuestion(const std::string& content);
    bool QaAddAnswer(const std::string& questionId, const std::string& answerContent);
    bool QaPublish(const std::string& questionId, bool bPublish);
    bool QaPush2Panelist(const std::string& questionId);
    bool QaAssign2Panelist(const std::string& questionId, int64_t userId);
    bool QaSetReplyByVoice(const std::string& questionId, bool bReplyByVoice);
    bool QaNowReplyingByVoice(const std::string& questionId, bool bNowReplying);
    bool QaNowReplyingByText(const std::string& questionId, uint32_t dwDuration);
    bool QaSetState(bool bAutoDispatch, bool bAutoPublishQuestion, bool bQAEnable);

    // The engine's question history; works with or without an engine object.
    qint64 qaHistoryMode() const { return m_qaHistoryMode; }
    void setQaHistoryMode(qint64 mode);

    // Handlers, called by the question sink.
    void OnQaJoinConfirm(int32_t result);
    void OnQaSettingUpdate(int8_t bAutoDispatch, int8_t bAutoPublishQuestion, int8_t bQAEnable);
    void OnQaQuestion(const CQaQuestion* question, QA_STATE state);

    // Object-level operations; null texts are sent empty.
    bool askQuestion(const QString& questionContent);
    bool answerQuestion(const QString& questionID, const QString& answer);
    bool setQuestion(const QString& questionID, bool publish);

private:
    qint64 m_qaHistoryMode = 0;
};
