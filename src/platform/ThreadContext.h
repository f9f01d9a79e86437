#pragma once
// A QObject living in the calling thread, as the context of timers that must
// fire on "the calling thread's loop". The main thread's is the application
// object; a worker's lives until that thread ends. The thread needs a running
// Qt event loop for timers to fire.

class QObject;

namespace nk {

QObject* currentThreadContext();

}  // namespace nk
