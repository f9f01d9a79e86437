#pragma once
// Raw observer of the file-transfer events, with the engine's own values
// (the file name stays UTF-8 bytes). The client offers no file sharing: its
// sink is never installed and no part of the client sets this observer.

#include <LqRoutine/IFtEvent.h>

class FileDelegate {
public:
    virtual ~FileDelegate() = default;

    virtual void OnFtJoinConfirm(int8_t) {}
    virtual void OnFtSettingUpdate(uint16_t, uint32_t) {}
    virtual void OnFtNewFile(uint32_t, const std::string&, int64_t, int64_t) {}
    virtual void OnFtRemoveFile(uint32_t) {}
    virtual void OnFtUploadProgress(uint32_t, float) {}
    virtual void OnFtDownloadProgress(uint32_t, float) {}
};
