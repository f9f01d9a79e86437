#pragma once
// The crash feedback of QNMeetingDelegate: the prompt at start that offers a
// pending crash package ("crashFile"), the two-step upload (the package to
// the file server, then an info record naming it to the info server) through
// QNFeedbackManager with its result alerts, and the retry 60 s after a
// failure, which waits while a modal dialog or a menu holds the main loop.
// A retry after the package was stored continues with the info record.
// Main thread only.

#include "platform/NotificationCenter.h"

#include <QObject>
#include <QString>

class QNMeetingDelegateServices;

class QNMeetingDelegateFeedback : public QObject {
public:
    static constexpr int kRetryIntervalMs = 60000;

    explicit QNMeetingDelegateFeedback(QNMeetingDelegateServices& services, QObject* parent = nullptr);

    // The prompt at start; registers the upload observers in any case.
    void checkIfNeedUploadFeedbackDiagnosForCrashFile();
    void testNewUploadDiagnosisInfo(const QString& path);
    // Removes "crashFile"; the package file stays (the packer prunes it).
    void cleanNewUploadDiagnosisInfo(const QString& path);
    void retestNewUploadDiagnosisInfo(const QString& path);
    void autoTestNewUploadDiagnosisInfo(const QString& path);

    void registerFeedbackNotification();
    void unregisterFeedbackNotification();
    // Step 1, the package. Alerts follow isCanShowFeedbackAlert alone.
    void realSubmitToFeedbackFile(const QString& path, bool showAlert);
    // Step 2, the info record for the package in currentUploadString.
    void realSubmitToFeedbackCheckUrl();
    void feedbackDidUploadSuccess(const nk::Notification& notification);
    void feedbackDidUploadFailure(const nk::Notification& notification);
    void feedbackDidUploadProgress(const nk::Notification& notification);

    // Tests shorten the retry interval.
    void setRetryInterval(int msec) { m_retryIntervalMs = msec; }
    // Retries asked for and not yet run.
    int pendingRetries() const { return m_pendingRetries; }

    bool isFeedbackSuccess = false;
    bool isWantsAutoFeedback = false;
    bool isCanShowFeedbackAlert = false;
    QString currentUploadID;
    QString currentUploadString;
    QString currentFeedbackFile;
    QString currentUploadInfoID;
    QString currentUploadInfoString;
    QString currentUploadLinkUrl;

private:
    bool concernsThisFlow(const nk::Notification& notification) const;
    void warn(const QString& text);

    QNMeetingDelegateServices& m_services;
    int m_retryIntervalMs = kRetryIntervalMs;
    int m_pendingRetries = 0;
    // The package path whose file upload succeeded in this process: the
    // upload manager answers its step 1 at once without a notification, so
    // a retry goes on with step 2.
    QString m_storedPackage;
};
