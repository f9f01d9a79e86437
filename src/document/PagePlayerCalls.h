#pragma once
// What the document manager asks of the page player manager
// (SwfPlayerManager): the next animation step of the page the player shows,
// 0 or more, or a negative value when the page has none. Until the player
// installs itself the stand-in answers -1: no player, no further step.
// Main thread.

#include "bridge/BridgeCallSlot.h"

#include <cstdint>

class PagePlayerCalls : public BridgeCallSlot<PagePlayerCalls> {
public:
    virtual ~PagePlayerCalls() = default;
    virtual int32_t nextAnimation() { return -1; }
};
