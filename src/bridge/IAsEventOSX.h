#pragma once
// The desktop-share sink: hands each event to the QNMeetingManager handler of
// the same name, on the engine's calling thread. The engine's capture request
// is answered here from the desktop-capture engine's cache: each request
// returns the frame captured at the previous one and queues the next capture.

#include <LqRoutine/IAsEvent.h>

class QNMeetingManagerDesktopShare;

class IAsEventOSX final : public IAsEvent {
public:
    explicit IAsEventOSX(QNMeetingManagerDesktopShare* owner) : m_owner(owner) {}
    ~IAsEventOSX() { m_owner = nullptr; }
    IAsEventOSX(const IAsEventOSX&) = delete;
    IAsEventOSX& operator=(const IAsEventOSX&) = delete;

    QNMeetingManagerDesktopShare* owner() const { return m_owner; }

    void OnAsJoinConfirm(int8_t result) override;
    void OnAsBegin(int64_t userId) override;
    void OnAsData(const uint8_t* data, uint32_t dataLen, int32_t width, int32_t height) override;
    void OnAsEnd() override;
    bool OnAsCaptureData(std::string& data, int32_t& width, int32_t& height) override;
    int32_t OnAsQueryFps() override;

private:
    QNMeetingManagerDesktopShare* m_owner;
};
