/*
 * Carries a crash package through two uploads, tied together by the currentUpload fields. Step 1
 * records the path, file ID and download link once its upload has started, and its success
 * notification starts step 2, which sends a JSON record built from that path and link. Results
 * come back as notifications and are matched by resource ID, so observers must be registered
 * before an upload is started. A failure arms a timer that re-enters through
 * autoTestNewUploadDiagnosisInfo, where m_storedPackage decides which step to resume. The stored
 * crash path is removed after step 2 succeeds, or when the prompt's answer asks for it.
 */
#include "QNMeetingDelegateFeedback.h"

#include "QNMeetingDelegateServices.h"
#include "center/QNMeetingCenter.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "diagnosis/QNFeedbackManager.h"
#include "diagnosis/QNUploadRequestInfo.h"
#include "platform/DefaultModeTimer.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "diagnosis/DiagnosisNotificationNames.h"

#include <QFileInfo>

namespace {

QString title() { return QStringLiteral("温馨提示"); }
QStringList confirm() { return {QStringLiteral("确认")}; }

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

bool meetingReach() { return QNMeetingCenter::sharedInstance()->isMeetingReach(); }

// Both bounds are inclusive: 1 and 65535 pass through, while 0, -1 and 65536 give the fallback.
qint64 portOr(qint64 port, qint64 fallback) { return port >= 1 && port <= 65535 ? port : fallback; }

}  // namespace

QNMeetingDelegateFeedback::QNMeetingDelegateFeedback(QNMeetingDelegateServices& services, QObject* parent)
    : QObject(parent), m_services(services) {}

void QNMeetingDelegateFeedback::checkIfNeedUploadFeedbackDiagnosForCrashFile() {
    registerFeedbackNotification();
    const QString path = nk::UserDefaults::standard().stringForKey(QString::fromLatin1(nk::diagkeys::kCrashFile));
    if (path.isEmpty()) return;
    // The alert is not a sheet, so the call returns after the answer and the captured `this` is
    // still in use by its own caller.
    m_services.showWindowAlertSheetMessage(
        QStringLiteral("系统监测到应用程序上次异常退出，为了尽快解决问题，改进产品质量"), QStringLiteral("马上将问题反馈给我们？"),
        {QStringLiteral("立即反馈"), QStringLiteral("下次再说")},
        [this, path](qint64 returnCode) {
            nk::log::write(QStringLiteral("returnCode: %1").arg(returnCode));
            // Any other code does neither, so the stored path stays and the next check prompts
            // again.
            if (returnCode == -1000) testNewUploadDiagnosisInfo(path);
            else if (returnCode == -1001) cleanNewUploadDiagnosisInfo(path);
        },
        nullptr, false);
}

void QNMeetingDelegateFeedback::testNewUploadDiagnosisInfo(const QString& path) {
    isFeedbackSuccess = false;
    isWantsAutoFeedback = true;
    // A run started from the prompt may show alerts; the first retry that reaches the server turns
    // them off again.
    isCanShowFeedbackAlert = true;
    if (fileExists(path)) realSubmitToFeedbackFile(path, true);
    else currentFeedbackFile.clear();
}

// The argument is ignored: whichever path is stored under the key goes. With the key gone, the
// next check returns before the prompt.
void QNMeetingDelegateFeedback::cleanNewUploadDiagnosisInfo(const QString&) {
    nk::UserDefaults::standard().remove(QString::fromLatin1(nk::diagkeys::kCrashFile));
}

void QNMeetingDelegateFeedback::retestNewUploadDiagnosisInfo(const QString& path) {
    // Calls are not merged: two calls before the interval ends arm two timers and count 2.
    ++m_pendingRetries;
    nk::DefaultModeTimer::singleShot(m_retryIntervalMs, this, [this, path] {
        // Lowered before the attempt, because the attempt may arm the next timer. While the
        // meeting server is out of reach the count goes 1, 0, 1 instead of climbing.
        --m_pendingRetries;
        autoTestNewUploadDiagnosisInfo(path);
    });
}

void QNMeetingDelegateFeedback::autoTestNewUploadDiagnosisInfo(const QString& path) {
    // Waiting for the server has no limit of rounds. The flags below stay untouched until an
    // attempt can really be made.
    if (!meetingReach()) {
        retestNewUploadDiagnosisInfo(path);
        return;
    }
    isFeedbackSuccess = false;
    // Silences warn() and the success alert for the rest of this attempt, including its later
    // notifications, so an unattended retry opens no dialogs.
    isCanShowFeedbackAlert = false;
    if (!fileExists(path)) {
        currentFeedbackFile.clear();
        return;
    }
    // If the package is already stored, only the info record is still owed. The empty check keeps
    // two unset strings from counting as a match.
    if (!m_storedPackage.isEmpty() && m_storedPackage == currentUploadString) realSubmitToFeedbackCheckUrl();
    else realSubmitToFeedbackFile(currentUploadString, false);
}

void QNMeetingDelegateFeedback::registerFeedbackNotification() {
    // Removing first lets this be called repeatedly without stacking observers; a doubled success
    // observer would start step 2 twice.
    unregisterFeedbackNotification();
    auto& center = nk::NotificationCenter::defaultCenter();
    center.addObserver(QString::fromLatin1(DiagnosisNotificationName::uploadSuccess), this,
                       [this](const nk::Notification& n) { feedbackDidUploadSuccess(n); });
    center.addObserver(QString::fromLatin1(DiagnosisNotificationName::uploadFailure), this,
                       [this](const nk::Notification& n) { feedbackDidUploadFailure(n); });
    center.addObserver(QString::fromLatin1(DiagnosisNotificationName::uploadProgress), this,
                       [this](const nk::Notification& n) { feedbackDidUploadProgress(n); });
}

void QNMeetingDelegateFeedback::unregisterFeedbackNotification() {
    auto& center = nk::NotificationCenter::defaultCenter();
    // These names must stay in step with the ones registered above, or an observer outlives the
    // unregistering.
    for (const char* name : {DiagnosisNotificationName::uploadSuccess, DiagnosisNotificationName::uploadFailure,
                             DiagnosisNotificationName::uploadProgress})
        center.removeObserver(this, QString::fromLatin1(name));
}

// Each check in the two upload steps reports through here, so a silent retry runs the same code
// and just skips the dialog.
void QNMeetingDelegateFeedback::warn(const QString& text) {
    if (isCanShowFeedbackAlert) m_services.showWindowAlertSheetWarning(title(), text, confirm(), nullptr, nullptr, false);
}

void QNMeetingDelegateFeedback::realSubmitToFeedbackFile(const QString& path, bool) {
    if (!fileExists(path)) {
        warn(QStringLiteral("崩溃日志文件发送校验出错，请先检查反馈内容"));
        return;
    }
    const QString host = QNFeedbackManager::feedbackFileUrl().value_or(QString());
    if (host.isEmpty()) {
        warn(QStringLiteral("崩溃日志反馈环境出错，提交网址信息为空"));
        return;
    }
    const qint64 port = portOr(QNFeedbackManager::feedbackFilePort(), QNFeedbackManager::kDefaultFeedbackFilePort);
    const QString fileID = QNFeedbackManager::fileIDWithFile(path).value_or(QString());
    // An unreadable file and an empty one both end as empty data and take the same exit.
    const QByteArray data = QNFeedbackManager::dataWithContentsOfFile(path).value_or(QByteArray());
    if (data.isEmpty()) {
        warn(QStringLiteral("崩溃日志文件内容不能为空，请先检查反馈内容"));
        return;
    }
    // In this method the request object serves to form the two addresses; the sending is done by
    // QNFeedbackManager below. The download link is kept because step 2 has to name it.
    const auto request = QNUploadRequestInfo::requestWithHost(host, QString::number(port), QStringLiteral("1"), fileID,
                                                              data, QNUploadRequestInfo::uploadPassword());
    const QString link = request->getHttpDownloadURL(QStringLiteral("zip"));
    nk::log::write(QStringLiteral("upload:\n%1").arg(request->getHttpUploadURL()));
    nk::log::write(QStringLiteral("download:\n%1").arg(link));

    if (QNFeedbackManager::sharedInstance().uploadWithFileData(data, fileID, host, port)) {
        // Set only once the upload has started, so these three fields describe the same package.
        // The success handler and step 2 rely on that.
        currentUploadString = path;
        currentUploadID = fileID;
        currentUploadLinkUrl = link;
        nk::log::write(QStringLiteral("崩溃日志文件数据上传开始..."));
        return;
    }
    // With the ID cleared, a late notification for an earlier package no longer passes as this
    // step's result.
    currentUploadID.clear();
    warn(QStringLiteral("崩溃日志文件信息上传失败，请检查后重试"));
    if (!meetingReach()) retestNewUploadDiagnosisInfo(currentUploadString);
}

void QNMeetingDelegateFeedback::realSubmitToFeedbackCheckUrl() {
    const QString path = currentUploadString;
    if (path.isEmpty()) return;
    const QString host = QNFeedbackManager::feedbackUrl().value_or(QString());
    if (host.isEmpty()) {
        warn(QStringLiteral("崩溃日志反馈环境出错，提交网址信息为空"));
        return;
    }
    const qint64 port = portOr(QNFeedbackManager::feedbackPort(), QNFeedbackManager::kDefaultFeedbackPort);
    const QString fileID = QStringLiteral("iOS_Diagnosis_%1").arg(QNFeedbackManager::uuidIDTimeString());
    // The record carries the bare file name, not the local folder: /tmp/logs/crash.zip is sent as
    // crash.zip. The link comes from step 1, which must have run before.
    currentUploadInfoString = QNFeedbackManager::jsonStringWithMessage(QFileInfo(path).fileName(), currentUploadLinkUrl);
    const QByteArray data = currentUploadInfoString.toUtf8();
    if (data.isEmpty()) {
        warn(QStringLiteral("崩溃日志文件信息不能为空，请先检查反馈内容"));
        return;
    }
    const auto request = QNUploadRequestInfo::requestWithHost(host, QString::number(port), QStringLiteral("1"), fileID,
                                                              data, QNUploadRequestInfo::uploadPassword());
    nk::log::write(QStringLiteral("info upload:\n%1").arg(request->getHttpUploadURL()));
    nk::log::write(QStringLiteral("info download:\n%1").arg(request->getHttpDownloadURL(QStringLiteral("txt"))));

    if (QNFeedbackManager::sharedInstance().uploadWithFileData(data, fileID, host, port,
                                                               QStringLiteral("application/json;charset=UTF-8"))) {
        // Kept apart from currentUploadID, since the success handler tells the two steps apart by
        // which ID matches.
        currentUploadInfoID = fileID;
        nk::log::write(QStringLiteral("崩溃日志文件信息连接上传开始..."));
        return;
    }
    currentUploadInfoID.clear();
    warn(QStringLiteral("崩溃日志文件信息上传失败，请检查后重试"));
}

bool QNMeetingDelegateFeedback::concernsThisFlow(const nk::Notification& notification) const {
    // A missing object, map or key at any level falls through to an empty string instead of
    // failing.
    const QString id = notification.object.value_or(QVariantMap{})
                           .value(QStringLiteral("uploadInfo")).toMap()
                           .value(QStringLiteral("resourceID")).toString();
    // The empty check matters because both current IDs start empty and are cleared on failure;
    // without it a notification lacking an ID would match.
    return !id.isEmpty() && (id == currentUploadID || id == currentUploadInfoID);
}

void QNMeetingDelegateFeedback::feedbackDidUploadSuccess(const nk::Notification& notification) {
    if (!concernsThisFlow(notification)) return;
    // Dereferencing the object is fine here: concernsThisFlow found a non-empty ID in it, so it
    // holds a value.
    const QString id = notification.object->value(QStringLiteral("uploadInfo")).toMap()
                           .value(QStringLiteral("resourceID")).toString();
    if (id == currentUploadID) {
        // Recorded before step 2 starts, so that if step 2 fails the retry resumes there and does
        // not send the package again.
        m_storedPackage = currentUploadString;
        realSubmitToFeedbackCheckUrl();
        return;
    }
    const QString text = QStringLiteral("崩溃日志文件上传成功，感谢您的支持");
    nk::log::write(text);
    if (isCanShowFeedbackAlert) m_services.showWindowAlertSheetMessage(title(), text, confirm(), nullptr, nullptr, false);
    // Reached only for the info record's ID. Until then the crash path stays stored, so quitting
    // between the two steps makes the next start offer the package again.
    cleanNewUploadDiagnosisInfo(currentUploadString);
}

void QNMeetingDelegateFeedback::feedbackDidUploadFailure(const nk::Notification& notification) {
    if (!concernsThisFlow(notification)) return;
    nk::log::write(QStringLiteral("崩溃日志文件上传失败，请检查后重试"));
    if (!meetingReach()) warn(QStringLiteral("崩溃日志文件上传失败，稍后将重试"));
    // Serves a failure of either step; the retry itself picks the step to resume.
    retestNewUploadDiagnosisInfo(currentUploadString);
}

void QNMeetingDelegateFeedback::feedbackDidUploadProgress(const nk::Notification&) {}
