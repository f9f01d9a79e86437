#pragma once
// What one quick login reported to its three callbacks, for the quick-login
// tests.

#include "center/QNMeetingUtility.h"

#include <QString>
#include <QVariantMap>

namespace nk::test {

struct QuickLoginOutcome {
    int calls = 0;
    QString kind;  // "success", "error" or "failure"
    QVariantMap answer;
    qint64 code = 0;
};

// Starts a quick login whose callbacks fill `o`; false when it was not sent.
inline bool startQuickLogin(QuickLoginOutcome& o, int clientType, const QString& name, const QString& password) {
    return QNMeetingUtility::sharedUtility().recontentLoginOperation(
        clientType, name, password,
        [&o](auto, const QVariantMap& answer) {
            ++o.calls;
            o.kind = "success";
            o.answer = answer;
        },
        [&o](auto, const QVariantMap& answer, qint64 code) {
            ++o.calls;
            o.kind = "error";
            o.answer = answer;
            o.code = code;
        },
        [&o](auto, const QString&) {
            ++o.calls;
            o.kind = "failure";
        });
}

}  // namespace nk::test
