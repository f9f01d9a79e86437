#pragma once
// File-transfer events (rules of IRoomEvent.h). No IRoutine slot installs a
// file-transfer sink: the client offers no file sharing, so these events are
// never delivered.

#include <cstdint>
#include <string>

class IFtEvent {
public:
    virtual void OnFtJoinConfirm(int8_t result) = 0;                                    // 0
    virtual void OnFtSettingUpdate(uint16_t value, uint32_t maxSingleSize) = 0;         // 1
    virtual void OnFtNewFile(uint32_t fileId, const std::string& fileName, int64_t fileSize,
                             int64_t fileOwner) = 0;                                    // 2
    virtual void OnFtRemoveFile(uint32_t fileId) = 0;                                   // 3
    virtual void OnFtUploadProgress(uint32_t fileId, float percent) = 0;                // 4
    virtual void OnFtDownloadProgress(uint32_t fileId, float percent) = 0;              // 5

protected:
    ~IFtEvent() = default;
};
