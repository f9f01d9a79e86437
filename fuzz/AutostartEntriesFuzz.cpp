// The autostart entry reader on arbitrary file bytes, and the writer on the
// same bytes read as a program path: every entry written must read back as
// the program it was written for.

#include "platform/AutostartEntries.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto entry = nk::autostart::parseDesktopEntry(bytes)) (void)nk::autostart::execProgram(entry->exec);

    const QString program = QString::fromUtf8(bytes);
    const auto written = nk::autostart::parseDesktopEntry(nk::autostart::entryText(program, program));
    if (!written || written->hidden || nk::autostart::execProgram(written->exec) != program) std::abort();
    return 0;
}
