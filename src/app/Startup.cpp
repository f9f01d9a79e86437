#include "Startup.h"

#include "bridge/QNMeetingManager.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/FileUtil.h"
#include "media/VLASStreamRender.h"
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
    LodEngineRequests::install(QNMeetingManager::sharedInstance());
    MeetingCenterQueries::install(QNMeetingCenter::sharedInstance());
    nk::callslot::logStandIns();
}

}  // namespace nk::app
