/*
 * Pairs each dialog controller class with the static function that yields its window controller
 * and hands both to the window registry through registerDialog. Only function addresses are passed
 * in these entries, so the code here builds no dialog itself. The leave windows are the exception:
 * their controller class registers its own set.
 */
#include "meeting/dialogs/QNMeetingDialogs.h"

#include "meeting/dialogs/QNAboutWindowController.h"
#include "meeting/dialogs/QNCameraWindowController.h"
#include "meeting/dialogs/QNInviteUserWindowController.h"
#include "meeting/dialogs/QNMeetingASStreamView.h"
#include "meeting/dialogs/QNShareAppWindowController.h"
#include "meeting/dialogs/QNShareDataWindowController.h"
#include "meeting/leave/QNLeaveWindowController.h"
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
    // An entry names its class twice, as the template argument and as the owner of the factory.
    // When adding a dialog by copying a line, change both.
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
    registerDialog<QNShareDataWindowController>(&QNShareDataWindowController::createShareDataWindowController);
    registerDialog<QNShareAppWindowController>(&QNShareAppWindowController::createShareAppWindowController);
    // The include list has no header named after this controller; its declaration comes in through
    // one of the others, so check this entry before dropping an include that looks unused.
    registerDialog<QNASStreamWindowController>(&QNASStreamWindowController::createASStreamWindowController);
    registerDialog<QNAboutWindowController>(&QNAboutWindowController::createAboutWindowController);
    // A window registered inside this call needs no entry above.
    QNLeaveWindowController::registerWindowControllers();
}

}  // namespace nk::meeting
