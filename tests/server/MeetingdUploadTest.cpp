// The feedback upload port of a real netkorvel-meetingd: bodies go to disk
// as they come, so that many large uploads at once keep the service small,
// and uploads beyond the caps are answered 503.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kDeclared = 60LL * 1024 * 1024;

QByteArray head(const QByteArray& fid, qint64 size) {
    const QByteArray check =
        QCryptographicHash::hash(fid + nk::diagkeys::kDefaultUploadPassword, QCryptographicHash::Md5).toHex().toUpper();
    return "POST /?ver=1&check=" + check + "&fid=" + fid + "&fsize=" + QByteArray::number(size) + "&range=0 HTTP/1.1\r\n" +
           "Host: 127.0.0.1\r\nContent-Length: " + QByteArray::number(size) + "\r\nRange: bytes=0-" +
           QByteArray::number(size - 1) + "\r\n\r\n";
}

// One client of its own source address.
struct Uploader {
    Uploader(const QString& from, quint16 port, const QByteArray& fid, qint64 size) {
        socket.bind(QHostAddress(from));
        QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [this] { socket.ignoreSslErrors(); });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        socket.write(head(fid, size));
    }
    // Writes up to `total` body bytes as the socket drains.
    void pump(qint64 total) {
        while (sent < total && socket.bytesToWrite() < 1024 * 1024 && socket.state() == QAbstractSocket::ConnectedState) {
            const qint64 n = std::min<qint64>(256 * 1024, total - sent);
            socket.write(QByteArray(n, 'z'));
            sent += n;
        }
    }
    QByteArray answer() {
        reply += socket.readAll();
        return reply;
    }
    QSslSocket socket;
    qint64 sent = 0;
    QByteArray reply;
};

qint64 peakKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

}  // namespace

TEST(MeetingdUploads, TwentyLargeUploadsAtOnceKeepTheServiceSmallAndPastTheCapsAre503) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    // Five source addresses with four uploads each: the address cap holds
    // them all, the cap of 16 in all refuses four.
    std::vector<std::unique_ptr<Uploader>> uploads;
    for (int i = 0; i < 20; ++i)
        uploads.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.%1").arg(2 + i / 4), service.feedbackFilePort(),
                                                     "big" + QByteArray::number(i), kDeclared));
    // Every accepted upload sends 8 MiB of its 60 MiB; a service that held
    // bodies in memory would hold 160 MiB now.
    constexpr qint64 kSent = 8LL * 1024 * 1024;
    auto busy = [&] {
        int refused = 0;
        for (auto& u : uploads)
            if (u->answer().startsWith("HTTP/1.1 503")) ++refused;
        return refused;
    };
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            bool done = true;
            for (auto& u : uploads) {
                if (u->answer().startsWith("HTTP/1.1 503")) continue;
                u->pump(kSent);
                done = done && u->sent == kSent && u->socket.bytesToWrite() == 0;
            }
            return done && busy() == 4;
        },
        60000))
        << busy() << " refused\n" << service.log().toStdString();
    EXPECT_TRUE(service.log().contains("refused: too many uploads at once"));
    const qint64 peak = peakKiB(service.processId());
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024) << "peak resident set " << peak << " KiB";
    RecordProperty("peakResidentKiB", int(peak));
    uploads.clear();

    // One of a single address past its four at once: 503; once they are gone, a complete upload is stored.
    std::vector<std::unique_ptr<Uploader>> mine;
    for (int i = 0; i < 5; ++i)
        mine.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.9"), service.feedbackFilePort(), "own" + QByteArray::number(i), kDeclared));
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            int refused = 0;
            for (auto& u : mine) refused += u->answer().startsWith("HTTP/1.1 503") ? 1 : 0;
            return refused == 1;
        },
        15000))
        << service.log().toStdString();
    mine.clear();
    Uploader whole(QStringLiteral("127.0.0.9"), service.feedbackFilePort(), "whole", 3 * 1024 * 1024 + 7);
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            whole.pump(3 * 1024 * 1024 + 7);
            return whole.answer().contains("\"result\":\"ok\"");
        },
        30000))
        << whole.answer().toStdString() << service.log().toStdString();
    EXPECT_EQ(QFileInfo(nk::xdg::dataHome() + QStringLiteral("/meetingd-feedback/files/whole")).size(), 3 * 1024 * 1024 + 7);
}
