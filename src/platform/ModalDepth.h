#pragma once
// The run-loop mode stand-in: how many modal dialogs and menus hold the main
// loop right now. The UI's modal runner and menu popup raise it around their
// nested loops; "default mode only" timers wait while it is above zero.
// Main thread only.

#include <QObject>

namespace nk {

class ModalDepth : public QObject {
    Q_OBJECT
public:
    static ModalDepth* instance();

    int depth() const { return m_depth; }
    bool isModal() const { return m_depth > 0; }
    void raise();
    void lower();

    // Raises on construction, lowers on destruction.
    class Scope {
    public:
        Scope() { ModalDepth::instance()->raise(); }
        ~Scope() { ModalDepth::instance()->lower(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

signals:
    // Emitted when the last modal loop or menu ended.
    void returnedToDefault();

private:
    int m_depth = 0;
};

}  // namespace nk
