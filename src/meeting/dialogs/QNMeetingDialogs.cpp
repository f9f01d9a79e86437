#include "meeting/dialogs/QNMeetingDialogs.h"

#include "meeting/dialogs/QNCameraWindowController.h"
#include "meeting/dialogs/QNInviteUserWindowController.h"
#include "meeting/dialogs/QNMicphoneWindowController.h"
#include "meeting/settings/QNAddressWindowController.h"
#include "meeting/settings/QNCallPhoneWindowController.h"
#include "meeting/settings/QNMessageWindowController.h"
#include "meeting/settings/QNNetworkWindowController.h"
#include "meeting/settings/QNRoomHostWindowController.h"
#include "meeting/settings/QNSetNameWindowController.h"
#include "meeting/settings/QNWhiteboardWindowController.h"

namespace nk::meeting {

void registerMeetingDialogs() {
    registerDialog<QNRoomHostWindowController>(&QNRoomHostWindowController::createRoomHostWindowController);
    registerDialog<QNNetworkWindowController>(&QNNetworkWindowController::createNetworkWindowController);
    registerDialog<QNAddressWindowController>(&QNAddressWindowController::createAddressWindowController);
    registerDialog<QNSetNameWindowController>(&QNSetNameWindowController::createSetNameWindowController);
    registerDialog<QNMessageWindowController>(&QNMessageWindowController::createMessageWindowController);
    registerDialog<QNWhiteboardWindowController>(&QNWhiteboardWindowController::createWhiteboardWindowController);
    registerDialog<QNCameraWindowController>(&QNCameraWindowController::createCameraWindowController);
    registerDialog<QNMicphoneWindowController>(&QNMicphoneWindowController::createMicphoneWindowController);
    registerDialog<QNCallPhoneWindowController>(&QNCallPhoneWindowController::shareCallPhoneWindowController);
    registerDialog<QNInviteUserWindowController>(&QNInviteUserWindowController::shareInviteUserWindowController);
}

}  // namespace nk::meeting
