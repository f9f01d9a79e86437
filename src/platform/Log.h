#pragma once
// Logging to standard error, which VLInitHelper::redirectNSlogToDocumentFolder
// may point at the dated log files of the diagnosis folder.
// Non-blocking apart from the stderr write; safe from any thread.

#include <QString>
#include <functional>

namespace nk::log {

// Writes one line as given (a newline is added).
void write(const QString& line);

// The conference layer's line: "LqSDK: <function> [Line <n>] <message>".
void lqsdk(const char* function, int line, const QString& message);

// A secret shown in a log line: its length only ("<8 chars>").
QString mask(const QString& secret);

// The client's lines belong in its log file, not on the terminal it was
// started from. holdUntilLogFile() (at start) keeps the lines in memory (at
// most 1 MiB, the oldest dropped) until logFileAttached() is called once
// stderr leads to the log file; those lines are then written there first.
// With `terminalFd` at 0 or above every line is also written to that
// descriptor (a copy of the terminal's stderr), for a debug setting or
// variable that asks for the lines on the terminal. A process that ends
// without a log file writes what it held to stderr at exit.
void holdUntilLogFile();
void logFileAttached(int terminalFd);
bool isHoldingForLogFile();

// A field from outside (a name, a path, a header) as a log line may hold
// it: cut to `maxChars` characters ("…" marks the cut), control characters
// (C0, DEL, C1) written as \xNN, the line and paragraph separators as
// \u2028 and \u2029, and a backslash doubled, so that it stays on its line
// and cannot pass for another field.
QString field(const QString& text, int maxChars = 200);

// Tests replace the sink to read what was logged; nullptr restores stderr.
using Sink = std::function<void(const QString&)>;
void setSink(Sink sink);

// Routes qDebug/qWarning and friends into the same sink.
void installQtMessageHandler();

}  // namespace nk::log

#define LQSDK_LOG(message) ::nk::log::lqsdk(__func__, __LINE__, (message))
