#include "ProcessArguments.h"

#include "dispatch/QNMeetingDelegateURLSchemes.h"

#include <QCoreApplication>
#include <cstring>
#include <optional>
#include <string.h>

namespace nk::app {

namespace {

std::optional<QStringList>& kept() {
    static std::optional<QStringList> arguments;
    return arguments;
}

}  // namespace

void takeProcessArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        // What the kernel shows of the command line is this memory itself.
        if (QNMeetingDelegateURLSchemes::isLaunchLink(arguments.constLast())) explicit_bzero(argv[i], std::strlen(argv[i]));
    }
    kept() = arguments;
}

QStringList processArguments() { return kept() ? *kept() : QCoreApplication::arguments(); }

}  // namespace nk::app
