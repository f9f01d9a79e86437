#pragma once
// Reads one HTTP/1.1 request from the bytes of a connection: request line,
// header fields and a Content-Length body. Bounded: a header section above
// 16 KiB or a body above the parser's limit is refused with its status.
// A streaming parser stops after the head (HeadComplete) and keeps no body:
// its reader takes the body bytes as they come (takeBuffered).
// Pure; one per connection.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace nk::relay {

struct HttpServiceRequest {
    QByteArray method;
    QByteArray path;   // without the query
    QByteArray query;  // after "?", may be empty
    QList<QPair<QByteArray, QByteArray>> headers;  // names lower-cased
    QByteArray body;
    // The client's address, as the listener saw it.
    QString peer;

    // The first field of that (lower-case) name; empty when absent.
    QByteArray header(const QByteArray& name) const;
};

class HttpRequestParser {
public:
    enum class State { NeedMore, HeadComplete, Complete, Bad };
    static constexpr qsizetype kHeaderLimit = 16 * 1024;

    explicit HttpRequestParser(qsizetype bodyLimit, bool streamBody = false) : m_bodyLimit(bodyLimit), m_streamBody(streamBody) {}

    State feed(const QByteArray& bytes);
    State state() const { return m_state; }
    const HttpServiceRequest& request() const { return m_request; }
    // With Bad: the status to answer (400, 413, 431 or 501).
    int errorStatus() const { return m_errorStatus; }
    // With HeadComplete: the Content-Length, and the body bytes that came with the head.
    qsizetype bodyLength() const { return m_bodyLength; }
    QByteArray takeBuffered();

private:
    State fail(int status);
    State parseHead(const QByteArray& head);

    qsizetype m_bodyLimit;
    bool m_streamBody;
    QByteArray m_buffer;
    qsizetype m_bodyStart = -1;
    qsizetype m_bodyLength = 0;
    HttpServiceRequest m_request;
    State m_state = State::NeedMore;
    int m_errorStatus = 0;
};

}  // namespace nk::relay
