#include "app/ProcessArguments.h"
#include "app/QNAppDelegate.h"
#include "app/Startup.h"
#include "platform/Log.h"
#include "platform/MemoryTuning.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Frame-sized buffers go back to the system when freed.
    nk::platform::returnLargeBlocksToTheSystem();
    // Log lines wait for the log file instead of reaching the terminal.
    nk::log::holdUntilLogFile();
    QNAppDelegate::prepareProcessEnvironment();
    QApplication app(argc, argv);
    // A launch link's password leaves the command line other users can read.
    nk::app::takeProcessArguments(argc, argv);
    QApplication::setApplicationName(QStringLiteral("netkorvel"));
    // The client quits when its flows say so, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    nk::app::start();

    QNAppDelegate delegate;
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &delegate, &QNAppDelegate::lastWindowClosed);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate, &QNAppDelegate::applicationWillTerminate);
    if (!delegate.applicationDidFinishLaunching()) return 0;
    return app.exec();
}
