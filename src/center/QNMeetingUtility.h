#pragma once
// The quick login ("rest/user/quickLoginNet"): the REST server settings, the
// request, the texts of its refusals, the extra engine parameters read from
// its answer, the login name for a launch code without one, and one quick
// login run here (the post-join check). Main thread; never blocks.

#include "bridge/VLExtraInitParam.h"
#include "platform/HttpClient.h"

#include <QSizeF>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

class QNMeetingUtility {
public:
    using RequestId = nk::HttpClient::RequestId;
    using SuccessCallback = std::function<void(RequestId operation, const QVariantMap& answer)>;
    using ErrorCallback = std::function<void(RequestId operation, const QVariantMap& answer, qint64 errorCode)>;
    using FailureCallback = std::function<void(RequestId operation, const QString& error)>;

    // Client types of the quick login.
    static constexpr int kClientTypeJoin = 11;
    static constexpr int kClientTypeCheck = 7;
    // A little longer than the joins' 60 s timers, so that their timers decide.
    static constexpr int kTimeoutMs = 65000;

    static QNMeetingUtility& sharedUtility();

    static QString defualtServerIP();
    static QString defualtServerPort();
    // The stored value; the default, written back, when missing or empty.
    static QString serverIPString();
    static QString serverPortString();
    // A null or empty text is ignored.
    static void setServerIP(const QString& ip);
    static void setServerPort(const QString& port);

    // The text shown for an answer: its "msg" when not empty, otherwise the
    // text of its "errorCode". Nothing for an answer that is not a map.
    static std::optional<QString> errorMessage(const QVariant& answer);
    // The answer's "errorCode": 0 when absent; nothing when it is neither an
    // integral number nor decimal text (such an answer is not a success).
    static std::optional<qint64> errorCodeOfAnswer(const QVariantMap& answer);

    // The quick-login request; nothing for an empty name, password or host,
    // or a host and port that do not form a server address.
    std::optional<nk::HttpRequest> getUrlRequest(int clientType, const QString& host, const QString& port,
                                                 const QString& name, const QString& password) const;

    // One quick login against the server of the last join; false when
    // nothing was started. At most one runs: each call cancels the previous
    // one, whose callbacks are then not called. Every callback is optional
    // and runs on the main thread.
    bool recontentLoginOperation(int clientType, const QString& name, const QString& password,
                                 SuccessCallback success, ErrorCallback error, FailureCallback failure);
    void cleanLoginOperation();
    bool isLoading() const { return m_isLoading; }
    std::optional<RequestId> loginOperation() const { return m_loginOperation; }

    // The extra engine parameters of an answer; nothing when it is not a map.
    static std::optional<VLExtraInitParam> paramWithObject(const QVariant& answer);
    static QSizeF videoBestQuality(qint64 quality);

    // The name for a launch code with the placeholder "SortUrlLogin": the
    // last join's, the last typed one, or the machine's. The argument is
    // not used.
    static QString getSortUrlLoginName(const QString& unused);
    static QString machineName();
    // The machine name made of a host name: a ".local" ending cut off from
    // a longer name, "SortUrlLogin" for an empty one.
    static QString machineNameForHostName(const QString& hostName);

private:
    QNMeetingUtility();
    ~QNMeetingUtility();

    void finishLogin(RequestId id, const nk::HttpResponse& response, const SuccessCallback& success,
                     const ErrorCallback& error, const FailureCallback& failure);

    std::optional<RequestId> m_loginOperation;
    bool m_isLoading = false;
};
