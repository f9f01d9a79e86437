// Document events: the document manager has already handled each one, so
// observers that look the document up find the state after the event. Only
// the module result changes state here.

#include "center/QNCoreUtility.h"
#include "center/QNMeetingCenter.h"
#include "dispatch/QNMeetingDelegate.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLAnnoBase.h"
#include "document/VLDocDocument.h"
#include "document/VLDocPage.h"
#include "platform/NotificationCenter.h"

namespace {

// Ids and steps in decimal; 32-bit engine ids held unsigned read as such.
QString dec(qint64 value) { return QNCoreUtility::stringForLongLong(value); }
// Text rather than a bool; QVariant::toBool still reads "0" as false and "1" as true.
QString flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Builds the same three keys for the slide and the animation event, so observers tell the two
// apart by the notification name. The page comes before the document, and both have the same type,
// so the compiler does not notice a swap: pageStep(7, 3, 2) gives docID "3", pageID "7", step "2".
QVariantMap pageStep(quint64 pageID, quint64 docID, qint32 step) {
    return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))},
                       {QStringLiteral("pageID"), dec(qint64(pageID))},
                       {QStringLiteral("step"), dec(step)}};
}

}  // namespace

// The flag is set before the event is queued, so observers find it updated. Unlike the chat
// result, the payload keeps the raw number: -1 sets the flag to true and goes out as "-1".
void QNMeetingDelegate::didReceiveDocModuleInitResult(QNMeetingManager*, int8_t result) {
    QNMeetingCenter::sharedInstance()->setModuleInitDocument(result != 0);
    queueEvent([result](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("result"), dec(result)}}; },
               nk::notificationName<QNNotificationName::didReceiveDocModuleInitResult>());
}

// The closure keeps its own copy of the document handle and reads id and name from it when it
// runs, not at the time of the call.
void QNMeetingDelegate::didOpenDocument(QNMeetingManager*, const VLBroadcastDocumentDelegate::Document& document) {
    queueEvent(
        [document](QNMeetingCenter*) {
            // A null document does not stop the event; it goes out with docID "0" and an empty
            // name.
            return QVariantMap{{QStringLiteral("docID"), dec(document ? document->docID() : 0)},
                               {QStringLiteral("docName"), document ? document->docName() : QString()}};
        },
        nk::notificationName<QNNotificationName::didOpenDocument>());
}

// Carries the id only. The name is sent with didOpenDocument, so an observer that wants it at
// closing can keep it from there.
void QNMeetingDelegate::didCloseDocument(QNMeetingManager*, quint64 docID) {
    queueEvent([docID](QNMeetingCenter*) { return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))}}; },
               nk::notificationName<QNNotificationName::didCloseDocument>());
}

// The step is signed and passed on as it is, so a negative one keeps its sign in the text.
void QNMeetingDelegate::didSlideToPageOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) {
    queueEvent([pageID, docID, step](QNMeetingCenter*) { return pageStep(pageID, docID, step); },
               nk::notificationName<QNNotificationName::didSlideToPageOfDocStep>());
}

// Takes its arguments in the same order as the slide event and sends the same payload under its
// own name.
void QNMeetingDelegate::didGotoAnimationOfDocStep(QNMeetingManager*, quint64 pageID, quint64 docID, qint32 step) {
    queueEvent([pageID, docID, step](QNMeetingCenter*) { return pageStep(pageID, docID, step); },
               nk::notificationName<QNNotificationName::didGotoAnimationOfDocStep>());
}

// Two separate facts go out: saved is the outcome and bySelf tells whose save it was. An observer
// has to read both, since a "0" in savedOnServer can come with either value of bySelf.
void QNMeetingDelegate::docSavedOnServerBySelf(QNMeetingManager*, quint64 docID, bool saved, bool bySelf) {
    queueEvent(
        [docID, saved, bySelf](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))},
                               {QStringLiteral("savedOnServer"), flag(saved)},
                               {QStringLiteral("bySelf"), flag(bySelf)}};
        },
        nk::notificationName<QNNotificationName::docSavedOnServerBySelf>());
}

void QNMeetingDelegate::didFinishLoadingPageOfDoc(QNMeetingManager*, const VLBroadcastDocumentDelegate::Page& page,
                                                  quint64 docID) {
    queueEvent(
        [page, docID](QNMeetingCenter*) {
            // The document id comes from the call, not from the page, so it is right even when the
            // page is null and pageID reads "0".
            return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))},
                               {QStringLiteral("pageID"), dec(qint64(page ? page->pageID() : 0))}};
        },
        nk::notificationName<QNNotificationName::didFinishLoadingPageOfDoc>());
}

// Sends ids only, not the annotation itself. Observers look it up by document, page and annotation
// id.
void QNMeetingDelegate::didReceiveAnnoOnPageOfDoc(QNMeetingManager*, const VLBroadcastDocumentDelegate::Anno& anno,
                                                  quint64 pageID, quint64 docID) {
    queueEvent(
        [anno, pageID, docID](QNMeetingCenter*) {
            // A null annotation is still reported, with annoID "0"; the other two ids are
            // unaffected.
            return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))},
                               {QStringLiteral("pageID"), dec(qint64(pageID))},
                               {QStringLiteral("annoID"), dec(anno ? anno->annoID() : 0)}};
        },
        nk::notificationName<QNNotificationName::didReceiveAnnoOnPageOfDoc>());
}

// Takes a plain id where the receive event takes the object. The keys are the same, so an observer
// can match a removal with the annotation it was told of earlier.
void QNMeetingDelegate::didRemoveAnnoOnPageOfDoc(QNMeetingManager*, qint64 annoID, quint64 pageID, quint64 docID) {
    queueEvent(
        [annoID, pageID, docID](QNMeetingCenter*) {
            return QVariantMap{{QStringLiteral("docID"), dec(qint64(docID))},
                               {QStringLiteral("pageID"), dec(qint64(pageID))},
                               {QStringLiteral("annoID"), dec(annoID)}};
        },
        nk::notificationName<QNNotificationName::didRemoveAnnoOnPageOfDoc>());
}
