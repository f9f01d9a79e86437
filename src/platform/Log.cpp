#include "Log.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>
#include <mutex>

namespace nk::log {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Sink& sinkSlot() {
    static Sink sink;
    return sink;
}

void messageHandler(QtMsgType, const QMessageLogContext&, const QString& msg) {
    write(msg);
}

}  // namespace

void write(const QString& line) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}

void lqsdk(const char* function, int line, const QString& message) {
    write(QString::asprintf("LqSDK: %s [Line %d] ", function ? function : "", line) + message);
}

QString mask(const QString& secret) {
    // The first two characters only of a secret long enough that they give
    // little away.
    return QStringLiteral("<%1 chars: %2…>").arg(secret.size()).arg(secret.size() > 4 ? secret.left(2) : QString());
}

void setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

void installQtMessageHandler() { qInstallMessageHandler(messageHandler); }

}  // namespace nk::log
