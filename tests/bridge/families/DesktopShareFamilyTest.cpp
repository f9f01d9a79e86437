// The desktop-share family: my share goes to the capture engine, another's
// to the delegate and the multi-view bits; capture requests answer the
// previous capture from the cache.

#include "FakeMeetingCenter.h"
#include "FamilyHost.h"
#include "Journal.h"

#include "bridge/DesktopCaptureCalls.h"
#include "bridge/DesktopShareRenderCalls.h"
#include "bridge/IAsEventOSX.h"
#include "bridge/MultiViewCalls.h"
#include "platform/TestReset.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

// One object plays the capture engine, the multi-view and the renderer, so a single journal shows
// the order of calls between them.
class FakeDesktop final : public DesktopCaptureCalls, public MultiViewCalls, public DesktopShareRenderCalls {
public:
    explicit FakeDesktop(Journal* journal) : m_journal(journal) {}
    QSizeF size;
    QByteArray buffer;
    bool hasBuffer = false;
    qint64 showMode = 0;
    int32_t fps = 6;

    void OnAsCaptureDataPerformFromThreadMode() override { m_journal->add("capture:queue()"); }
    std::recursive_mutex& lock() override { return m_lock; }
    QSizeF cacheSize() override { return size; }
    // A null buffer stands for a share that has no captured frame yet.
    const QByteArray* cacheBuffer() override { return hasBuffer ? &buffer : nullptr; }
    void OnAsBegin(int64_t userId) override { m_journal->add(QStringLiteral("capture:OnAsBegin(%1)").arg(userId)); }
    void OnAsEnd() override { m_journal->add("capture:OnAsEnd()"); }
    int32_t OnAsQueryFps() override { return fps; }

    qint64 viewShowMode() override { return showMode; }
    // Keeps the new mode, so the next change starts from it; the journal shows it in hex to make
    // single bits readable.
    void setViewShowMode(qint64 mode) override {
        showMode = mode;
        m_journal->add(QStringLiteral("multiview:0x%1").arg(mode, 0, 16));
    }

    // Only the dimensions and the length are recorded; the pixel bytes are not looked at.
    void OnAsStreamData(const uint8_t*, uint32_t dataLen, int32_t width, int32_t height) override {
        m_journal->add(QStringLiteral("renderer:frame(%1x%2, %3)").arg(width).arg(height).arg(dataLen));
    }

private:
    std::recursive_mutex m_lock;
    Journal* m_journal;
};

class RecordingStreamDelegate final : public VLBroadcastASStreamDelegate {
public:
    explicit RecordingStreamDelegate(Journal* journal) : m_journal(journal) {}
    void didActivateDesktopShare(QNMeetingManager*, qint64 userID) override {
        m_journal->add(QStringLiteral("delegate:didActivateDesktopShare(%1)").arg(userID));
    }
    void didInactivateDesktopShare(QNMeetingManager*) override { m_journal->add("delegate:didInactivateDesktopShare()"); }

private:
    Journal* m_journal;
};

class DesktopShareFamilyTest : public ::testing::Test {
protected:
    FakeRoutine engine;
    FamilyHost host;
    Journal journal;
    FakeMeetingCenter center;
    FakeDesktop desktop{&journal};
    RecordingStreamDelegate delegate{&journal};
    IAsEventOSX sink{&host};

    void SetUp() override {
        host.engine = &engine;
        host.stream = &delegate;
        // The sink tells my share from another's by this id: 100 is me, 200 in the test is
        // somebody else.
        center.myID = 100;
        DesktopCaptureCalls::install(&desktop);
        MultiViewCalls::install(&desktop);
        DesktopShareRenderCalls::install(&desktop);
    }
    void TearDown() override {
        // Runs while the members still exist, so the reset comes before the destruction of
        // desktop, whose address SetUp handed to the three interfaces.
        nk::resetAllForTests();
    }
};

TEST_F(DesktopShareFamilyTest, MyShareGoesToTheCaptureEngineAnothersToTheDelegateAndTheMultiView) {
    // Starts with an unrelated bit set. The share of 200 adds 0x8, giving 0x1 | 0x8 = 0x9, and the
    // end takes only that bit away again, leaving 0x1.
    desktop.showMode = 0x1;
    // My own share reaches the capture engine alone: no delegate line follows and the view mode
    // does not change.
    sink.OnAsBegin(100);
    sink.OnAsBegin(200);
    const uint8_t bytes[16] = {};
    sink.OnAsData(bytes, 16, 4, 2);
    // The end event carries no user id, so both the capture engine and the delegate hear it.
    sink.OnAsEnd();
    sink.OnAsEnd();  // clears the bit even when it is not set
    EXPECT_EQ(lines(journal), lines({
                                  "capture:OnAsBegin(100)",
                                  "delegate:didActivateDesktopShare(200)",
                                  "multiview:0x9",
                                  "renderer:frame(4x2, 16)",
                                  "capture:OnAsEnd()",
                                  "delegate:didInactivateDesktopShare()",
                                  "multiview:0x1",
                                  "capture:OnAsEnd()",
                                  "delegate:didInactivateDesktopShare()",
                                  "multiview:0x1",
                              }));
}

TEST_F(DesktopShareFamilyTest, ACaptureRequestAnswersThePreviousFrameAndQueuesTheNext) {
    // These start values show whether a refused request left the output arguments alone.
    std::string data = "untouched";
    int32_t width = -1, height = -1;
    // First request of a share: the cache is empty.
    EXPECT_FALSE(sink.OnAsCaptureData(data, width, height));
    EXPECT_EQ(data, "untouched");
    EXPECT_EQ(width, -1);

    struct Case {
        QSizeF size;
        int bufferBytes;
        bool answer;
    };
    // A frame needs width x height x 3 bytes after truncation, which is 24 for 4 x 2. One byte
    // less is refused, a longer buffer is accepted, and zero, NaN or huge sizes are refused. In
    // the last row the product is about 1.38e19, beyond the signed 64-bit limit of about 9.22e18.
    const Case cases[] = {
        {QSizeF(4.7, 2.2), 4 * 2 * 3, true},  // truncated to 4 x 2
        {QSizeF(4, 2), 4 * 2 * 3 - 1, false},
        {QSizeF(0, 2), 100, false},
        {QSizeF(4, 0), 100, false},
        {QSizeF(4, 2), 4 * 2 * 3 + 10, true},
        {QSizeF(1e12, 1e12), 100, false},
        {QSizeF(std::nan(""), 2), 100, false},
        {QSizeF(2147483647.0, 2147483647.0), 100, false},  // 2^62 x 3 bytes must not wrap to "fits"
    };
    for (const Case& c : cases) {
        desktop.size = c.size;
        desktop.buffer = QByteArray(c.bufferBytes, '\x7f');
        desktop.hasBuffer = true;
        // Set again for each row, because an accepted row overwrites them.
        data = "untouched";
        width = height = -1;
        EXPECT_EQ(sink.OnAsCaptureData(data, width, height), c.answer) << c.size.width() << "x" << c.size.height();
        if (c.answer) {
            // Both accepted rows come down to 4 x 2, so the expected values can be fixed. The row
            // with 34 bytes also gives 24: the surplus is cut off.
            EXPECT_EQ(width, 4);
            EXPECT_EQ(height, 2);
            EXPECT_EQ(data.size(), 24u);
        } else {
            EXPECT_EQ(data, "untouched");
            EXPECT_EQ(width, -1);
        }
    }
    // One request before the table plus eight rows: a refused request queues the next capture too.
    EXPECT_EQ(journal.matching("capture:queue").size(), 9);

    IAsEventOSX orphan(nullptr);
    // Without an owner the sink refuses the capture and answers -1 for the frame rate, although
    // desktop is still installed.
    EXPECT_FALSE(orphan.OnAsCaptureData(data, width, height));
    EXPECT_EQ(orphan.OnAsQueryFps(), -1);
    EXPECT_EQ(sink.OnAsQueryFps(), 6);
}

// The wrappers answer what the engine answers, not merely whether an engine
// exists.
TEST_F(DesktopShareFamilyTest, WrappersAnswerTheEngineAndBeginPassesFalse) {
    // Makes the fake engine refuse this one call; the other two are not scripted here and answer
    // true.
    engine.boolAnswers["AsForceKey"] = false;
    EXPECT_FALSE(host.AsForceKey());
    // Called without an argument, AsBegin passes false to the engine, as the recorded text shows.
    EXPECT_TRUE(host.AsBegin());
    EXPECT_TRUE(host.AsEnd());
    EXPECT_EQ(engine.texts(), (std::vector<std::string>{"AsForceKey()", "AsBegin(false)", "AsEnd()"}));
    host.engine = nullptr;
    EXPECT_FALSE(host.AsForceKey());
    EXPECT_FALSE(host.AsBegin(true));
}

}  // namespace
