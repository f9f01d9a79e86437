#pragma once
// Raw observer of the live-on-demand events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class LodDelegate {
public:
    virtual ~LodDelegate() = default;
};
