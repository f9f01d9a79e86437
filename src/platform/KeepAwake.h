#pragma once
// Keep-awake: the desktop's inhibit interfaces over the session bus
// (org.freedesktop.portal.Inhibit with the idle and suspend flags, else
// org.freedesktop.ScreenSaver, else org.gnome.SessionManager). Main thread;
// each call may block on the bus for up to two seconds per service tried.

#include <QString>
#include <memory>

namespace nk {

class KeepAwake {
public:
    KeepAwake();
    ~KeepAwake();  // releases a held inhibition

    // Asks the first service that answers to keep the display and the
    // computer awake; true while one holds the inhibition. A second call
    // while inhibited keeps the one held. With no bus or no service it logs
    // once per process and answers false.
    bool inhibit(const QString& reason);
    // Gives the inhibition back and closes the bus connection that held it
    // (every service also drops an inhibition whose connection closed).
    void release();
    bool isInhibited() const;
    // Which interface holds it ("portal", "screensaver", "gnome"), else empty.
    QString heldBy() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace nk
