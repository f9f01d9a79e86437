#pragma once
// Cuts this process's TCP connections, as a lost network would, so that a
// test or the bot can exercise reconnection without the engine's help: each
// connected TCP socket (to `peerPort` only, when given) is shut down both
// ways; its owner reads an end of stream. Any thread; answers how many.

#include <cstdint>

int cutTcpConnections(uint16_t peerPort = 0);
