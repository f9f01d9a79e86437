#pragma once
// The process-wide chat manager. It holds no state; its one instance is made
// on first use under a once-only guard and may be reached from any thread.

class VLChatManager {
public:
    static VLChatManager* shareChatInfoManager();
    static VLChatManager* sharedInstance();

    // Tests: the first state, which is all a chat manager has (it holds no
    // fields); entered in the one reset when the instance is made.
    static void resetForTests();

private:
    VLChatManager() = default;
};
