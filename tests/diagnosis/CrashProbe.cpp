// Installs the crash handlers into the diagnosis folder of its XDG state
// folder, then really crashes as its argument says: segv, abort, throw,
// throw-int, pipe (a write to a closed pipe, which must not end it); or,
// with "redirect", runs the start-up redirection and writes to both streams.

#include "diagnosis/VLDiagnosisInfo.h"
#include "diagnosis/VLUncaughtExceptionHandler.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

namespace {

[[gnu::noinline, gnu::no_sanitize("null")]] void crashBySegv() {
    // Pointer and target both volatile: an optimiser that knows the pointer
    // is null may drop the store instead of letting it fault. The sanitizer
    // build lets it fault too: the signal is what the handlers are tested on.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const char* mode = argv[1];
    if (!std::strcmp(mode, "redirect")) {
        QCoreApplication app(argc, argv);
        std::printf("%s\n", VLDiagnosisInfo::redirectNSlogToDocumentFolder().toUtf8().constData());
        std::fprintf(stderr, "to standard error\n");
        std::printf("to standard output\n");
        return 0;
    }
    VLUncaughtExceptionHandler::InstallUncaughtExceptionHandler();
    if (!std::strcmp(mode, "segv")) crashBySegv();
    if (!std::strcmp(mode, "abort")) std::abort();
    if (!std::strcmp(mode, "throw")) throw std::runtime_error("probe reason");
    if (!std::strcmp(mode, "throw-int")) throw 42;
    if (!std::strcmp(mode, "pipe")) {
        int ends[2];
        if (pipe(ends) != 0) return 3;
        close(ends[0]);
        const ssize_t n = write(ends[1], "x", 1);
        std::printf("write answered %zd\n", n);
        return n < 0 ? 0 : 4;
    }
    return 5;
}
