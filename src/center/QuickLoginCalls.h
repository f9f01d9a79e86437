#pragma once
// What the post-join check asks of the quick-login utility
// (QNMeetingUtility): one more quick login against the server of the last
// join, and the user's words for a refusal. The utility installs itself at
// start-up; the stand-in sends nothing and answers false and "". Main
// thread only; every callback arrives on the main thread.

#include "platform/CallSlot.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>

class QuickLoginCalls : public nk::CallSlot<QuickLoginCalls> {
public:
    // The answer's "errorCode" is 0 or absent.
    using Success = std::function<void(const QVariant& answer)>;
    // The answer's "errorCode" is another value.
    using Refusal = std::function<void(const QVariant& answer, qint64 errorCode)>;
    // No acceptable answer arrived.
    using Failure = std::function<void(const QString& error)>;

    virtual ~QuickLoginCalls() = default;
    // True when the request was sent; any callback may be empty.
    virtual bool recontentLoginOperation(qint32 clientType, const QString& userName, const QString& password,
                                         Success success, Refusal refusal, Failure failure) {
        Q_UNUSED(clientType);
        Q_UNUSED(userName);
        Q_UNUSED(password);
        Q_UNUSED(success);
        Q_UNUSED(refusal);
        Q_UNUSED(failure);
        return false;
    }
    // The text that explains `answer` to the user.
    virtual QString errorMessage(const QVariant& answer) {
        Q_UNUSED(answer);
        return QString();
    }
};
