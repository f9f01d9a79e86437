#pragma once
// HTTP(S) requests in place of the system's URL loading: QNetworkAccessManager
// on the main thread. send() never blocks and may be called from any thread;
// every callback runs later on the main thread, exactly once per request
// (also for a cancelled one). The system's certificate checks always apply;
// the setting kExtraCAFileKey may name a PEM file whose certificates are
// trusted in addition to the system's, never instead of them.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSslConfiguration;
class QTimer;

namespace nk {

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    QUrl url;
    QByteArray body;
    // Content-Type of the body; empty sends none.
    QByteArray contentType;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The whole request, from sending to the last byte of the answer.
    int timeoutMs = 60000;
    // When not empty, an answer of a media type not in the list fails with
    // ContentType (compared without parameters, case-insensitively).
    QList<QByteArray> acceptedContentTypes;
    // Main thread, as the body goes out: bytes sent so far and in all.
    std::function<void(qint64 sent, qint64 total)> uploadProgress;

    static HttpRequest get(const QUrl& url);
    static HttpRequest postJson(const QUrl& url, const QByteArray& json);
    static HttpRequest postPlain(const QUrl& url, const QString& text);
    // Body fields joined by "&", each encoded as an HTML form does.
    static HttpRequest postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields);
};

struct HttpResponse {
    enum class Error {
        None,
        Transport,    // no answer: refused, reset, TLS failure, bad address ...
        TimedOut,     // no complete answer within the request's time-out
        Cancelled,    // cancel() ran first
        Status,       // an answer, but its status is not 2xx
        ContentType,  // an answer of another media type than expected
    };

    Error error = Error::None;
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QString errorText;

    bool ok() const { return error == Error::None; }
    // True when no answer came back at all (transport, time-out, cancel).
    bool noAnswer() const { return error == Error::Transport || error == Error::TimedOut || error == Error::Cancelled; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = quint64;

    // User-defaults key naming an extra CA file (PEM).
    static constexpr const char* kExtraCAFileKey = "HttpClient.extraCAFile";

    static HttpClient& shared();

    // Any thread. Answers the id of the request for cancel().
    RequestId send(const HttpRequest& request, Callback callback);
    // Any thread. The callback then receives Cancelled, unless it already ran.
    void cancel(RequestId id);

    // application/x-www-form-urlencoded, UTF-8.
    static QByteArray formEncode(const QList<QPair<QString, QString>>& fields);

    // Main thread. What every https request trusts: the system's roots,
    // plus the certificates of the extra CA file when one is set.
    QSslConfiguration sslConfiguration();

    // Tests: drops every pending request without calling back and closes
    // every connection.
    void resetForTests();

private:
    struct Pending;

    HttpClient();
    ~HttpClient();
    void start(RequestId id, const HttpRequest& request, Callback callback);
    void finish(RequestId id);
    void finishWith(RequestId id, HttpResponse response);
    QNetworkAccessManager* manager();

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::map<RequestId, std::unique_ptr<Pending>> m_pending;
    std::atomic<RequestId> m_nextId{1};
    QString m_caFile;
    std::unique_ptr<QSslConfiguration> m_sslConfiguration;
    bool m_watchingApplication = false;
};

}  // namespace nk
