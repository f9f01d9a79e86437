#pragma once
// What the raised-hands notice asks of the application shell above: show a
// desktop notice in place of the one shown before, or, with no title, take
// the last one away. QNAppDelegate installs itself at start-up; the
// stand-in shows nothing. Main thread.

#include "platform/CallSlot.h"

#include <QString>
#include <optional>

class HandUpNoticeCalls : public nk::CallSlot<HandUpNoticeCalls> {
public:
    virtual ~HandUpNoticeCalls() = default;
    virtual void deliverNotification(const std::optional<QString>& title, const QString& subtitle) {
        Q_UNUSED(title);
        Q_UNUSED(subtitle);
    }
};
