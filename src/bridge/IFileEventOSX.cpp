/*
 * Forwards file-transfer events by file id, without keeping a list of files. Names and sizes come
 * only with the new-file event, so a handler that needs them during progress or removal has to
 * remember them by id.
 */
#include "IFileEventOSX.h"

#include "bridge/QNMeetingManagerFile.h"

void IFileEventOSX::OnFtJoinConfirm(int8_t result) {
    if (m_owner) m_owner->OnFtJoinConfirm(result);
}
void IFileEventOSX::OnFtSettingUpdate(uint16_t value, uint32_t maxSingleSize) {
    if (m_owner) m_owner->OnFtSettingUpdate(value, maxSingleSize);
}
void IFileEventOSX::OnFtNewFile(uint32_t fileId, const std::string& fileName, int64_t fileSize, int64_t fileOwner) {
    if (m_owner) m_owner->OnFtNewFile(fileId, fileName, fileSize, fileOwner);
}
void IFileEventOSX::OnFtRemoveFile(uint32_t fileId) {
    if (m_owner) m_owner->OnFtRemoveFile(fileId);
}
// The percentage is passed on without scaling or clamping.
void IFileEventOSX::OnFtUploadProgress(uint32_t fileId, float percent) {
    if (m_owner) m_owner->OnFtUploadProgress(fileId, percent);
}
void IFileEventOSX::OnFtDownloadProgress(uint32_t fileId, float percent) {
    if (m_owner) m_owner->OnFtDownloadProgress(fileId, percent);
}
