#include "VLChatManager.h"

VLChatManager* VLChatManager::shareChatInfoManager() {
    static VLChatManager manager;  // initialised once, thread-safe since C++11
    return &manager;
}

VLChatManager* VLChatManager::sharedInstance() { return shareChatInfoManager(); }
