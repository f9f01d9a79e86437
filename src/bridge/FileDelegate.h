#pragma once
// Raw observer of the file-transfer events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class FileDelegate {
public:
    virtual ~FileDelegate() = default;
};
