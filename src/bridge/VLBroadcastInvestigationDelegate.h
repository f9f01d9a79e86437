#pragma once
// The survey delegate of QNMeetingManager (surveys and answer cards). Its
// operations follow the shape of VLBroadcastDelegate: optional, empty by
// default, named after the keywords of their event text (in the comment).

#include "bridge/VLWeakTarget.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <memory>

class QNMeetingManager;
class VLCardAnswerInfo;
class VLInvestigation;

class VLBroadcastInvestigationDelegate : public VLWeakTarget {
public:
    using Investigation = std::shared_ptr<VLInvestigation>;
    using CardResults = QList<std::shared_ptr<VLCardAnswerInfo>>;

    // "broadcastManager:didReceiveInvestigationModuleInitResult:"
    virtual void didReceiveInvestigationModuleInitResult(QNMeetingManager*, int8_t result) { Q_UNUSED(result); }
    // "broadcastManager:didAddNewInvestigation:"
    virtual void didAddNewInvestigation(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didRemoveInvestigation:"
    virtual void didRemoveInvestigation(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didPublishInvestigation:"
    virtual void didPublishInvestigation(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didPublishInvestigationResult:"
    virtual void didPublishInvestigationResult(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didSubmitInvestigation:"
    virtual void didSubmitInvestigation(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didTerminateInvestigation:"
    virtual void didTerminateInvestigation(QNMeetingManager*, const Investigation& survey) { Q_UNUSED(survey); }
    // "broadcastManager:didPostInvestigationURL:" null when not UTF-8
    virtual void didPostInvestigationURL(QNMeetingManager*, const QString& url) { Q_UNUSED(url); }
    // "broadcastManager:didOnCardPublish:type:" item number (decimal) to text
    virtual void didOnCardPublishType(QNMeetingManager*, const QMap<QString, QString>& items, quint64 type) {
        Q_UNUSED(items);
        Q_UNUSED(type);
    }
    // "broadcastManager:didOnCardResultPublish:type:totalSubmitted:"
    virtual void didOnCardResultPublishTypeTotalSubmitted(QNMeetingManager*, const CardResults& results, quint64 type,
                                                          qint32 totalSubmitted) {
        Q_UNUSED(results);
        Q_UNUSED(type);
        Q_UNUSED(totalSubmitted);
    }
    // "broadcastManager:didOnCardSubmit:userId:"
    virtual void didOnCardSubmitUserId(QNMeetingManager*, const QStringList& items, qint64 userId) {
        Q_UNUSED(items);
        Q_UNUSED(userId);
    }
    // "broadcastManager:didOnCardEnd:" the object is the manager again
    virtual void didOnCardEnd(QNMeetingManager*, QNMeetingManager* object) { Q_UNUSED(object); }
};
