#pragma once
// The video sink: hands each video event and capture request to the
// QNMeetingManager handler of the same name, on the engine's calling thread.
// Without an owner events are dropped and the capture requests refuse (no
// capture, no device).

#include <LqRoutine/IVideoEvent.h>

class QNMeetingManagerVideo;

class IVideoEventOSX final : public IVideoEvent {
public:
    explicit IVideoEventOSX(QNMeetingManagerVideo* owner) : m_owner(owner) {}
    ~IVideoEventOSX() { m_owner = nullptr; }
    IVideoEventOSX(const IVideoEventOSX&) = delete;
    IVideoEventOSX& operator=(const IVideoEventOSX&) = delete;

    QNMeetingManagerVideo* owner() const { return m_owner; }

    void OnVideoJoinConfirm(int8_t result) override;
    void OnVideoCameraAvailiable(int8_t available) override;
    void OnVideoCameraOpened() override;
    void OnVideoCameraClosed() override;
    void OnVideoJoin(const UserInfo* user) override;
    void OnVideoLeave(int64_t userId) override;
    void OnVideoActived(const UserInfo* user, int8_t bActived) override;
    void OnVideoDisplay(const UserInfo* user) override;
    void OnVideoUndisplay(int64_t userId) override;
    void OnVideoSyncDisplay(int8_t bSync, const std::list<int64_t>& userIds) override;
    void OnVideoData4Render(int64_t userId, int32_t nWidth, int32_t nHeight, uint32_t dwFrameFormat,
                            float fDisplayRatio, const uint8_t* pData, int32_t iLen) override;
    bool OnVideoPicture4Render(int64_t userId, const std::shared_ptr<const VideoPicture>& picture) override;
    bool OnVideoStartCaptureVideo(IVideoDataSink* vSink, const std::string& strUniqueName, int32_t width,
                                  int32_t height, int32_t fps) override;
    bool OnVideoStopCaptureVideo() override;
    int32_t OnVideoNumberOfCaptureDevices() override;
    bool OnVideoGetDevice(int32_t index, std::string& strShortName, std::string& strUniqueName) override;

private:
    QNMeetingManagerVideo* m_owner;
};
