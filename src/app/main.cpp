#include "bridge/QNMeetingManager.h"
#include "diagnosis/FileUtil.h"
#include "document/DocumentRecords.h"
#include "document/VLDocManager.h"
#include "media/VLASStreamRender.h"
#include "media/VLVideoRender.h"
#include "platform/Geometry.h"
#include "platform/Log.h"
#include "platform/MainDispatcher.h"
#include "util/QNDispatchThreadHelp.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("netkorvel"));
    nk::log::installQtMessageHandler();
    nk::geometry::announceGuards();
    // The main-queue receiver and the runner exist before any other thread starts.
    nk::MainDispatcher::instance();
    QNDispatchThreadHelp::sharedInstance();
    // Upward calls of the lower layers, then the engine bridge.
    FileUtil::registerWithBridge();
    VideoRenderCalls::install(VLVideoRender::sharedInstance());
    DesktopShareRenderCalls::install(VLASStreamRender::sharedInstance());
    LodEngineRequests::install(QNMeetingManager::sharedInstance());
    static DocumentRecords documentRecords;
    DocumentRecordCalls::install(&documentRecords);
    DocumentManagerCalls::install(VLDocManager::shareDocumentManager());
    // No page of an earlier run stays on disk, also after a crash.
    VLDocManager::shareDocumentManager()->removeDocumentCache();

    QWidget window;
    window.setWindowTitle(QStringLiteral("netkorvel"));
    window.resize(480, 320);
    window.show();
    return app.exec();
}
