/*
 * Hands out one process-wide chat manager, made on first use.
 */
#include "VLChatManager.h"

#include "platform/TestReset.h"

VLChatManager* VLChatManager::shareChatInfoManager() {
    static VLChatManager manager;  // initialised once, thread-safe since C++11
    // The static initialiser registers the reset just once.
    static const bool resettable =
        (nk::addTestReset("VLChatManager", nk::TestResetKind::Singleton, &VLChatManager::resetForTests), true);
    (void)resettable;
    return &manager;
}

// Assigns in place, so pointers already handed out stay valid.
void VLChatManager::resetForTests() { *shareChatInfoManager() = VLChatManager(); }

VLChatManager* VLChatManager::sharedInstance() { return shareChatInfoManager(); }
