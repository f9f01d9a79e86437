// What the engine keeps of my requests until the relay says it handled them,
// at the byte edge of its bound: a document of the frame limit, the largest
// request the relay takes, is taken, and beside it whatever fills the bound
// to its last byte; a request past the bound is refused at once, is not
// kept and takes no number; once the relay says it handled the document,
// another of the frame limit is taken beside what is still kept.

#include "engine/OwnRequests.h"
#include "engine/RelayLink.h"
#include "engine/protocol/Frame.h"
#include "engine/protocol/FrameWriter.h"
#include "engine/protocol/MessageNumbers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

using nk::engine::OwnRequests;

// The fields of a request whose frame, numbered `number`, is `frameBytes`
// long: `make` gives them with a text of the length it is given.
QJsonObject ofFrameSize(const std::function<QJsonObject(qsizetype)>& make, qint64 number, qsizetype frameBytes) {
    QJsonObject bare = make(0);
    bare.insert(QLatin1String(nk::proto::kRequestNumber), number);
    return make(frameBytes - nk::proto::FrameWriter::control(bare).size());
}

QJsonObject document(qsizetype dataLength) {
    const QJsonObject page{{"id", 0}, {"width", 800}, {"height", 600}, {"data", QString(dataLength, QLatin1Char('A'))}, {"aniCfg", ""}};
    return {{"op", "doc.open"}, {"doc", QJsonObject{{"id", 7}, {"name", "big.png"}, {"type", 2}, {"owner", 1}, {"pages", QJsonArray{page}}}}};
}

QJsonObject stroke(qsizetype textLength) {
    return {{"op", "anno.add"}, {"doc", 7}, {"page", 0}, {"anno", QJsonObject{{"type", 5}, {"text", QString(textLength, QLatin1Char('p'))}}}};
}

}  // namespace

TEST(OwnRequestsBound, ADocumentOfTheFrameLimitIsTakenAndARequestPastTheBoundsBytesIsRefusedAtOnce) {
    nk::engine::RelayLink link;  // never started: what is sent waits in it
    OwnRequests requests(link);
    requests.newPlace(true, QString());
    constexpr qsizetype kLargest = nk::proto::kLengthBytes + nk::proto::kHeaderBytes + nk::proto::kMaxBody;

    ASSERT_EQ(requests.take(ofFrameSize(document, 1, kLargest)), OwnRequests::Taken::Sent);
    EXPECT_EQ(requests.bytes(), kLargest);
    // Beside it, strokes up to the bound's last byte.
    const qsizetype room = OwnRequests::kMaxKeptBytes - requests.bytes();
    ASSERT_EQ(requests.take(ofFrameSize(stroke, 2, room / 2)), OwnRequests::Taken::Sent);
    ASSERT_EQ(requests.take(ofFrameSize(stroke, 3, room - room / 2)), OwnRequests::Taken::Sent);
    EXPECT_EQ(requests.bytes(), OwnRequests::kMaxKeptBytes);

    for (const QJsonObject& past : {QJsonObject{{"op", "hand.up"}}, stroke(0)}) {
        SCOPED_TRACE(past.value("op").toString().toStdString());
        EXPECT_EQ(requests.take(past), OwnRequests::Taken::Full);
        EXPECT_EQ(requests.take(past, true), OwnRequests::Taken::Full) << "nor kept for the rejoin";
    }
    EXPECT_EQ(requests.lastNumber(), 3);
    EXPECT_EQ(requests.size(), 3u);

    // The relay handled the document: another of the frame limit fits beside the strokes, to the byte.
    requests.handled(1);
    ASSERT_EQ(requests.take(ofFrameSize(document, 4, kLargest)), OwnRequests::Taken::Sent);
    EXPECT_EQ(requests.bytes(), OwnRequests::kMaxKeptBytes);
    EXPECT_EQ(requests.take(QJsonObject{{"op", "hand.up"}}), OwnRequests::Taken::Full);
    requests.handled(4);
    EXPECT_EQ(requests.size(), 0u);
    EXPECT_EQ(requests.bytes(), 0);
}
