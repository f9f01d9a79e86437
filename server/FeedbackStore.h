#pragma once
// The feedback service's two endpoints: the file upload (a diagnosis
// package) and the info record. Each is a POST to "/" whose query carries
// ver, check, fid, fsize and range; the check is the MD5 of the file ID as
// sent followed by the shared upload password, the body is the whole file
// with "Range: bytes=0-<n-1>". What is accepted is stored under the
// service's data folder: files/<fid> and info/<fid>.json. Every refusal is
// answered with its reason. The check digest, the file ID and the sizes are
// checked on the head, before any body byte is read (startUpload); the body
// then goes to disk in chunks. Main thread of the service.

#include "HttpService.h"

#include <QString>

namespace nk::relay {

class FeedbackStore {
public:
    enum class Kind { File, Info };
    static constexpr qsizetype kFileLimit = 64 * 1024 * 1024;
    static constexpr qsizetype kInfoLimit = 1024 * 1024;

    FeedbackStore(QString folder, QString uploadPassword);

    static QString defaultFolder();  // <XDG data>/netkorvel/meetingd-feedback

    // A request with its whole body (tests, the fuzz target).
    HttpServiceReply answer(Kind kind, const HttpServiceRequest& request) const;
    // The upload service's start: a refusal, or *upload set to write the body to disk.
    HttpServiceReply startUpload(Kind kind, const HttpServiceRequest& head, std::unique_ptr<HttpUpload>* upload) const;
    QString pathFor(Kind kind, const QString& fileID) const;

private:
    // The refusal of a head (fsize against `bodyLength`); status 0 when it may go on.
    HttpServiceReply checkHead(Kind kind, const HttpServiceRequest& head, qint64 bodyLength, QString* note) const;

    QString m_folder;
    QString m_uploadPassword;
};

}  // namespace nk::relay
