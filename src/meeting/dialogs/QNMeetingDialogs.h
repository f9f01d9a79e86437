#pragma once
// Registers every dialog of the meeting built so far with the window
// registry (QNMeetingDelegate::registerWindowController): the settings
// dialogs (host role claim, preferred network, server address, own name,
// message notices, whiteboard name) and the camera and audio dialogs. The
// client calls it once at start-up; tests call it after the test reset,
// which forgets registered factories. Main thread.

namespace nk::meeting {

void registerMeetingDialogs();

}  // namespace nk::meeting
