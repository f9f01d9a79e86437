#pragma once
// The engine's participant record. The engine passes it by pointer in its
// room, video and chat events and returns it from its user lookup; the client
// also builds short-lived records of its own to run the inline tests below.

#include <cstdint>
#include <string>

// Role bits of UserInfo::role. Other bits pass through unchanged.
inline constexpr int32_t LQ_ROLE_HOST = 0x1;
inline constexpr int32_t LQ_ROLE_PRESENTER = 0x2;
inline constexpr int32_t LQ_ROLE_PANELIST = 0x4;
inline constexpr int32_t LQ_ROLE_ATTENDEE = 0x8;   // no special role; a new record starts with it
inline constexpr int32_t LQ_ROLE_LOD_USER = 0x20;  // pseudo-participant carrying shared media video

// Status bits of UserInfo::status. Other bits pass through unchanged.
inline constexpr uint32_t LQ_STATUS_HAS_AUDIO = 0x1;
inline constexpr uint32_t LQ_STATUS_HAS_VIDEO = 0x2;
inline constexpr uint32_t LQ_STATUS_AUDIO_OPEN = 0x4;
inline constexpr uint32_t LQ_STATUS_VIDEO_OPEN = 0x8;
inline constexpr uint32_t LQ_STATUS_AUDIO_MUTE = 0x10;
inline constexpr uint32_t LQ_STATUS_CHAT_MUTE = 0x80;  // chat forbidden for the participant
inline constexpr uint32_t LQ_STATUS_VIDEO_ACTIVED = 0x2000;
inline constexpr uint32_t LQ_STATUS_HANDUP = 0x8000;

// Client kinds of UserInfo::userType.
inline constexpr int32_t LQ_USER_PC = 0;
inline constexpr int32_t LQ_USER_WEB = 1;
inline constexpr int32_t LQ_USER_WEB_HTTP = 2;
inline constexpr int32_t LQ_USER_IPAD_WEB = 3;
inline constexpr int32_t LQ_USER_IPHONE_WEB = 4;
inline constexpr int32_t LQ_USER_ANDROID_PAD_WEB = 5;
inline constexpr int32_t LQ_USER_ANDROID_PHONE_WEB = 6;
inline constexpr int32_t LQ_USER_IPAD = 7;
inline constexpr int32_t LQ_USER_IPHONE = 8;
inline constexpr int32_t LQ_USER_ANDROID_PAD = 9;
inline constexpr int32_t LQ_USER_ANDROID_PHONE = 10;
inline constexpr int32_t LQ_USER_MAC = 11;
inline constexpr int32_t LQ_USER_TELEPHONE = 12;
inline constexpr int32_t LQ_USER_WEB_16 = 16;  // web clients are also reported as 16 and 17
inline constexpr int32_t LQ_USER_WEB_17 = 17;

struct UserInfo {
    int64_t userID = 0;
    std::string userName;  // UTF-8
    int32_t role = LQ_ROLE_ATTENDEE;
    int64_t privilege = 0;
    uint32_t status = 0;
    int32_t userType = LQ_USER_PC;
    std::string userData;  // UTF-8; pairs a telephone participant with its owner
    int64_t order = 0;     // pin order: positive while pinned, 0 otherwise

    bool hasAudioDevice() const { return (status & LQ_STATUS_HAS_AUDIO) != 0; }
    bool hasVideoDevice() const { return (status & LQ_STATUS_HAS_VIDEO) != 0; }
    bool IsAudioOpen() const { return (status & LQ_STATUS_AUDIO_OPEN) != 0; }
    bool IsVideoOpen() const { return (status & LQ_STATUS_VIDEO_OPEN) != 0; }
    bool IsAudioMute() const { return (status & LQ_STATUS_AUDIO_MUTE) != 0; }
    bool IsChatMute() const { return (status & LQ_STATUS_CHAT_MUTE) != 0; }
    bool IsVideoActived() const { return (status & LQ_STATUS_VIDEO_ACTIVED) != 0; }
    bool IsHandup() const { return (status & LQ_STATUS_HANDUP) != 0; }

    bool IsHost() const { return (role & LQ_ROLE_HOST) != 0; }
    bool IsPanelist() const { return (role & LQ_ROLE_PANELIST) != 0; }

    bool IsPcClient() const { return userType == LQ_USER_PC; }
    bool IsWebClient() const {
        return userType == LQ_USER_WEB || userType == LQ_USER_WEB_16 || userType == LQ_USER_WEB_17;
    }
    bool IsWebHttpClient() const { return userType == LQ_USER_WEB_HTTP; }
    bool IsIPadWebClient() const { return userType == LQ_USER_IPAD_WEB; }
    bool IsIPhoneWebClient() const { return userType == LQ_USER_IPHONE_WEB; }
    bool IsAndroidPadWebClient() const { return userType == LQ_USER_ANDROID_PAD_WEB; }
    bool IsAndroidPhoneWebClient() const { return userType == LQ_USER_ANDROID_PHONE_WEB; }
    bool IsIPadClient() const { return userType == LQ_USER_IPAD; }
    bool IsIPhoneClient() const { return userType == LQ_USER_IPHONE; }
    bool IsAndroidPadClient() const { return userType == LQ_USER_ANDROID_PAD; }
    bool IsAndroidPhoneClient() const { return userType == LQ_USER_ANDROID_PHONE; }
    bool IsMacClient() const { return userType == LQ_USER_MAC; }
};
