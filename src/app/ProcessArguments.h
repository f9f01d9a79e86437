#pragma once
// The client's process arguments, read once at start. A launch link among
// them ends in the meeting password (hex), and every local user may read a
// process's command line (/proc/<pid>/cmdline, ps): once read, each link's
// bytes in the memory main() received are overwritten, as command-line
// programs do with passwords, and the client takes its arguments from here.
// Main thread.

#include <QStringList>

namespace nk::app {

// main()'s argc and argv once QApplication took its own options from them
// (on this platform Qt keeps main()'s argv, it does not copy the strings).
// Keeps the arguments and overwrites every launch link among them.
void takeProcessArguments(int argc, char** argv);
// What takeProcessArguments kept, the links as given; before it ran (in a
// test that runs no main()), QCoreApplication's arguments.
QStringList processArguments();

}  // namespace nk::app
