#pragma once
// The live-on-demand sink: hands each event to the QNMeetingManager handler
// of the same name, on the engine's calling thread; without an owner it drops
// the event.

#include <LqRoutine/ILodEvent.h>

class QNMeetingManagerLod;

class ILodEventOSX final : public ILodEvent {
public:
    explicit ILodEventOSX(QNMeetingManagerLod* owner) : m_owner(owner) {}
    ~ILodEventOSX() { m_owner = nullptr; }
    ILodEventOSX(const ILodEventOSX&) = delete;
    ILodEventOSX& operator=(const ILodEventOSX&) = delete;

    QNMeetingManagerLod* owner() const { return m_owner; }

    void OnLodJoinConfirm(int8_t result) override;
    void OnLodFailed(const std::string& strID) override;
    void OnLodStart(const LiveodItem* item) override;
    void OnLodSkip(const LiveodItem* item) override;
    void OnLodPause(const LiveodItem* item) override;
    void OnLodStop(const LiveodItem* item) override;
    void OnLodPlaying(const LiveodItem* item) override;
    void OnLodResourceAdd(const LiveodItem* item) override;
    void OnLodResourceRemove(const std::string& strID) override;
    void OnLodRefused(const std::string& strID, const std::string& request, const std::string& reason) override;

private:
    QNMeetingManagerLod* m_owner;
};
