#pragma once
// A TCP proxy on a loopback port of its own between engines and the
// service, on a thread of its own (it forwards while the test waits or
// blocks). Each connection to it opens one to the service; bytes go through
// unchanged both ways. At the next join answer ("joined") coming down a link
// it can do one thing to that link: pass it and go dark after it (nothing
// more read from either end, both left open, no reset), or lose it and what
// follows and cut the link (both ends closed) once the service has sent it.

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace nk::test {

class LinkProxy {
public:
    explicit LinkProxy(std::uint16_t servicePort);
    ~LinkProxy();
    LinkProxy(const LinkProxy&) = delete;
    LinkProxy& operator=(const LinkProxy&) = delete;

    bool started() const { return m_port != 0; }
    std::uint16_t port() const { return m_port; }

    enum class AtJoined { Pass, DarkAfter, LoseAndCut };
    // What the next "joined" that comes down any link does to it; once.
    void atNextJoined(AtJoined what) { m_atJoined = what; }
    // True once that happened.
    bool joinedHandled() const { return m_atJoined == AtJoined::Pass; }
    // The links accepted so far.
    int links() const { return m_links; }

private:
    void run();

    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::uint16_t m_port = 0;
    std::uint16_t m_servicePort = 0;
    std::atomic<AtJoined> m_atJoined{AtJoined::Pass};
    std::atomic<int> m_links{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace nk::test
