#pragma once
// What a person does to reach the chat of a real meeting, through the X
// server (XPerson): the join as an attendee, the chat window opened by a
// press on the main window's chat item, and a click into the input, which
// then has the keyboard.

#include "MeetingFixture.h"
#include "TestSupport.h"
#include "XPerson.h"
#include "dispatch/QNMeetingDelegate.h"
#include "meeting/chat/QNChatWindowController.h"
#include "meeting/toolbar/QNLeftToolBarView.h"
#include "meeting/window/QNMeetingWindowView2.h"
#include "ui/QNBaseButton.h"
#include "ui/QNBaseView.h"
#include "ui/QNEventWindow.h"

#include <QTest>
#include <gtest/gtest.h>

namespace nk::chattest {

inline QPoint centreOf(const QWidget* widget) { return nk::test::person::middleOf(widget); }

// Joins as the attendee 林一; the chat window's controller that start-up made
// (its window hidden), or null.
inline QNChatWindowController* joinAsAttendee(nk::test::MeetingFixture& meeting) {
    const bool joined = meeting.join(QStringLiteral("林一"), nk::test::MeetingFixture::attendeePassword());
    EXPECT_TRUE(joined) << meeting.failure().toStdString();
    if (!joined) return nullptr;
    return qobject_cast<QNChatWindowController*>(QNMeetingDelegate::sharedInstance()->chatWindowController());
}

inline void openChatWindow(nk::test::MeetingFixture& meeting, QNChatWindowController* controller) {
    QWidget* item = meeting.meetingView()->leftToolBarView()->chatItem()->leftBaseButton();
    ASSERT_TRUE(nk::test::waitFor([&] { return item->isVisible(); }));
    nk::test::person::pressOn(item);
    // A machine busy with other tests may take its time to show the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window(), 20000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(controller->window(), 20000));
    nk::test::person::settle(200);
}

inline void clickInto(QWidget* input) {
    nk::test::person::pressOn(input);
    ASSERT_TRUE(nk::test::waitFor([&] { return input->hasFocus(); })) << "the input has the keyboard";
}

}  // namespace nk::chattest
