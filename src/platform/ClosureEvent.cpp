#include "ClosureEvent.h"

namespace nk {

QEvent::Type ClosureEvent::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

}  // namespace nk
