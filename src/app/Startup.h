#pragma once
// What the client does at start, before its first window: the main-queue
// receiver and runner exist before any other thread starts, every upward
// interface of the lower layers gets its implementation, and each interface
// still on its stand-in is named in the log. Main thread, once.

namespace nk::app {

void start();

}  // namespace nk::app
