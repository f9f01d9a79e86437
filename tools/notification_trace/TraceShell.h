#pragma once
// The shell around a trace run: every modal alert is printed as
// `alert <title> | <body>` when it opens and answered with its first button
// on the next turn of its own loop; the updater prints `updater <address>`.

#include <QString>
#include <functional>

void installTraceShell(std::function<void(const QString&)> print);
void removeTraceShell();
