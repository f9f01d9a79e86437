// A second copy as far as the local link goes: forwards its argument (or
// pings with "--ping") to the running copy and exits with 0 when delivered,
// 1 when no copy runs, 2 when refused and 4 when a ping finds a copy that
// shows no window.

#include "platform/LocalLink.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) return 3;
    const auto answer = args[1] == QLatin1String("--ping") ? nk::LocalLinkClient::ping()
                                                           : nk::LocalLinkClient::forwardLink(args[1]);
    switch (answer) {
    case nk::LocalLinkClient::Answer::Delivered: return 0;
    case nk::LocalLinkClient::Answer::NoRunningCopy: return 1;
    case nk::LocalLinkClient::Answer::Refused: return 2;
    case nk::LocalLinkClient::Answer::NoWindow: return 4;
    }
    return 3;
}
