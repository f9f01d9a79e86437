#pragma once
// The bridge's name for the platform's call slot (platform/CallSlot.h): an
// upward interface of the bridge derives from BridgeCallSlot<Interface> and
// gets Interface::install, Interface::current and Interface::isInstalled
// from the one slot every layer uses.

#include "platform/CallSlot.h"

template <class Calls>
using BridgeCallSlot = nk::CallSlot<Calls>;
