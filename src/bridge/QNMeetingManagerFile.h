#pragma once
// The file-transfer family of QNMeetingManager: the wrappers of engine slots
// 115 to 119 and the handlers of IFileEventOSX, which only offer each event to
// the raw observer. Nothing in the client calls or installs them; there is no
// delegate.

#include "bridge/FileDelegate.h"
#include "bridge/QNMeetingManagerFamily.h"

#include <memory>
#include <string>

class QNMeetingManagerFile : public virtual QNMeetingManagerFamily {
public:
    virtual std::shared_ptr<FileDelegate> fileController() const = 0;

    bool FtDownloadFile(uint32_t fileId, const std::string& filePath);
    bool FtUploadFile(const std::string& path);
    bool FtCancelDownload(uint32_t fileId);
    bool FtCancelUpload(uint32_t fileId);
    bool FtRemoveFile(uint32_t fileId);

    void OnFtJoinConfirm(int8_t result);
    void OnFtSettingUpdate(uint16_t value, uint32_t maxSingleSize);
    void OnFtNewFile(uint32_t fileId, const std::string& fileName, int64_t fileSize, int64_t fileOwner);
    void OnFtRemoveFile(uint32_t fileId);
    void OnFtUploadProgress(uint32_t fileId, float percent);
    void OnFtDownloadProgress(uint32_t fileId, float percent);
};
