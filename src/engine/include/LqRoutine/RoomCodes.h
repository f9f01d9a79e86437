#pragma once
// Codes of the room family: run state of publishing and recording, join
// result, leave reason, kind of participant update and web layout. The
// enumerations are 32-bit and may carry values outside their lists; readers
// map unknown values themselves.

#include <cstdint>

// Run state of the meeting's publishing and of its server recording: one
// byte, taken by value by RoomPublish/RoomRecord and handed by const
// reference to OnRoomPublish/OnRoomRecord.
struct STATE {
    enum : uint8_t { INITIAL = 0, RUNNING = 1, STOPPED = 2, PAUSED = 3 };

    uint8_t value = INITIAL;

    STATE() = default;
    STATE(const STATE& other) = default;
    STATE& operator=(const STATE& other) = default;

    bool IsRunning() const { return value == RUNNING; }
    bool IsStopped() const { return value == STOPPED || value == INITIAL; }  // not yet started counts
    void SetRunning() { value = RUNNING; }
    void SetStop() { value = STOPPED; }
    void SetPause() { value = PAUSED; }
};

enum JoinResult : int32_t {
    JOIN_OK = 0,
    JOIN_FAILED = 1,         // no particular reason
    JOIN_ROOM_LOCKED = 2,    // locked by the host
    JOIN_HOST_EXISTS = 3,    // a host is already logged in
    JOIN_ROOM_FULL = 4,
    JOIN_CODEC_MISMATCH = 5, // audio codecs do not match
    JOIN_TIMEOUT = 6,
};

enum LeaveReason : int32_t {
    LEAVE_BY_SELF = 0,
    LEAVE_EJECTED = 1,       // the host removed me
    LEAVE_TIMEOUT = 2,       // the connection timed out
    LEAVE_ROOM_ENDED = 3,    // the host ended the meeting
};

// What changed in an OnRoomUserUpdate. The client distinguishes only the role
// change; the other kinds are our engine's own split and reach the client as
// plain numbers.
enum UserUpdateFlag : int32_t {
    USER_UPDATE_ALL = 0,     // the record as a whole
    USER_UPDATE_ROLE = 1,
    USER_UPDATE_STATUS = 2,  // device, hand, chat and video status bits
    USER_UPDATE_NAME = 3,    // userName or userData
    USER_UPDATE_ORDER = 4,   // pin order
};

// Layout that web participants show. The client never interprets it;
// IRoutine::RoomSetWebLayout takes the same values as a plain int32_t.
enum LQ_WEB_LAYOUT : int32_t {
    LQ_WEB_LAYOUT_DEFAULT = 0,     // document large, video small
    LQ_WEB_LAYOUT_VIDEO_MAIN = 1,  // video large, document small
    LQ_WEB_LAYOUT_DOC_ONLY = 2,
    LQ_WEB_LAYOUT_VIDEO_ONLY = 3,
};
