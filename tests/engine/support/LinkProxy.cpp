/*
 * Forwards bytes between engines and the service on one thread that polls a wake pipe, the
 * listening socket and both ends of each live link. The way up is passed on as it comes; the way
 * down is cut into frames so that a "joined" can be recognised and acted on. The links belong to
 * that thread alone, and the test reaches it only through the atomic members and the wake pipe.
 */
#include "LinkProxy.h"

#include "engine/protocol/FrameReader.h"

#include <QByteArray>
#include <QtEndian>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace nk::test {

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

int connectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The op of a whole control frame; empty for a media frame.
QString opOf(const QByteArray& frame) {
    nk::proto::FrameReader reader;
    reader.append(frame);
    nk::proto::Frame read;
    if (reader.next(&read) != nk::proto::FrameReader::Result::Ready || read.kind != nk::proto::FrameKind::Control) return {};
    return read.control.value(QLatin1String("op")).toString();
}

// A negative `engine` marks a closed link, which run() drops at the end of its round.
struct Link {
    int engine = -1;
    int service = -1;
    bool dark = false;
    QByteArray down;  // what came from the service, not passed on yet: the frame now arriving
};

void closeLink(Link& link) {
    if (link.engine >= 0) ::close(link.engine);
    if (link.service >= 0) ::close(link.service);
    link.engine = link.service = -1;
}

}  // namespace

LinkProxy::LinkProxy(std::uint16_t servicePort) : m_servicePort(servicePort) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The port stays 0 here, so the system picks a free one and getsockname() reads it back. If a
    // step fails, m_port remains 0, started() is false and no thread runs.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0 || ::pipe(m_wake) != 0)
        return;
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

LinkProxy::~LinkProxy() {
    m_stop = true;
    // The byte ends a poll() in progress, which could otherwise last up to a second. The
    // descriptors are closed only after the join, since the thread uses them until then.
    if (m_wake[1] >= 0) (void)!::write(m_wake[1], "x", 1);
    if (m_thread.joinable()) m_thread.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]})
        if (fd >= 0) ::close(fd);
}

void LinkProxy::run() {
    std::vector<Link> links;
    char buffer[65536];
    while (!m_stop) {
        // The first two entries are fixed, so fds[f] belongs to owners[f - 2]: fds[2] and fds[3]
        // are the engine and service ends of the first link polled.
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        std::vector<std::pair<size_t, bool>> owners;  // link, from the engine
        for (size_t i = 0; i < links.size(); ++i) {
            // A dark link is left out of the poll but keeps its sockets open, so neither end sees
            // a close.
            if (links[i].dark || links[i].engine < 0) continue;
            fds.push_back({links[i].engine, POLLIN, 0});
            owners.emplace_back(i, true);
            fds.push_back({links[i].service, POLLIN, 0});
            owners.emplace_back(i, false);
        }
        if (::poll(fds.data(), nfds_t(fds.size()), 1000) < 0) continue;
        if (fds[1].revents & POLLIN) {
            const int engine = ::accept(m_listen, nullptr, nullptr);
            const int service = engine >= 0 ? connectTo(m_servicePort) : -1;
            if (service >= 0) {
                // This may move the vector's storage, which is why owners holds indexes and not
                // pointers. The new link is polled from the next round on.
                links.push_back({engine, service, false, {}});
                ++m_links;
            } else if (engine >= 0) {
                ::close(engine);
            }
        }
        for (size_t f = 2; f < fds.size(); ++f) {
            if (!(fds[f].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Link& link = links[owners[f - 2].first];
            // The entry for the other end may have closed or darkened this link earlier in the
            // same round.
            if (link.engine < 0 || link.dark) continue;
            const bool up = owners[f - 2].second;
            const ssize_t n = ::recv(up ? link.engine : link.service, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closeLink(link);
                continue;
            }
            if (up) {
                if (!writeAll(link.service, buffer, size_t(n))) closeLink(link);
                continue;
            }
            // Down, frame by frame (a 4-byte length, then that many bytes).
            link.down.append(buffer, n);
            while (link.engine >= 0 && !link.dark && link.down.size() >= 4) {
                // With a length of 5 a whole frame is 9 bytes; if 7 have come, they stay in `down`
                // until the next read.
                const qsizetype whole = 4 + qsizetype(qFromBigEndian<quint32>(link.down.constData()));
                if (link.down.size() < whole) break;
                const QByteArray frame = link.down.left(whole);
                const AtJoined at = m_atJoined;
                const bool joined = at != AtJoined::Pass && opOf(frame) == QLatin1String("joined");
                // Back to Pass makes the action happen once, and is what joinedHandled() reports.
                if (joined) m_atJoined = AtJoined::Pass;
                // The service has sent its answer by now and the engine never gets it, so the two
                // disagree about the join.
                if (joined && at == AtJoined::LoseAndCut) {
                    closeLink(link);
                    break;
                }
                link.down.remove(0, whole);
                if (!writeAll(link.engine, frame.constData(), size_t(frame.size()))) closeLink(link);
                // Setting this ends the loop, so frames that came in the same read behind "joined"
                // stay in `down` unsent.
                if (joined && at == AtJoined::DarkAfter) link.dark = true;
            }
        }
        // Closed links go only now, because erasing one earlier would shift the indexes in owners.
        for (size_t i = 0; i < links.size();)
            if (links[i].engine < 0) links.erase(links.begin() + qsizetype(i));
            else ++i;
    }
    for (Link& link : links) closeLink(link);
}

}  // namespace nk::test
