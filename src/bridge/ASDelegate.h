#pragma once
// Raw observer of the desktop-share events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class ASDelegate {
public:
    virtual ~ASDelegate() = default;
};
