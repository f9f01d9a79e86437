#pragma once
// A handle on a callback queue: the main queue (MainDispatcher) or a serial
// queue (SerialQueue), or none. Cheap to copy; async() never blocks and never
// runs inline.

#include <functional>
#include <memory>

namespace nk {

class SerialQueue;

class DispatchQueue {
public:
    DispatchQueue() = default;
    explicit DispatchQueue(std::shared_ptr<SerialQueue> serial);
    static DispatchQueue main();

    bool isValid() const { return m_main || m_serial; }
    bool isMain() const { return m_main; }
    SerialQueue* serial() const { return m_serial.get(); }

    bool async(std::function<void()> f) const;
    // True when the calling code runs on this queue.
    bool isCurrent() const;

    bool operator==(const DispatchQueue& other) const {
        return m_main == other.m_main && m_serial == other.m_serial;
    }
    bool operator!=(const DispatchQueue& other) const { return !(*this == other); }

private:
    bool m_main = false;
    std::shared_ptr<SerialQueue> m_serial;
};

}  // namespace nk
