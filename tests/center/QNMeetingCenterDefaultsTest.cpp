/*
 * Checks how the center seeds and corrects the camera and video size settings it keeps in
 * UserDefaults. A test writes settings as text with put, calls one check on the center and reads
 * the store back with stored and has. The cameras the center sees come from FakeCameras, which the
 * fixture holds. The store keeps its contents between the rows of a table, so each row first
 * clears the video keys.
 */
#include "CenterTest.h"
#include "bridge/CameraCaptureCalls.h"
#include "platform/UserDefaults.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// Registers itself as the camera source when built and clears the source when destroyed, so no
// call reaches a dead object. Two at once would clash: the first to go also unregisters the other.
class FakeCameras final : public CameraCaptureCalls {
public:
    QVariantList cameras;
    FakeCameras() { CameraCaptureCalls::install(this); }
    ~FakeCameras() override { CameraCaptureCalls::install(nullptr); }
    QVariantList getCurrentCameraInfos() override { return cameras; }
};

// The name has a default because it matters: a saved camera listed with an empty localizedName is
// treated as absent.
QVariantMap camera(const QString& uniqueName, const QString& localizedName = QStringLiteral("Camera")) {
    return {{QStringLiteral("uniqueName"), uniqueName}, {QStringLiteral("localizedName"), localizedName}};
}

QString stored(const char* key) { return nk::UserDefaults::standard().stringForKey(QString::fromLatin1(key)); }
bool has(const char* key) { return nk::UserDefaults::standard().contains(QString::fromLatin1(key)); }
void put(const char* key, const char* value) {
    nk::UserDefaults::standard().setString(QString::fromLatin1(key), QString::fromLatin1(value));
}
// A case starts with none of the camera and video size settings stored.
void forgetVideoSettings() {
    // Covers each video key the tests here write or expect, so a setting that a row leaves out is
    // really absent and not a leftover of the row before.
    for (const char* key : {"save.video.fps", "save.video.width", "save.video.height", "save.video.uniqueName",
                            "old.nozero.video.width", "old.nozero.video.height", "max.video.width", "max.video.height",
                            "ExtraInitParam.videoMaxWidth", "ExtraInitParam.videoMaxHeight"})
        nk::UserDefaults::standard().remove(QString::fromLatin1(key));
}

}  // namespace

class CenterDefaultsTest : public CenterTest {
protected:
    FakeCameras cameras;
};

TEST_F(CenterDefaultsTest, SharedOperationsIgnoreEmptyKeysAndMissingValues) {
    const QString key = QStringLiteral("notice.chat");
    QNMeetingCenter::checkDefaults(key, QStringLiteral(""));
    QNMeetingCenter::checkDefaults(key, QStringLiteral("1"));  // an empty text is a value too
    EXPECT_EQ(QNMeetingCenter::userDefaults(key).toString(), QString());
    // A null and an empty QString compare equal, and an invalid QVariant converts to an empty text
    // too, so only isValid proves that the empty value was stored and kept.
    EXPECT_TRUE(QNMeetingCenter::userDefaults(key).isValid());
    QNMeetingCenter::resetDefaults(key, QStringLiteral("2"));
    EXPECT_EQ(QNMeetingCenter::userDefaults(key).toString(), QStringLiteral("2"));
    // An invalid value neither overwrites nor removes the setting: "2" is still read back below.
    QNMeetingCenter::resetDefaults(key, QVariant());
    QNMeetingCenter::checkDefaults(QString(), QStringLiteral("3"));
    QNMeetingCenter::resetDefaults(QString(), QStringLiteral("3"));
    EXPECT_EQ(QNMeetingCenter::userDefaults(key).toString(), QStringLiteral("2"));
    EXPECT_FALSE(QNMeetingCenter::userDefaults(QString()).isValid());
    QNMeetingCenter::removeDefaults(key);
    EXPECT_FALSE(QNMeetingCenter::userDefaults(key).isValid());
    QNMeetingCenter::removeDefaults(key);  // nothing left: nothing happens
}

TEST_F(CenterDefaultsTest, FirstStartSeedsEveryVideoKeyAndTheFirstCamera) {
    cameras.cameras = {camera(QStringLiteral("cam-a")), camera(QStringLiteral("cam-b"))};
    center->checkDefaultsVideoAttributesSetting();
    const struct {
        const char* key;
        const char* value;
    } expected[] = {
        {"save.video.fps", "15"},         {"save.video.width", "640"},          {"save.video.height", "480"},
        {"max.video.width", "1280"},      {"max.video.height", "720"},          {"ExtraInitParam.videoMaxWidth", "1280"},
        {"ExtraInitParam.videoMaxHeight", "720"}, {"save.video.uniqueName", "cam-a"},
    };
    for (const auto& e : expected) EXPECT_EQ(stored(e.key), QString::fromLatin1(e.value)) << e.key;
    // Seeding 640x480 does not record it as the last non-zero size.
    EXPECT_FALSE(has("old.nozero.video.width"));
}

TEST_F(CenterDefaultsTest, AZeroSideTakesTheLastNonZeroSizeOrVga) {
    struct Case {
        const char* oldWidth;
        const char* oldHeight;
        const char* width;
        const char* height;
    };
    // One zero side discards the whole saved pair, here 640x0. With 1280x720 remembered, that size
    // returns; with nothing remembered, 640x480. A remembered 1280x0 is no better than none, so
    // the result is 640x480 and not a mix such as 1280x480.
    const Case cases[] = {{"1280", "720", "1280", "720"}, {nullptr, nullptr, "640", "480"}, {"1280", "0", "640", "480"}};
    for (const Case& c : cases) {
        forgetVideoSettings();
        put("save.video.width", "640");
        put("save.video.height", "0");
        if (c.oldWidth) put("old.nozero.video.width", c.oldWidth);
        if (c.oldHeight) put("old.nozero.video.height", c.oldHeight);
        center->checkDefaultsVideoAttributesSetting();
        EXPECT_EQ(stored("save.video.width"), QString::fromLatin1(c.width)) << (c.oldWidth ? c.oldWidth : "none");
        EXPECT_EQ(stored("save.video.height"), QString::fromLatin1(c.height)) << (c.oldWidth ? c.oldWidth : "none");
    }
}

TEST_F(CenterDefaultsTest, TheSavedCameraStaysWhilePresentOtherwiseTheFirstReplacesIt) {
    struct Case {
        const char* name;
        QVariantList cameras;
        const char* saved;  // null: none saved
        const char* after;  // null: still none
    };
    // Only the first list entry can replace a saved camera. With "gone" saved and cameras a and b,
    // the setting becomes "a"; with 5 and b it stays "gone", because 5 carries no id and b is not
    // tried. An empty list changes nothing, so the choice survives a time without cameras.
    const Case cases[] = {
        {"present", {camera(QStringLiteral("a")), camera(QStringLiteral("b"))}, "b", "b"},
        {"unplugged", {camera(QStringLiteral("a")), camera(QStringLiteral("b"))}, "gone", "a"},
        {"no camera", {}, "gone", "gone"},
        {"no camera, none saved", {}, nullptr, nullptr},
        {"present without a name", {camera(QStringLiteral("a")), camera(QStringLiteral("b"), QString())}, "b", "a"},
        {"entries that are not maps", {QVariant(5), camera(QStringLiteral("b"))}, "gone", "gone"},
        {"none saved, first has no id", {QVariant(5), camera(QStringLiteral("b"))}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        forgetVideoSettings();
        cameras.cameras = c.cameras;
        if (c.saved) put("save.video.uniqueName", c.saved);
        center->checkDefaultsVideoCurrentCameraSetting();
        if (c.after) EXPECT_EQ(stored("save.video.uniqueName"), QString::fromLatin1(c.after)) << c.name;
        else EXPECT_FALSE(has("save.video.uniqueName")) << c.name;
    }
}

TEST_F(CenterDefaultsTest, AJoinFitsTheSavedSizesToTheMeetingsMaximum) {
    struct Case {
        const char* maxWidth;
        const char* maxHeight;
        const char* width;
        const char* height;
        const char* oldWidth;
        const char* oldHeight;
        const char* fitWidth;  // after the join
        const char* fitHeight;
        const char* fitOldWidth;
        const char* fitOldHeight;
    };
    // A size is replaced as soon as one side exceeds the maximum: 1280x720 under 640x2000 fails on
    // width, 1280x960 under 1280x720 on height. The replacement need not be the maximum: 2560x1440
    // under 1920x1080 becomes 640x480. The saved and the remembered size are judged separately, so
    // in that row the remembered 1280x720 stays. Without a maximum, 640x480 still drops to
    // 320x240.
    const Case cases[] = {
        {"320", "240", "640", "480", "640", "480", "320", "240", "320", "240"},
        {"1920", "1080", "1280", "720", "1280", "720", "1280", "720", "1280", "720"},
        {"1920", "1080", "2560", "1440", "1280", "720", "640", "480", "1280", "720"},
        {"640", "2000", "1280", "720", "320", "240", "640", "480", "320", "240"},
        {"1280", "720", "1280", "960", "1920", "1080", "1280", "720", "1280", "720"},
        {nullptr, nullptr, "640", "480", "320", "240", "320", "240", "320", "240"},
    };
    for (const Case& c : cases) {
        forgetVideoSettings();
        if (c.maxWidth) put("ExtraInitParam.videoMaxWidth", c.maxWidth);
        if (c.maxHeight) put("ExtraInitParam.videoMaxHeight", c.maxHeight);
        put("save.video.width", c.width);
        put("save.video.height", c.height);
        put("old.nozero.video.width", c.oldWidth);
        put("old.nozero.video.height", c.oldHeight);
        center->checkExtraInitVideoAttributesSetting();
        // Two rows share the maximum width 1920, so the saved width is added to tell them apart.
        const std::string label = std::string(c.maxWidth ? c.maxWidth : "none") + " " + c.width;
        // A join that brings no maximum stores "0" and does not leave the key out.
        EXPECT_EQ(stored("max.video.width"), QString::fromLatin1(c.maxWidth ? c.maxWidth : "0")) << label;
        EXPECT_EQ(stored("max.video.height"), QString::fromLatin1(c.maxHeight ? c.maxHeight : "0")) << label;
        EXPECT_EQ(stored("save.video.width"), QString::fromLatin1(c.fitWidth)) << label;
        EXPECT_EQ(stored("save.video.height"), QString::fromLatin1(c.fitHeight)) << label;
        EXPECT_EQ(stored("old.nozero.video.width"), QString::fromLatin1(c.fitOldWidth)) << label;
        EXPECT_EQ(stored("old.nozero.video.height"), QString::fromLatin1(c.fitOldHeight)) << label;
    }
}
