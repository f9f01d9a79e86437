#pragma once
// The process-wide chat manager. It holds no state; its one instance is made
// on first use under a once-only guard and may be reached from any thread.

class VLChatManager {
public:
    static VLChatManager* shareChatInfoManager();
    static VLChatManager* sharedInstance();

    // Tests only. There is no state to clear; kept so that every singleton of
    // this layer can be reset the same way.
    static void resetForTests() {}

private:
    VLChatManager() = default;
};
