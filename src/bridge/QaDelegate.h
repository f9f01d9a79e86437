#pragma once
// Raw observer of the question-and-answer events: offered each event with the engine's
// own values before the delegate, like RoomDelegate. No part of the client
// sets one.

class QaDelegate {
public:
    virtual ~QaDelegate() = default;
};
