/*
 * Collects the bytes of a connection until the blank line that ends the head, checks and splits
 * that head, then either waits for the announced body or leaves the body to a streaming reader.
 * Bytes come in through feed; parseHead fills the request and the body length, and fail records a
 * status and drops the buffer. Once the state has left NeedMore it stays as it is, and further
 * feeds change nothing.
 */
#include "HttpRequestParser.h"

namespace nk::relay {

namespace {

bool isToken(const QByteArray& text) {
    if (text.isEmpty()) return false;
    for (const char c : text) {
        // A plain char may be signed, so a byte of 0x80 or above would compare as negative without
        // the cast.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || QByteArrayView("()<>@,;:\\\"/[]?={}").contains(c)) return false;
    }
    return true;
}

bool isDecimal(const QByteArray& text) {
    // Any number of 18 digits fits a qint64, so toLongLong cannot overflow on a text accepted
    // here.
    if (text.isEmpty() || text.size() > 18) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

QByteArray HttpServiceRequest::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return {};
}

HttpRequestParser::State HttpRequestParser::fail(int status) {
    m_errorStatus = status;
    m_buffer.clear();
    return m_state = State::Bad;
}

HttpRequestParser::State HttpRequestParser::feed(const QByteArray& bytes) {
    if (m_state != State::NeedMore) return m_state;
    m_buffer += bytes;
    if (m_bodyStart < 0) {
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) return m_buffer.size() > kHeaderLimit ? fail(431) : State::NeedMore;
        if (end > kHeaderLimit) return fail(431);
        if (parseHead(m_buffer.left(end)) == State::Bad) return m_state;
        // Steps over the four bytes of the blank line: a head of 100 bytes puts the body at 104. A
        // value of 0 or more also tells later feeds that the head is parsed.
        m_bodyStart = end + 4;
        if (m_streamBody) {
            m_buffer.remove(0, m_bodyStart);
            return m_state = State::HeadComplete;
        }
    }
    // Without a Content-Length the length is 0, and the request is complete with its head.
    if (m_buffer.size() - m_bodyStart < m_bodyLength) return State::NeedMore;
    m_request.body = m_buffer.mid(m_bodyStart, m_bodyLength);
    m_buffer.clear();
    return m_state = State::Complete;
}

QByteArray HttpRequestParser::takeBuffered() {
    QByteArray bytes;
    bytes.swap(m_buffer);
    return bytes;
}

HttpRequestParser::State HttpRequestParser::parseHead(const QByteArray& head) {
    // Every line of the head ends in CR LF; the last one's ended the head.
    const QList<QByteArray> lines = (head + '\r').split('\n');
    // The split is at LF alone, so a line that lacks its CR shows up here, or in the loop below,
    // and is refused.
    if (!lines.first().endsWith('\r')) return fail(400);
    const QByteArray requestLine = lines.first().chopped(1);
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/') ||
        (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return fail(400);
    for (const char c : parts[1])
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return fail(400);
    m_request.method = parts[0];
    const qsizetype q = parts[1].indexOf('?');
    m_request.path = q < 0 ? parts[1] : parts[1].left(q);
    m_request.query = q < 0 ? QByteArray() : parts[1].mid(q + 1);

    bool haveLength = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (!line.endsWith('\r')) return fail(400);
        line.chop(1);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return fail(400);
        const QByteArray name = line.left(colon).toLower();
        if (!isToken(name)) return fail(400);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") return fail(501);
        if (name == "content-length") {
            // A second, different length could smuggle a request past a proxy.
            if (!isDecimal(value) || (haveLength && value.toLongLong() != m_bodyLength)) return fail(400);
            haveLength = true;
            m_bodyLength = value.toLongLong();
            if (m_bodyLength > m_bodyLimit) return fail(413);
        }
        // Repeated fields are kept in the order they came, which is why header can answer the
        // first.
        m_request.headers.append({name, value});
    }
    // NeedMore here only means that the head was accepted; feed decides what follows.
    return State::NeedMore;
}

}  // namespace nk::relay
