#include "Startup.h"

#include "bridge/QNMeetingManager.h"
#include "center/CenterDocumentCalls.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/FileUtil.h"
#include "document/DocumentRecords.h"
#include "document/VLDocManager.h"
#include "media/VLASStreamRender.h"
#include "media/VLCameraEngine.h"
#include "media/VLCameraRender.h"
#include "media/VLVideoRender.h"
#include "platform/CallSlot.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "util/QNDispatchThreadHelp.h"

namespace nk::app {

void start() {
    nk::log::installQtMessageHandler();
    nk::MainDispatcher::instance();
    QNDispatchThreadHelp::sharedInstance();
    // Upward calls of the lower layers, then the engine bridge.
    FileUtil::registerWithBridge();
    VideoRenderCalls::install(VLVideoRender::sharedInstance());
    DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
    CameraCaptureCalls::install(VLCameraEngine::sharedInstance());
    CameraRenderCalls::install(VLCameraRender::sharedInstance());
    LodEngineRequests::install(QNMeetingManager::sharedInstance());
    MeetingCenterQueries::install(QNMeetingCenter::sharedInstance());
    static CenterDocumentCalls centerDocuments;
    DocumentCenterCalls::install(&centerDocuments);
    static DocumentRecords documentRecords;
    DocumentRecordCalls::install(&documentRecords);
    DocumentManagerCalls::install(VLDocManager::shareDocumentManager());
    // No page of an earlier run stays on disk, also after a crash.
    VLDocManager::shareDocumentManager()->removeDocumentCache();
    nk::callslot::logStandIns();
}

}  // namespace nk::app
