/*
 * Writes log lines to standard error behind an atomic level check; a line above the level is
 * dropped before its UTF-8 conversion and the lock.
 */
#include "EngineLog.h"

#include <QByteArray>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace nk::engine {
namespace {

std::atomic<int> g_level{EngineLog::Info};
std::mutex g_writeMutex;

}  // namespace

void EngineLog::setLevel(int level) {
    if (level >= Error && level <= Trace) g_level = level;
}

bool EngineLog::enabled(Level level) { return level <= g_level.load(); }

void EngineLog::write(Level level, const QString& text) {
    if (!enabled(level)) return;
    // Built whole before locking, so the mutex covers just the write and flush, and lines of two
    // threads cannot mix.
    const QByteArray line = QByteArrayLiteral("LqRoutine: ") + text.toUtf8() + '\n';
    std::lock_guard<std::mutex> lock(g_writeMutex);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

QString EngineLog::mask(const QString& secret) { return QStringLiteral("<%1 chars>").arg(secret.size()); }

}  // namespace nk::engine
