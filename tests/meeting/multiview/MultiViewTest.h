#pragma once
// The multi-view area inside the one main meeting window on the recording
// engine and a manual clock (the main window's fixture), with helpers that
// open documents in the document manager, list media items, and reach the
// area's parts.

#include "MeetingWindowTest.h"
#include "dispatch/QNNotificationNames.h"
#include "document/VLDocDocument.h"
#include "document/VLDocManager.h"
#include "document/VLDocPage.h"
#include "meeting/multiview/QNDocumentTitleView.h"
#include "meeting/multiview/QNDocumentToolbar.h"
#include "meeting/multiview/QNMeetingMultiMediaView.h"
#include "meeting/multiview/QNMultiTitleViewManage.h"
#include "records/VLLiveodItem.h"

#include <LqRoutine/LiveodItem.h>
#include "records/VLLodManager.h"

class MultiViewTest : public MeetingWindowTest {
protected:
    QNMeetingMultiMediaView* multi() const { return view->multiMediaView(); }
    QNDocumentTitleView* bar() const { return multi()->doctitleView(); }
    QNDocumentToolbar* toolbar() const { return bar()->annoToolbar(); }
    QNMultiTitleViewManage* titles() const { return QNMultiTitleViewManage::sharedInstance(); }
    VLDocManager* docs() const { return VLDocManager::shareDocumentManager(); }

    // A document of `pages` pages in the manager; shown at `page` unless -1.
    std::shared_ptr<VLDocDocument> openDocument(qint64 id, const QString& name, qint64 type = 7, int pages = 3,
                                                qint64 page = 0) {
        auto document = std::make_shared<VLDocDocument>();
        document->setDocID(id);
        document->setDocName(name);
        document->setDocType(type);
        for (int i = 0; i < pages; ++i) {
            auto p = std::make_shared<VLDocPage>();
            p->setDocID(quint64(id));
            p->setPageID(quint64(i));
            document->pages().append(p);
            document->pagesMap().insert(VLDocDocument::idKey(quint64(i)), p);
        }
        docs()->OnDocOpened(document);
        // As the event dispatch reports it once the manager holds it.
        post(QNNotificationName::didOpenDocument, {{QStringLiteral("docID"), QString::number(id)}, {QStringLiteral("docName"), name}});
        if (page >= 0) docs()->OnDocGotoPage(quint64(id), quint64(page), 0);
        return document;
    }
    // A media item the media list holds, of the engine's `type` (a file of
    // mine, LQ_LOD_TYPE_LOCAL_FILE; another participant's, 2).
    std::shared_ptr<VLLiveodItem> listMedia(const QString& id, const QString& name = QStringLiteral("片子"), qint64 type = 0) {
        auto item = std::make_shared<VLLiveodItem>();
        item->setStrID(id);
        item->setStrName(name);
        item->setType(type);
        item->setBLocalFile(type == LQ_LOD_TYPE_LOCAL_FILE);
        VLLodManager::sharedInstance()->OnLodResourceAdd(item);
        return item;
    }
    void post(const char* name, const QVariantMap& object) {
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(name), object);
    }
    // The engine calls of `name` as text ("Name(arg, arg)").
    QStringList engineTexts(const std::string& name) {
        QStringList out;
        if (FakeRoutine* routine = FakeEngine::current())
            for (const std::string& call : routine->texts(name)) out << QString::fromStdString(call);
        return out;
    }
};
