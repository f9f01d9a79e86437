#pragma once
// Records of a connection: the extra settings handed to
// IRoutine::SetExtraInitParam and one entry of the data-centre list.

#include <cstdint>
#include <string>

// Read by the engine during SetExtraInitParam only; the engine copies what it
// keeps. Plain standard-layout record: the client zeroes it, then fills it.
struct ExtraInitParam {
    bool enablePhoneSupport = false;
    bool autoRecordOnServer = false;
    int32_t videoMaxWidth = 0;   // pixels
    int32_t videoMaxHeight = 0;  // pixels
    int32_t videoMaxFps = 0;
    bool videoAutoFps = false;
    int32_t fileshareMaxFileQuantity = 0;
    int32_t fileshareMaxSizePerFile = 0;
};

// One data centre (network access point), filled by IRoutine::RoomIDCGetList.
struct IDCInfo {
    std::string strID;    // handed back to RoomIDCSetCurrent
    std::string strName;  // display name, UTF-8
};
