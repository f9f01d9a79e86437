#pragma once
// The feedback service's two endpoints: the file upload (a diagnosis
// package) and the info record. Each is a POST to "/" whose query carries
// ver, check, fid, fsize and range; the check is the MD5 of the file ID as
// sent followed by the shared upload password, the body is the whole file
// with "Range: bytes=0-<n-1>". What is accepted is stored under the
// service's data folder: files/<fid> and info/<fid>.json. Every refusal is
// answered with its reason. Main thread of the service.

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

    HttpServiceReply answer(Kind kind, const HttpServiceRequest& request) const;
    QString pathFor(Kind kind, const QString& fileID) const;

private:
    QString m_folder;
    QString m_uploadPassword;
};

}  // namespace nk::relay
