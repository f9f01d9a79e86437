#pragma once
// One launch-code join: asks the launch-parameter service named by the
// launch code ("api") for the participant's name, then runs the quick login
// of that name with the code's user code as the meeting password and the
// engine connect of QNBaseLoginEvent. The getEventParam request and the
// quick login each run under the 60 s request timer. Main thread.

#include "app/QNBaseLoginEvent.h"

class QNBaseLauncherHelper : public QNBaseLoginEvent {
    Q_OBJECT

public:
    QNBaseLauncherHelper();
    ~QNBaseLauncherHelper() override;

    // Starts the join. False, with nothing changed or shown, when the code
    // is null, empty or lacks "api", "evtID", "userID" or "siteID", or when
    // its "api" is no https address.
    bool fastLoginWithURLLauncherCode(const QString& code);
    // 1 accepted (sets userName), 0 refused, -1 unreadable.
    int checkResponseXMLString(const QString& text);
    // Chooses the quick-login server from the settings; `api` is not used.
    void testServerWithLauncherCodeApi(const QString& api);
    // The quick login of userName; `code` is launcherCode.
    void callFastLoginWithLauncherCode(const QString& code);
    void cleanCachedNetworkOperation(nk::HttpClient::RequestId operation) override;

    void successHideJoinMeetingView(const QVariant& object) override;

    QString launcherCode;
    QString launcherServer;
    QString launcherServerPort;
    std::optional<nk::HttpClient::RequestId> infoOperation;

protected:
    void cancelOutstandingRequests() override;
    void abandonedAtRequestTimer() override;
    QString launchCodeToCache(const QVariantMap& info) const override;
    void engineParametersSet() override;

private:
    void infoAnswered(nk::HttpClient::RequestId operation, const nk::HttpResponse& response);

    QString m_userCode;
    bool m_sortUrlLogin = false;
};
