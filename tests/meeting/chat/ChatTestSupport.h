#pragma once
// The chat tests' fixture: a fresh state center with my user id, fixed
// label and body measures (so that row layouts can be checked to the point),
// and records made to order.

#include "FirstState.h"
#include "TestSupport.h"
#include "center/QNMeetingCenter.h"
#include "meeting/chat/QNChatStyle.h"
#include "records/QNUserSession.h"
#include "records/VLChatMessageInfo.h"
#include "records/VLUserInfo.h"

#include <QCoreApplication>
#include <QHash>
#include <gtest/gtest.h>

namespace nk::chattest {

constexpr qint64 kMe = 7;

// The label measure: the width given for a text, else 10 a character, 14 high.
inline QHash<QString, double>& labelWidths() {
    static QHash<QString, double> widths;
    return widths;
}

// The body measure: the size given for a message id, else 100 × 18.
inline QHash<QString, QSizeF>& bodySizes() {
    static QHash<QString, QSizeF> sizes;
    return sizes;
}

inline std::shared_ptr<VLChatMessageInfo> message(quint64 id, const QDateTime& date, qint64 type = 2,
                                                  qint64 sender = 42, const QString& senderName = "A",
                                                  qint64 receiver = 0, const QStringList& pieces = {"hi"}) {
    auto info = std::make_shared<VLChatMessageInfo>();
    info->setIdValue(id);
    info->setStrID(QString::number(id));
    info->setSendDate(date);
    info->setMessageType(type);
    info->setSenderUserID(sender);
    info->setSenderUserName(senderName);
    info->setReceiveUserID(receiver);
    info->setReceiveUserName(receiver == 0 ? QStringLiteral("所有人") : QStringLiteral("B"));
    info->setChatContent(pieces);
    info->setContentStyle({"normal", "#333333", "10pt", "normal"});
    return info;
}

// Runs what the main thread has queued (posts and reloads).
inline void drain() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class ChatTest : public nk::test::FirstStateTest {
protected:
    void SetUp() override {
        center = QNMeetingCenter::sharedInstance();
        center->setMyUserID(kMe);
        labelWidths().clear();
        bodySizes().clear();
        QNChatStyle::setLabelMeasureForTests([](const QFont&, const QString& text) {
            return QSizeF(labelWidths().value(text, 10.0 * text.size()), 14);
        });
        QNChatStyle::setBodyMeasureForTests([](const VLChatMessageInfo& m, double) {
            if (m.chatContent().isEmpty()) return QSizeF(0, 0);
            return bodySizes().value(m.strID(), QSizeF(100, 18));
        });
    }
    void TearDown() override {
        QNChatStyle::setLabelMeasureForTests(nullptr);
        QNChatStyle::setBodyMeasureForTests(nullptr);
    }
    void addParticipant(qint64 id, const QString& name) {
        auto user = std::make_shared<VLUserInfo>();
        user->setUserID(id);
        user->setUserName(name);
        center->insertUserSessionByID(id)->updateSessionUserInfo(user);
    }

    QNMeetingCenter* center = nullptr;
};

}  // namespace nk::chattest
