#pragma once
// What the client does at start, before its first window: the main-queue
// receiver and runner exist before any other thread starts and every upward
// interface of the lower layers gets its implementation. The application
// delegate installs its own and names in the log each interface still on its
// stand-in once its launch has run. Main thread, once.

namespace nk::app {

void start();
// True once start() ran (in tests: since the last test reset).
bool hasStarted();

}  // namespace nk::app
