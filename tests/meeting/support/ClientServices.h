#pragma once
// The client's upward calls as its start-up installs them, with the banners
// over a dialog's control recorded instead of shown: for the dialogs'
// end-to-end tests.

#include "RecordingBanners.h"
#include "TestSupport.h"
#include "app/Startup.h"
#include "center/AnchoredBannerCalls.h"

struct ClientServices {
    RecordingBanners banners;
    ClientServices() {
        // Start-up installs the same objects again silently.
        nk::app::start();
        nk::test::watchQtWarnings();
        AnchoredBannerCalls::install(nullptr);
        AnchoredBannerCalls::install(&banners);
    }
    ~ClientServices() { AnchoredBannerCalls::install(nullptr); }
};
