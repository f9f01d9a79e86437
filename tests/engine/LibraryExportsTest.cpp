// libLqRoutine as the client loads it: the exported names, and the engine
// object's life cycle through them. This binary does not link the library.

#include "LqRoutine/IRoutine.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

TEST(LibraryExports, EveryExportedFunctionIsFoundByName) {
    // The library stays mapped after dlclose: the system libraries it loads
    // keep allocations in their globals, which the leak check run at exit
    // would otherwise find unreachable once their pages are gone.
    void* library = dlopen(NK_LQROUTINE_PATH, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"RoutineInstance", "RoutineRelease", "VlHeartBeat", "set_log_level", "set_qa_history_off",
                             "clear_audio_playbuffer", "set_allow_lod_with_mic"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // The engine's own classes stay inside.
    EXPECT_EQ(dlsym(library, "_ZN2nk6engine7RoutineC1Ev"), nullptr);

    auto instance = reinterpret_cast<IRoutine* (*)(int32_t)>(dlsym(library, "RoutineInstance"));
    auto release = reinterpret_cast<void (*)()>(dlsym(library, "RoutineRelease"));
    auto heartBeat = reinterpret_cast<void (*)()>(dlsym(library, "VlHeartBeat"));
    IRoutine* first = instance(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(instance(0), first) << "one engine object per process";
    EXPECT_FALSE(first->Join()) << "not connected";
    EXPECT_EQ(first->GetMyUserInfo(), nullptr);
    heartBeat();
    release();
    release();   // no engine: nothing happens
    heartBeat();
    IRoutine* second = instance(0);
    ASSERT_NE(second, nullptr) << "a new connection gets a fresh engine";
    release();
    dlclose(library);
}
