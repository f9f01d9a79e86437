/*
 * Walks the process's own descriptor table and shuts down the stream sockets that have an IPv4 or
 * IPv6 peer on the wanted port.
 */
#include "LinkCutter.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

int cutTcpConnections(uint16_t peerPort) {
    // The open descriptors of the process, as the kernel lists them.
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return 0;
    int cut = 0;
    while (const dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Drops "." and "..", which are no numbers, and the descriptor of this very listing.
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
        int type = 0;
        socklen_t length = sizeof type;
        if (::getsockopt(int(fd), SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) continue;
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        // Fails for listening and unconnected sockets, which are thus left alone.
        if (::getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        uint16_t port = 0;
        if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port);
        else if (peer.ss_family == AF_INET6) port = ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port);
        else continue;
        if (peerPort != 0 && port != peerPort) continue;
        // Shut down, not closed: the descriptor stays its owner's to close, so its number cannot
        // be reused meanwhile.
        if (::shutdown(int(fd), SHUT_RDWR) == 0) ++cut;
    }
    ::closedir(fds);
    return cut;
}
