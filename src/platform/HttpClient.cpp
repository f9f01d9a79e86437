/*
 * Runs HTTP requests asynchronously on the main thread and reports each outcome as an
 * HttpResponse. send() hands out an id and posts start(), which enters a Pending record in
 * m_pending and issues the request; the reply's end leads to finish(), which classifies the
 * result, and finishWith(), which removes the record and posts the callback. Cancelling and timing
 * out only set a flag and abort the reply, so they arrive at finish() too. m_pending, the manager
 * and the TLS configuration have no lock, so they must be touched on the main thread alone.
 */
#include "HttpClient.h"

#include "Log.h"
#include "MainDispatcher.h"
#include "TestReset.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <algorithm>

namespace nk {

// Book-keeping of one request from start() until finishWith() or resetForTests() takes it out of
// m_pending. The reply belongs to the network manager, so a QPointer tells when it has gone.
struct HttpClient::Pending {
    Callback callback;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QTimer> timer;
    QList<QByteArray> acceptedContentTypes;
    bool timedOut = false;
    bool cancelled = false;
};

HttpRequest HttpRequest::get(const QUrl& url) {
    HttpRequest r;
    r.url = url;
    return r;
}

HttpRequest HttpRequest::postJson(const QUrl& url, const QByteArray& json) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = url;
    r.body = json;
    r.contentType = "application/json";
    return r;
}

HttpRequest HttpRequest::postPlain(const QUrl& url, const QString& text) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = url;
    r.body = text.toUtf8();
    r.contentType = "text/plain; charset=utf-8";
    return r;
}

HttpRequest HttpRequest::postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = url;
    r.body = HttpClient::formEncode(fields);
    r.contentType = "application/x-www-form-urlencoded";
    return r;
}

QByteArray HttpClient::formEncode(const QList<QPair<QString, QString>>& fields) {
    // As browsers encode forms: unreserved bytes stay, a space becomes "+",
    // everything else is percent-encoded UTF-8.
    auto encode = [](const QString& text) {
        QByteArray out;
        for (const char c : text.toUtf8()) {
            // char may be signed; the cast keeps bytes above 127 positive for the hex conversion.
            // "é" is the bytes C3 A9 and becomes "%C3%A9", and a line feed becomes "%0A" through
            // the zero padding.
            const auto u = static_cast<unsigned char>(c);
            if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '*' || u == '-' ||
                u == '.' || u == '_')
                out += c;
            else if (u == ' ')
                out += '+';
            else
                out += '%' + QByteArray::number(u, 16).toUpper().rightJustified(2, '0');
        }
        return out;
    };
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += encode(name) + '=' + encode(value);
    }
    return body;
}

HttpClient& HttpClient::shared() {
    static HttpClient client;
    // A function-local static, so the reset hook is registered once, on the first call.
    static const bool resettable =
        (addTestReset("HttpClient", TestResetKind::Singleton, [] { client.resetForTests(); }), true);
    (void)resettable;
    return client;
}

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::send(const HttpRequest& request, Callback callback) {
    // The counter is atomic because send() may run on several threads at once; ids start at 1.
    const RequestId id = m_nextId++;
    MainDispatcher::post([this, id, request, callback = std::move(callback)]() mutable {
        start(id, request, std::move(callback));
    });
    return id;
}

void HttpClient::cancel(RequestId id) {
    MainDispatcher::post([this, id] {
        auto it = m_pending.find(id);
        if (it == m_pending.end()) return;
        // The flag goes first: abort() emits finished at once, so finish() runs inside the call,
        // reads the flag and erases the record. The iterator is dead afterwards.
        it->second->cancelled = true;
        if (it->second->reply) it->second->reply->abort();
    });
}

QNetworkAccessManager* HttpClient::manager() {
    if (!m_manager) {
        m_manager = std::make_unique<QNetworkAccessManager>();
        // The network objects must not outlive the application object, which
        // owns the TLS backend. They go when the application is about to
        // quit: the manager's thread then closes the connections it keeps
        // while the backend is still there (from the application object's
        // destruction on, Qt's TLS code warns of a connect to no object).
        // Whatever was made after that goes with the application object.
        if (!m_watchingApplication) {
            // The flag outlives a reset of the manager, so making a new manager later does not
            // connect these handlers twice.
            m_watchingApplication = true;
            QCoreApplication* application = QCoreApplication::instance();
            QObject::connect(application, &QCoreApplication::aboutToQuit, application, [this] { resetForTests(); });
            QObject::connect(application, &QObject::destroyed, [this] {
                resetForTests();
                m_watchingApplication = false;
            });
        }
    }
    return m_manager.get();
}

QSslConfiguration HttpClient::sslConfiguration() {
    const QString caFile = UserDefaults::standard().stringForKey(QString::fromLatin1(kExtraCAFileKey));
    // The stored configuration is reused while the setting names the same path; reading the
    // certificates again needs a changed path or a reset.
    if (m_sslConfiguration && caFile == m_caFile) return *m_sslConfiguration;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    if (!caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caFile, QSsl::Pem);
        if (extra.isEmpty()) {
            nk::log::write(QStringLiteral("HttpClient: no certificate in %1").arg(caFile));
        } else {
            // Adding to a configuration turns off the lazy loading of the
            // system's roots, so they are listed here explicitly.
            configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
        }
    }
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_caFile = caFile;
    // Open connections keep the trust they were made with.
    if (m_manager) m_manager->clearConnectionCache();
    m_sslConfiguration = std::make_unique<QSslConfiguration>(configuration);
    return configuration;
}

void HttpClient::start(RequestId id, const HttpRequest& request, Callback callback) {
    auto pending = std::make_unique<Pending>();
    pending->callback = std::move(callback);
    pending->acceptedContentTypes = request.acceptedContentTypes;
    Pending* p = pending.get();
    // Entered before the address check, because finishWith() finds the callback through the map; a
    // refused address is then reported through the same posted callback as any other failure.
    m_pending[id] = std::move(pending);

    if (!request.url.isValid() || (request.url.scheme() != QLatin1String("https") &&
                                   request.url.scheme() != QLatin1String("http"))) {
        HttpResponse response;
        response.error = HttpResponse::Error::Transport;
        response.errorText = QStringLiteral("invalid address");
        finishWith(id, response);
        return;
    }

    QNetworkRequest r(request.url);
    // This comes before manager() below, so a changed CA setting drops the cached connections
    // before the new request can pick one up.
    if (request.url.scheme() == QLatin1String("https")) r.setSslConfiguration(sslConfiguration());
    if (!request.contentType.isEmpty()) r.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : request.headers) r.setRawHeader(name, value);

    QNetworkReply* reply = request.method == HttpRequest::Method::Post ? manager()->post(r, request.body)
                                                                        : manager()->get(r);
    p->reply = reply;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, id] { finish(id); });
    if (request.uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [progress = request.uploadProgress](qint64 sent, qint64 total) {
                             // Qt also signals progress with zero bytes or an unknown total of -1;
                             // those calls are not passed on.
                             if (sent > 0 && total > 0) progress(sent, total);
                         });

    p->timer = std::make_unique<QTimer>();
    p->timer->setSingleShot(true);
    // The handler looks the request up by id, not by pointer, so a time-out after the record is
    // gone does nothing.
    QObject::connect(p->timer.get(), &QTimer::timeout, p->timer.get(), [this, id] {
        auto it = m_pending.find(id);
        if (it == m_pending.end()) return;
        it->second->timedOut = true;
        if (it->second->reply) it->second->reply->abort();
    });
    // Zero or a negative time-out means the default 60 seconds.
    p->timer->start(request.timeoutMs > 0 ? request.timeoutMs : 60000);
}

void HttpClient::finish(RequestId id) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    Pending& p = *it->second;
    QNetworkReply* reply = p.reply;
    HttpResponse response;
    if (reply) {
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        // An aborted reply is closed, and reading it would only draw a warning from Qt.
        if (reply->isOpen()) response.body = reply->readAll();
        response.errorText = reply->errorString();
        const QNetworkReply::NetworkError error = reply->error();
        // The order of the cases matters. An abort also shows up as a network error, so the two
        // flags are read first. A 404 sets a network error as well, so Transport also asks for
        // status 0, the value left when no HTTP status came, and the 404 becomes Status.
        if (p.cancelled) {
            response.error = HttpResponse::Error::Cancelled;
        } else if (p.timedOut) {
            response.error = HttpResponse::Error::TimedOut;
        } else if (response.status == 0 && error != QNetworkReply::NoError) {
            response.error = HttpResponse::Error::Transport;
        } else if (response.status < 200 || response.status > 299) {
            response.error = HttpResponse::Error::Status;
        } else if (!p.acceptedContentTypes.isEmpty()) {
            // "Text/HTML; charset=utf-8" compares as "text/html".
            const QByteArray mediaType = response.contentType.split(';').first().trimmed().toLower();
            const bool accepted = std::any_of(p.acceptedContentTypes.cbegin(), p.acceptedContentTypes.cend(),
                                              [&](const QByteArray& type) { return type.trimmed().toLower() == mediaType; });
            if (!accepted) response.error = HttpResponse::Error::ContentType;
        }
        if (response.error == HttpResponse::Error::None) response.errorText.clear();
        // This still runs inside the reply's finished signal, so the reply must not be deleted
        // directly.
        reply->deleteLater();
    } else {
        response.error = HttpResponse::Error::Transport;
    }
    finishWith(id, std::move(response));
}

void HttpClient::finishWith(RequestId id, HttpResponse response) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    // Taking the record out first makes a second call for the same id return above, so the
    // callback is posted once.
    std::unique_ptr<Pending> p = std::move(it->second);
    m_pending.erase(it);
    // The time-out's own handler may be running: the timer goes later.
    if (p->timer) {
        p->timer->stop();
        p->timer.release()->deleteLater();
    }
    Callback callback = std::move(p->callback);
    // The callback runs after the bookkeeping so that it may send again.
    MainDispatcher::post([callback = std::move(callback), response = std::move(response)] {
        if (callback) callback(response);
    });
}

// Also runs when the application quits: requests still open then get no callback.
void HttpClient::resetForTests() {
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& [id, p] : pending) {
        if (p->timer) p->timer->stop();
        if (p->reply) {
            // Signals are cut before abort(), which would otherwise run finish() through finished.
            QObject::disconnect(p->reply, nullptr, nullptr, nullptr);
            p->reply->abort();
            p->reply->deleteLater();
        }
    }
    m_sslConfiguration.reset();
    m_caFile.clear();
    m_manager.reset();
}

}  // namespace nk
