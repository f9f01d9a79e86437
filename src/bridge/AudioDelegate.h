#pragma once
// Raw observer of the audio events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class AudioDelegate {
public:
    virtual ~AudioDelegate() = default;
};
