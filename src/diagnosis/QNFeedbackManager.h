#pragma once
// The feedback service's client: the two servers' settings (hosts from the
// quick-login answer, crossed), the file ID of a diagnosis package, the JSON
// info record, and uploads, one per file ID, whose progress, success and
// failure are posted as notifications on the main thread
// ("com.notification.upload.progress", ".success", ".failure"; the payload
// "uploadInfo" is the upload entry). Main thread.

#include "QNUploadRequestInfo.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <map>
#include <memory>
#include <optional>

class QNFeedbackManager {
public:
    static constexpr qint64 kDefaultFeedbackPort = 8888;
    static constexpr qint64 kDefaultFeedbackFilePort = 8080;

    static QNFeedbackManager& sharedInstance();

    // The info server (step 2) and the file server (step 1).
    static std::optional<QString> feedbackUrl();
    static qint64 feedbackPort();
    static std::optional<QString> feedbackFileUrl();
    static qint64 feedbackFilePort();
    // The answer's "feedbackFileUrl" becomes the info server's host, its
    // "feedbackUrl" the file server's; what it lacks stays as it was.
    static void updateFeedbackSettingWithInfo(const QVariantMap& answer);

    static QString uuidIDTimeString();
    static bool checkFileOK(const QString& path);
    static std::optional<QByteArray> dataWithContentsOfFile(const QString& path);
    static std::optional<QString> fileIDWithFile(const QString& path);
    static std::optional<QString> encoderFileID(const QString& text);
    // The plain message when no launch code is cached.
    static QString jsonStringWithMessage(const QString& message, const QString& downloadURL);

    // False when nothing was started: no host, a port outside 0..65535 or
    // no file ID. True at once, sending nothing, for a file ID already sent.
    bool uploadWithFileData(const QByteArray& data, const QString& fileID, const QString& host, qint64 port,
                            const QString& contentType = QString());

    // The upload entry of a file ID (empty when there is none).
    QVariantMap uploadEntry(const QString& fileID) const;
    // Tests: forget every upload (running ones are cancelled).
    void resetForTests();

private:
    struct Upload {
        QDateTime uploadTime;
        QByteArray resultData;
        QString resourceID;
        std::shared_ptr<QNUploadRequestInfo> requestInfo;
        nk::HttpClient::RequestId operation = 0;
        bool result = false;
        bool error = false;
        qint64 lastSent = 0;
    };

    QNFeedbackManager() = default;
    static QVariantMap entry(const Upload& upload);
    void progress(const QString& fileID, qint64 sent, qint64 total);
    void finished(const QString& fileID, nk::HttpClient::RequestId operation, const nk::HttpResponse& response);

    std::map<QString, Upload> m_uploadQueue;
};
