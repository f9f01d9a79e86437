/*
 * Formats one timing line per call and appends it to a file that is opened on first use and kept
 * open until the process ends. The enabled test and the stamping share that one descriptor.
 */
#include "AudioTrace.h"

#include <QtEndian>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace nk::proto {

namespace {

int traceFd() {
    // Runs once, even with several threads calling; an unset or empty variable and a failed open
    // all give -1, which then stays.
    static const int fd = [] {
        const char* path = std::getenv("NETKORVEL_AUDIO_TRACE");
        return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return fd;
}

}  // namespace

bool AudioTrace::enabled() { return traceFd() >= 0; }

void AudioTrace::stamp(const char* stage, std::uint32_t sequence) {
    const int fd = traceFd();
    if (fd < 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %u %lld %d\n", stage, sequence,
                                static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000, int(::getpid()));
    if (n <= 0) return;
    [[maybe_unused]] const ssize_t written = ::write(fd, line, size_t(n));
}

bool AudioTrace::sequenceOf(const QByteArray& body, bool relayed, std::uint32_t* sequence) {
    // A relayed body needs 12 bytes, 8 of prefix and 4 of sequence; a direct one needs 4.
    const qsizetype at = relayed ? 8 : 0;
    if (body.size() < at + 4) return false;
    *sequence = qFromBigEndian<quint32>(body.constData() + at);
    return true;
}

}  // namespace nk::proto
