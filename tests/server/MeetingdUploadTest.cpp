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
    std::vector<std::unique_ptr<Uploader>> uploads;
    auto refused = [&] {
        int count = 0;
        for (auto& u : uploads) count += u->answer().startsWith("HTTP/1.1 503") ? 1 : 0;
        return count;
    };
    // Five from one address: the fifth is past the address's four at once.
    for (int i = 0; i < 5; ++i)
        uploads.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.2"), service.feedbackFilePort(), "a" + QByteArray::number(i), kDeclared));
    ASSERT_TRUE(nk::test::waitFor([&] { return refused() == 1; }, 15000)) << service.log().toStdString();
    // Fifteen more from five other addresses: with four running, the cap of
    // 16 in all refuses three of them.
    for (int i = 0; i < 15; ++i)
        uploads.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.%1").arg(3 + i / 3), service.feedbackFilePort(),
                                                     "b" + QByteArray::number(i), kDeclared));
    // Every accepted upload sends 8 MiB of its 60 MiB; a service that held
    // bodies in memory would hold 128 MiB now.
    constexpr qint64 kSent = 8LL * 1024 * 1024;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            bool done = true;
            for (auto& u : uploads) {
                if (u->answer().startsWith("HTTP/1.1 503")) continue;
                u->pump(kSent);
                done = done && u->sent == kSent && u->socket.bytesToWrite() == 0;
            }
            return done && refused() == 4;
        },
        60000))
        << refused() << " refused\n" << service.log().toStdString();
    EXPECT_EQ(service.log().count("refused: too many uploads at once"), 4);
    const qint64 peak = peakKiB(service.processId());
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024) << "peak resident set " << peak << " KiB";
    RecordProperty("peakResidentKiB", int(peak));
    uploads.clear();

    // A complete upload is stored whole, once the service has let the others go.
    std::unique_ptr<Uploader> whole;
    constexpr qint64 kWhole = 3 * 1024 * 1024 + 7;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            if (!whole || whole->answer().startsWith("HTTP/1.1 503"))
                whole = std::make_unique<Uploader>(QStringLiteral("127.0.0.2"), service.feedbackFilePort(), "whole", kWhole);
            whole->pump(kWhole);
            return whole->answer().contains("\"result\":\"ok\"");
        },
        30000))
        << service.log().toStdString();
    EXPECT_EQ(QFileInfo(nk::xdg::dataHome() + QStringLiteral("/meetingd-feedback/files/whole")).size(), kWhole);
}
