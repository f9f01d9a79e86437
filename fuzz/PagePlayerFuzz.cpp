// The page player on another participant's page: the input's first two bytes
// say how many of its last bytes are the animation configuration, the rest
// is the page data. A refused page must leave the open page as it was; an
// accepted one must step through its animation and clamp its jumps.

#include "PagePlayer.h"
#include "engine/protocol/PageFormat.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

const QByteArray& openPage() {
    static const QByteArray page = nk::proto::PageFormat::png(2, 2, QByteArray(12, '\x7f'));
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t rest = size - 2;
    const size_t configSize = ((size_t(data[0]) << 8) | data[1]) % (rest + 1);
    const uint8_t* page = data + 2;
    const uint8_t* config = data + 2 + (rest - configSize);

    nk::swfview::PagePlayer player;
    const QByteArray& known = openPage();
    if (!player.OpenFile(reinterpret_cast<const unsigned char*>(known.constData()), int(known.size()), nullptr, 0, 1))
        std::abort();
    player.GotoAnimation(1, 0);
    if (!player.OpenFile(page, int(rest - configSize), configSize ? config : nullptr, int(configSize), 2)) {
        if (!player.isFileOpened() || player.GetFrameCount() != 0) std::abort();
        return 0;
    }
    const int steps = player.GetFrameCount();
    if (steps < 0 || steps > 256) std::abort();
    for (int k = 1; k <= steps; ++k) {
        if (player.nextAnimation() != k) std::abort();
        for (int tick = 0; tick < 5; ++tick) player.callOnTimer();
    }
    if (player.nextAnimation() != -1) std::abort();
    player.GotoAnimation(INT_MIN, 1);
    player.GotoAnimation(INT_MAX, 0);
    if (player.currentStep() != steps) std::abort();
    player.Draw(nullptr);  // no context: draws nothing
    return 0;
}
