/*
 * Passes file-transfer requests to the engine object and transfer events to an optional raw
 * observer. A request without an engine object answers false, and an event without an observer is
 * dropped. Nothing is stored or queued, so an observer installed later is not told here of earlier
 * events.
 */
#include "QNMeetingManagerFile.h"

#include <LqRoutine/IRoutine.h>

bool QNMeetingManagerFile::FtDownloadFile(uint32_t fileId, const std::string& filePath) {
    IRoutine* routine = this->routine();
    return routine ? routine->FtDownloadFile(fileId, filePath) : false;
}

bool QNMeetingManagerFile::FtUploadFile(const std::string& path) {
    IRoutine* routine = this->routine();
    // The answer is only a bool: no file id comes back, although FtCancelUpload needs one.
    return routine ? routine->FtUploadFile(path) : false;
}

bool QNMeetingManagerFile::FtCancelDownload(uint32_t fileId) {
    IRoutine* routine = this->routine();
    return routine ? routine->FtCancelDownload(fileId) : false;
}

bool QNMeetingManagerFile::FtCancelUpload(uint32_t fileId) {
    IRoutine* routine = this->routine();
    return routine ? routine->FtCancelUpload(fileId) : false;
}

bool QNMeetingManagerFile::FtRemoveFile(uint32_t fileId) {
    IRoutine* routine = this->routine();
    return routine ? routine->FtRemoveFile(fileId) : false;
}

void QNMeetingManagerFile::OnFtJoinConfirm(int8_t result) {
    // The shared pointer is held during the call, so an observer uninstalled by its own callback
    // stays alive until it returns.
    if (auto controller = fileController()) controller->OnFtJoinConfirm(result);
}

void QNMeetingManagerFile::OnFtSettingUpdate(uint16_t value, uint32_t maxSingleSize) {
    if (auto controller = fileController()) controller->OnFtSettingUpdate(value, maxSingleSize);
}

void QNMeetingManagerFile::OnFtNewFile(uint32_t fileId, const std::string& fileName, int64_t fileSize,
                                       int64_t fileOwner) {
    if (auto controller = fileController()) controller->OnFtNewFile(fileId, fileName, fileSize, fileOwner);
}

void QNMeetingManagerFile::OnFtRemoveFile(uint32_t fileId) {
    if (auto controller = fileController()) controller->OnFtRemoveFile(fileId);
}

void QNMeetingManagerFile::OnFtUploadProgress(uint32_t fileId, float percent) {
    // The value is neither scaled nor clamped, so the observer gets the engine's number as it is.
    if (auto controller = fileController()) controller->OnFtUploadProgress(fileId, percent);
}

void QNMeetingManagerFile::OnFtDownloadProgress(uint32_t fileId, float percent) {
    if (auto controller = fileController()) controller->OnFtDownloadProgress(fileId, percent);
}
