// The audio settings pane: one default device per pop-up, and the level
// bars following the engine's level notices.

#include "DialogTest.h"
#include "dispatch/QNNotificationNames.h"
#include "meeting/dialogs/QNMeetingMicphoneView.h"
#include "ui/QNPopUpButton.h"

#include <QAbstractButton>
#include <QProgressBar>
#include "center/QNMeetingCenter.h"

#include <gtest/gtest.h>

using AudioDialogTest = DialogTest;

TEST_F(AudioDialogTest, EachPopUpHoldsTheDefaultDeviceAndTheBarsFollowTheLevels) {
    QNMeetingMicphoneView pane(QRectF(0, 0, 460, 450));
    for (QNPopUpButton* popup : {pane.popupSpeak(), pane.popupMicphone()}) {
        ASSERT_EQ(popup->count(), 1);
        EXPECT_EQ(popup->itemText(0), QStringLiteral("默认设备"));
    }
    EXPECT_EQ(pane.levelMicphoneView()->maximum(), 20);
    const struct {
        qint64 level;
        int bar;
    } rows[] = {{0, 0}, {50, 10}, {100, 20}, {250, 20}, {-5, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        // My speaker's level is the stored one, read on each level report.
        QNMeetingCenter::sharedInstance()->setMySpeakerWaveValue(row.level);
        const QVariantMap payload{{QStringLiteral("value"), QString::number(row.level)}};
        nk::NotificationCenter::defaultCenter().post(QString::fromLatin1(QNNotificationName::microphoneAudioWaveValue),
                                                     payload);
        EXPECT_EQ(pane.levelMicphoneView()->value(), row.bar);
        EXPECT_EQ(pane.levelSpeakView()->value(), row.bar);
    }
    // The check box only logs its state.
    nk::test::LogCapture log;
    pane.checkMicphoneAutoLevel()->click();
    pane.checkMicphoneAutoLevel()->click();
    EXPECT_TRUE(log.contains(QStringLiteral("checkTag: 255, state: 1")));
    EXPECT_TRUE(log.contains(QStringLiteral("checkTag: 255, state: 0")));
}
