#pragma once
// A live-on-demand media item. The events pass it by pointer (null is
// possible); it belongs to the engine and is valid only during the call.

#include <cstdint>
#include <string>

inline constexpr int32_t LQ_LOD_TYPE_LOCAL_FILE = 1;

struct LiveodItem {
    int32_t type = 0;            // 1: a local file; other kinds are the engine's
    std::string strID;           // every operation and event names an item by it
    std::string strName;         // display name, UTF-8
    int32_t nPlayTimes = 1;
    uint32_t dwTotalTime = 0;    // milliseconds
    uint32_t dwCurrentTime = 0;  // play position, milliseconds
};
