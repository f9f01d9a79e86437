// The feedback upload port of a real netkorvel-meetingd: bodies go to disk
// as they come, so that many large uploads at once keep the service small,
// and uploads beyond the caps are answered 503.

#include "RelayProcess.h"
#include "TestSupport.h"
#include "diagnosis/DiagnosisDefaultsKeys.h"
#include "platform/XdgFolders.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSslSocket>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr qint64 kDeclared = 60LL * 1024 * 1024;

QByteArray head(const QByteArray& fid, qint64 size, const QByteArray& password = nk::diagkeys::kDefaultUploadPassword) {
    const QByteArray check = QCryptographicHash::hash(fid + password, QCryptographicHash::Md5).toHex().toUpper();
    return "POST /?ver=1&check=" + check + "&fid=" + fid + "&fsize=" + QByteArray::number(size) + "&range=0 HTTP/1.1\r\n" +
           "Host: 127.0.0.1\r\nContent-Length: " + QByteArray::number(size) + "\r\nRange: bytes=0-" +
           QByteArray::number(size - 1) + "\r\n\r\n";
}

// One client of its own source address.
struct Uploader {
    Uploader(const QString& from, quint16 port, const QByteArray& fid, qint64 size,
             const QByteArray& password = nk::diagkeys::kDefaultUploadPassword) {
        socket.bind(QHostAddress(from));
        QObject::connect(&socket, &QSslSocket::sslErrors, &socket, [this] { socket.ignoreSslErrors(); });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        socket.write(head(fid, size, password));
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

// An upload that sends at `bytesPerSecond`, a second ahead of its pace.
struct Paced {
    Paced(const QString& from, quint16 port, const QByteArray& fid, qint64 size, qint64 bytesPerSecond)
        : upload(std::make_unique<Uploader>(from, port, fid, size)), size(size), bytesPerSecond(bytesPerSecond) {
        since.start();
    }
    void pace() { upload->pump(std::min(size, bytesPerSecond * (since.elapsed() + 1000) / 1000)); }
    bool underWay() const { return upload->socket.isEncrypted() && upload->sent > 0; }
    std::unique_ptr<Uploader> upload;
    qint64 size;
    qint64 bytesPerSecond;
    QElapsedTimer since;
};

// The bytes the process read through read() and its kin, sockets included.
qint64 bytesRead(qint64 pid) {
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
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
    // 16 in all answers three of them, or the uploads that make way for them
    // (those of the address holding the most), 503.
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
    EXPECT_EQ(service.log().count("refused: too many uploads at once") + service.log().count("closed: made way for an upload"), 4);
    const qint64 peak = service.statusKiB("VmHWM:");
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

// Uploads that bring one byte a second hold no slot for long: each is closed
// once a 10 s window brought less than 8 KiB/s, and then a further upload,
// refused while they held every slot, is stored.
TEST(MeetingdUploads, SixteenTricklingUploadsAreClosedAndASeventeenthSucceeds) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    std::vector<std::unique_ptr<Uploader>> tricklers;
    for (int i = 0; i < 16; ++i)
        tricklers.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.%1").arg(2 + i / 4), service.feedbackFilePort(),
                                                       "t" + QByteArray::number(i), 1024 * 1024));
    auto closed = [&] {
        int count = 0;
        for (auto& t : tricklers) {
            t->answer();
            count += t->socket.state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        }
        return count;
    };
    QElapsedTimer clock;
    clock.start();
    qint64 lastByteMs = -1000;
    auto trickle = [&] {
        if (clock.elapsed() - lastByteMs < 1000) return;
        lastByteMs = clock.elapsed();
        for (auto& t : tricklers)
            if (t->socket.state() == QAbstractSocket::ConnectedState) t->socket.write("z");
    };
    // Once the tricklers hold every slot, another upload from an address
    // holding four gets 503 (one that came before they did is stored, and
    // the next one tries again).
    std::unique_ptr<Uploader> early;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            trickle();
            // A trickler that came after an early upload took its slot tries again.
            bool ready = true;
            for (int i = 0; i < 16; ++i) {
                auto& t = tricklers[size_t(i)];
                if (t->answer().startsWith("HTTP/1.1 503"))
                    t = std::make_unique<Uploader>(QStringLiteral("127.0.0.%1").arg(2 + i / 4), service.feedbackFilePort(),
                                                   "t" + QByteArray::number(i), 1024 * 1024);
                ready = ready && t->socket.isEncrypted() && t->socket.bytesToWrite() == 0;
            }
            if (!ready) return false;
            if (!early || early->answer().contains("\"result\":\"ok\"")) {
                early = std::make_unique<Uploader>(QStringLiteral("127.0.0.2"), service.feedbackFilePort(), "early", 10);
                early->socket.write("0123456789");
            }
            return early->answer().startsWith("HTTP/1.1 503");
        },
        10000))
        << service.log().toStdString();
    early.reset();
    ASSERT_TRUE(nk::test::waitFor([&] { trickle(); return closed() == 16; }, 40000))
        << closed() << " closed\n" << service.log().toStdString();
    int tooSlow = 0;
    for (auto& t : tricklers) tooSlow += t->answer().startsWith("HTTP/1.1 408") ? 1 : 0;
    EXPECT_EQ(tooSlow, 16);
    EXPECT_TRUE(nk::test::waitFor([&] { return service.log().count(QStringLiteral("below 8 KiB/s")) == 16; }));

    Uploader later(QStringLiteral("127.0.0.7"), service.feedbackFilePort(), "later", 10);
    later.socket.write("0123456789");
    ASSERT_TRUE(nk::test::waitFor([&] { return later.answer().contains("\"result\":\"ok\""); }, 10000))
        << later.answer().toStdString() << service.log().toStdString();
}

// A head the service refuses closes its connection with the body unread,
// however much its sender goes on sending.
TEST(MeetingdUploads, FortyRefusedUploadsThatKeepSendingLeaveTheServiceSmall) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    const qint64 readBefore = bytesRead(service.processId());
    ASSERT_GE(readBefore, 0);
    std::vector<std::unique_ptr<Uploader>> uploads;
    for (int i = 0; i < 40; ++i) {
        // A check digest of another password: refused (403) on the head.
        uploads.push_back(std::make_unique<Uploader>(QStringLiteral("127.0.0.%1").arg(2 + i % 8), service.feedbackFilePort(),
                                                     "r" + QByteArray::number(i), kDeclared, "not the password"));
    }
    constexpr qint64 kTry = 40LL * 1024 * 1024;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            bool done = true;
            for (auto& u : uploads) {
                u->answer();
                // Done once closed by the service, or once it took all that was sent.
                if (u->socket.state() == QAbstractSocket::UnconnectedState) continue;
                if (!u->socket.isEncrypted()) {
                    done = false;
                    continue;
                }
                u->pump(kTry);
                done = done && u->sent >= kTry && u->socket.bytesToWrite() == 0;
            }
            return done;
        },
        60000))
        << service.log().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return service.log().count(QStringLiteral(" 403 ")) == 40; })) << service.log().toStdString();
    const qint64 peak = service.statusKiB("VmHWM:");
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 100 * 1024) << "peak resident set " << peak << " KiB";
    RecordProperty("peakResidentKiB", int(peak));
    // The bodies stayed unread: a head, a handshake and a socket buffer's worth each at most.
    qint64 sent = 0;
    for (auto& u : uploads) sent += u->sent;
    const qint64 read = bytesRead(service.processId()) - readBefore;
    EXPECT_LT(read, 40 * 1024 * 1024) << read << " bytes read of " << sent << " sent";
    RecordProperty("bytesRead", QString::number(read).toStdString());
}

// One address holds at most 64 connections at once; another address is not held by them.
TEST(MeetingdUploads, OneAddressHoldsAtMostSixtyFourConnections) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    auto connect = [&](const QString& from) {
        auto socket = std::make_unique<QSslSocket>();
        socket->bind(QHostAddress(from));
        QObject::connect(socket.get(), &QSslSocket::sslErrors, socket.get(), [s = socket.get()] { s->ignoreSslErrors(); });
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), service.feedbackInfoPort());
        return socket;
    };
    std::vector<std::unique_ptr<QSslSocket>> held;
    for (int i = 0; i < 64; ++i) held.push_back(connect(QStringLiteral("127.0.0.9")));
    ASSERT_TRUE(nk::test::waitFor([&] {
        return std::all_of(held.begin(), held.end(), [](auto& s) { return s->isEncrypted(); });
    }, 20000));
    auto extra = connect(QStringLiteral("127.0.0.9"));
    auto other = connect(QStringLiteral("127.0.0.10"));
    EXPECT_TRUE(nk::test::waitFor([&] { return service.log().contains(QStringLiteral("127.0.0.9 refused: more than 64 connections")); }, 10000))
        << service.log().toStdString();
    EXPECT_TRUE(nk::test::waitFor([&] { return extra->state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_TRUE(nk::test::waitFor([&] { return other->isEncrypted(); }, 10000));
    EXPECT_EQ(other->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(service.log().count(QStringLiteral("refused: more than 64 connections")), 1);
}

// Sixteen uploads at 10 KiB/s (above the floor), four from each of four
// addresses, each declaring 64 MiB, hold every slot for as long as they
// like, and each one that ends is started again; an upload from a fifth
// address still gets a slot, at any time: the slowest upload of an address
// holding the most makes way. Judged over windows of 5 s instead of 10 s,
// so that the half minute here stands for a minute.
TEST(MeetingdUploads, SixteenUploadsOfFourAddressesHoldingEverySlotMakeWayForAFifth) {
    constexpr int kWindowMs = 5000;
    nk::test::RelayProcess service({}, -1, {QStringLiteral("--upload-rate-window-ms"), QString::number(kWindowMs)});
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    constexpr qint64 kBytesPerSecond = 10 * 1024;
    constexpr qint64 kLarge = 64LL * 1024 * 1024;
    std::vector<std::unique_ptr<Paced>> slow(16);
    int started = 0;
    auto from = [](int i) { return QStringLiteral("127.0.0.%1").arg(1 + i / 4); };
    auto start = [&](int i) {
        slow[size_t(i)] = std::make_unique<Paced>(from(i), service.feedbackFilePort(), "slow" + QByteArray::number(started++), kLarge, kBytesPerSecond);
    };
    for (int i = 0; i < 16; ++i) start(i);
    auto madeWay = [&] { return service.log().count(QStringLiteral("closed: made way for an upload from another address")); };
    // Keeps each at its pace; one the service answered (it made way, say)
    // starts again. True once all sixteen are under way.
    auto pace = [&] {
        bool underWay = true;
        for (int i = 0; i < 16; ++i) {
            if (!slow[size_t(i)]->upload->answer().isEmpty() || slow[size_t(i)]->upload->socket.state() == QAbstractSocket::UnconnectedState)
                start(i);
            underWay = underWay && slow[size_t(i)]->underWay();
            slow[size_t(i)]->pace();
        }
        return underWay;
    };
    auto oneMore = [&](const QString& address, const QByteArray& fid) {
        Uploader u(address, service.feedbackFilePort(), fid, 10);
        u.socket.write("0123456789");
        nk::test::waitFor([&] { return u.socket.state() == QAbstractSocket::UnconnectedState && !u.answer().isEmpty(); }, 10000);
        return u.answer();
    };
    // Every slot is held once each of the four addresses is refused a fifth upload.
    int check = 0;
    auto everySlotHeld = [&] {
        if (!pace()) return false;
        for (int a = 0; a < 4; ++a) {
            if (!oneMore(from(4 * a), "check" + QByteArray::number(check++)).startsWith("HTTP/1.1 503")) return false;
            pace();
        }
        return true;
    };
    QElapsedTimer clock;
    clock.start();
    int probes = 0;
    // At 0.5, 3 and 5.5 windows (5, 30 and 55 s in 10 s windows).
    for (const int atMs : {kWindowMs / 2, 3 * kWindowMs, 11 * kWindowMs / 2}) {
        ASSERT_TRUE(nk::test::waitFor([&] { pace(); return clock.elapsed() >= atMs; }, atMs + 30000));
        ASSERT_TRUE(nk::test::waitFor(everySlotHeld, 20000)) << service.log().toStdString();
        const int madeWayBefore = madeWay();
        const QByteArray answer = oneMore(QStringLiteral("127.0.0.5"), "fifth" + QByteArray::number(probes++));
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200") && answer.contains("\"result\":\"ok\""))
            << "at " << clock.elapsed() << " ms: " << answer.toStdString();
        EXPECT_TRUE(nk::test::waitFor([&] { pace(); return madeWay() == madeWayBefore + 1; }, 10000)) << "at " << clock.elapsed() << " ms";
    }
    EXPECT_EQ(madeWay(), 3) << service.log().toStdString();
}

// Three uploads at 10 KiB/s from each of four addresses, and four honest
// ones of 16 MiB at about 2 MiB/s from a fifth address, which holds the
// most slots: an upload from a sixth address takes the slot of a slow one,
// and every honest upload is stored whole. Before that, an address holding
// three, one fewer than the most, is refused and displaces nobody.
TEST(MeetingdUploads, AnUploadMakesWayOnlyWhenSlowAndTheFastOnesAreStored) {
    nk::test::RelayProcess service;
    ASSERT_TRUE(service.started()) << service.log().toStdString();
    constexpr qint64 kHonest = 16LL * 1024 * 1024;
    std::vector<std::unique_ptr<Paced>> slow(12);
    int started = 0;
    auto from = [](int i) { return QStringLiteral("127.0.0.%1").arg(1 + i / 3); };
    auto start = [&](int i) {
        slow[size_t(i)] = std::make_unique<Paced>(from(i), service.feedbackFilePort(), "slow" + QByteArray::number(started++),
                                                  64LL * 1024 * 1024, 10 * 1024);
    };
    for (int i = 0; i < 12; ++i) start(i);
    // Until the newcomer comes, a slow upload the service answered (too slow
    // for its floor on a stalled machine, say) starts again; afterwards the
    // answered ones are counted.
    bool restart = true;
    int ended = 0;
    auto paceSlow = [&] {
        bool underWay = true;
        ended = 0;
        for (int i = 0; i < 12; ++i) {
            Uploader& u = *slow[size_t(i)]->upload;
            if (!u.answer().isEmpty() || u.socket.state() == QAbstractSocket::UnconnectedState) {
                if (!restart) {
                    ++ended;
                    continue;
                }
                start(i);
            }
            underWay = underWay && slow[size_t(i)]->underWay();
            slow[size_t(i)]->pace();
        }
        return underWay;
    };
    ASSERT_TRUE(nk::test::waitFor(paceSlow, 20000)) << service.log().toStdString();
    std::vector<std::unique_ptr<Paced>> honest;
    for (int i = 0; i < 4; ++i)
        honest.push_back(std::make_unique<Paced>(QStringLiteral("127.0.0.5"), service.feedbackFilePort(), "honest" + QByteArray::number(i),
                                                 kHonest, 2 * 1024 * 1024));
    // Each holds back its last MiB until the newcomer has its answer, so that
    // none ends before, however slowly this machine runs.
    for (auto& h : honest) h->size = kHonest - 1024 * 1024;
    auto pace = [&] {
        const bool slowUnderWay = paceSlow();
        bool underWay = slowUnderWay;
        for (auto& h : honest) {
            h->upload->answer();
            h->pace();
            underWay = underWay && h->underWay();
        }
        return underWay;
    };
    auto oneMore = [&](const QString& address, const QByteArray& fid) {
        Uploader u(address, service.feedbackFilePort(), fid, 10);
        u.socket.write("0123456789");
        nk::test::waitFor([&] { pace(); return u.socket.state() == QAbstractSocket::UnconnectedState && !u.answer().isEmpty(); }, 20000);
        return u.answer();
    };
    auto madeWay = [&] { return service.log().count(QStringLiteral("closed: made way for an upload from another address")); };
    // Every upload has run long enough to be judged (2 s) and every slot is
    // held: the address holding three of the 16 is refused a fourth.
    QElapsedTimer honestSince;
    honestSince.start();
    int check = 0;
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            return pace() && honestSince.elapsed() > 3000 &&
                   oneMore(from(0), "check" + QByteArray::number(check++)).startsWith("HTTP/1.1 503");
        },
        30000))
        << service.log().toStdString();
    EXPECT_EQ(madeWay(), 0) << service.log().toStdString();
    for (auto& h : honest) ASSERT_TRUE(h->upload->answer().isEmpty()) << "honest uploads still under way: " << h->upload->answer().toStdString();

    restart = false;
    const QByteArray answer = oneMore(QStringLiteral("127.0.0.6"), "newcomer");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200") && answer.contains("\"result\":\"ok\"")) << answer.toStdString();
    for (auto& h : honest) h->size = kHonest;
    ASSERT_TRUE(nk::test::waitFor([&] { pace(); return ended == 1; }, 20000)) << service.log().toStdString();
    EXPECT_EQ(madeWay(), 1) << service.log().toStdString();
    for (auto& p : slow) {
        if (!p->upload->answer().isEmpty()) {
            EXPECT_TRUE(p->upload->answer().startsWith("HTTP/1.1 503")) << p->upload->answer().toStdString();
        }
    }
    // The four honest uploads are all stored.
    ASSERT_TRUE(nk::test::waitFor(
        [&] {
            pace();
            return std::all_of(honest.begin(), honest.end(), [](auto& h) { return !h->upload->answer().isEmpty(); });
        },
        60000))
        << service.log().toStdString();
    for (auto& h : honest) EXPECT_TRUE(h->upload->answer().contains("\"result\":\"ok\"")) << h->upload->answer().toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(QFileInfo(nk::xdg::dataHome() + QStringLiteral("/meetingd-feedback/files/honest%1").arg(i)).size(), kHonest);
    EXPECT_EQ(ended, 1) << "only the upload that made way ended";
}
