// Questions, surveys and answer cards: the client presents none of them, so
// only the two module-ready flags are kept, set in the callback itself; the
// other operations keep the delegate interfaces' empty bodies.

#include "dispatch/QNMeetingDelegate.h"

#include "center/QNMeetingCenter.h"

void QNMeetingDelegate::didReceiveQaModuleInitResult(QNMeetingManager*, int32_t result) {
    QNMeetingCenter::sharedInstance()->setModuleInitQuestion(result != 0);
}

void QNMeetingDelegate::didReceiveInvestigationModuleInitResult(QNMeetingManager*, int8_t result) {
    QNMeetingCenter::sharedInstance()->setModuleInitInvestigation(result != 0);
}
