#pragma once
// Raw observer of the chat events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class ChatDelegate {
public:
    virtual ~ChatDelegate() = default;
};
