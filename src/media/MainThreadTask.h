#pragma once
// Runs a renderer's delivery on the main thread: at once when already there,
// else queued behind the work posted before it (never waits).

#include "platform/MainDispatcher.h"

#include <functional>

namespace nk::media {

inline void runOnMainThread(std::function<void()> task) {
    if (nk::MainDispatcher::isMainThread())
        task();
    else
        nk::MainDispatcher::post(std::move(task));
}

}  // namespace nk::media
