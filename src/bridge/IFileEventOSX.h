#pragma once
// The file-transfer sink. It has the shape of every sink, but the client
// offers no file sharing: it is never created by the bridge nor installed in
// the engine, so these events are not received.

#include <LqRoutine/IFtEvent.h>

class QNMeetingManagerFile;

class IFileEventOSX final : public IFtEvent {
public:
    explicit IFileEventOSX(QNMeetingManagerFile* owner) : m_owner(owner) {}
    ~IFileEventOSX() { m_owner = nullptr; }
    IFileEventOSX(const IFileEventOSX&) = delete;
    IFileEventOSX& operator=(const IFileEventOSX&) = delete;

    QNMeetingManagerFile* owner() const { return m_owner; }

    void OnFtJoinConfirm(int8_t result) override;
    void OnFtSettingUpdate(uint16_t value, uint32_t maxSingleSize) override;
    void OnFtNewFile(uint32_t fileId, const std::string& fileName, int64_t fileSize, int64_t fileOwner) override;
    void OnFtRemoveFile(uint32_t fileId) override;
    void OnFtUploadProgress(uint32_t fileId, float percent) override;
    void OnFtDownloadProgress(uint32_t fileId, float percent) override;

private:
    QNMeetingManagerFile* m_owner;
};
