#pragma once
// Raw observer of the vote and answer-card events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class VoteDelegate {
public:
    virtual ~VoteDelegate() = default;
};
