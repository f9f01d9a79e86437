/*
 * Feeds literal request bytes to HttpRequestParser and checks the State it returns, the error
 * status it reports and the fields it exposes. The table test hands each request over in one call
 * to a fresh parser. The second test sends one request a byte at a time through a single parser,
 * so it passes only if feed keeps what came before.
 */
#include "HttpRequestParser.h"

#include <gtest/gtest.h>

using nk::relay::HttpRequestParser;
using State = HttpRequestParser::State;

TEST(HttpRequestParser, ReadsOrRefusesRequests) {
    struct Case {
        const char* label;
        QByteArray bytes;
        State state;
        int status;
    };
    // The last case has no closing blank line, so its 431 has to come while the head is still
    // unfinished; the short cut-off head only waits for more.
    const Case cases[] = {
        {"post with body", "POST /a?x=1 HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nabc", State::Complete, 0},
        {"get without body", "GET / HTTP/1.0\r\n\r\n", State::Complete, 0},
        {"body still coming", "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", State::NeedMore, 0},
        {"head still coming", "POST / HTTP/1.1\r\nContent-Le", State::NeedMore, 0},
        {"body too large", "POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", State::Bad, 413},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", State::Bad, 400},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab", State::Bad, 400},
        {"chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", State::Bad, 501},
        {"no version", "GET /\r\n\r\n", State::Bad, 400},
        {"target not a path", "GET http://x/ HTTP/1.1\r\n\r\n", State::Bad, 400},
        {"field without colon", "GET / HTTP/1.1\r\nbroken\r\n\r\n", State::Bad, 400},
        {"bare line feed", "GET / HTTP/1.1\r\nA: b\nC: d\r\n\r\n", State::Bad, 400},
        {"header too large", "GET / HTTP/1.1\r\nA: " + QByteArray(17000, 'x'), State::Bad, 431},
    };
    for (const Case& c : cases) {
        // With 100 as the limit, a Content-Length of 101 is refused before any body byte arrives.
        HttpRequestParser parser(100);
        EXPECT_EQ(parser.feed(c.bytes), c.state) << c.label;
        EXPECT_EQ(parser.errorStatus(), c.status) << c.label;
    }
}

TEST(HttpRequestParser, FieldsOfARequestArrivingInPieces) {
    HttpRequestParser parser(100);
    const QByteArray bytes = "POST /up?id=7&n=2 HTTP/1.1\r\nRange: bytes=0-3\r\nContent-Length: 4\r\n\r\nwxyz";
    State state = State::NeedMore;
    for (const char c : bytes) state = parser.feed(QByteArray(1, c));
    ASSERT_EQ(state, State::Complete);
    EXPECT_EQ(parser.request().method, "POST");
    EXPECT_EQ(parser.request().path, "/up");
    EXPECT_EQ(parser.request().query, "id=7&n=2");
    EXPECT_EQ(parser.request().header("range"), "bytes=0-3");
    EXPECT_EQ(parser.request().body, "wxyz");
    // Bytes after a complete request do not change the state.
    EXPECT_EQ(parser.feed("more"), State::Complete);
}
