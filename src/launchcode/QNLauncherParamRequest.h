#pragma once
// The launch-parameter request ("getEventParam") to the service named by a
// launch code's "api", and the check of its answer
// ("getEventParamResponse"). The launch-code join sends the request on
// nk::HttpClient. Pure; any thread.

#include "platform/HttpClient.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class QNLauncherParamRequest {
public:
    // Request time-out: a little longer than the join's 60 s request timer,
    // so that the timer decides.
    static constexpr int kTimeoutMs = 65000;

    // The getEventParam document for the three ids, each XML-escaped.
    static QByteArray bodyWithIds(const QString& evtID, const QString& userID, const QString& siteID);

    // The POST for a parsed launch code (QNURLSchemesUtility::testLauncherCode):
    // raw answer mode (any content type; a non-2xx answer keeps its body).
    // Nothing when "api" is not an https URL (the code is then unusable) or
    // when "evtID", "userID" or "siteID" is empty.
    static std::optional<nk::HttpRequest> requestWithLauncherCode(const QVariantMap& launcherCode);

    // 1 accepted (the participant name is set into *userName), 0 refused
    // ("fail", or "ok" without a participant name), -1 unreadable.
    static int checkResponseXMLString(const QString& text, QString* userName);
};
