/*
 * Counts nested raises and lowers and signals only the step from one to zero: after two raises,
 * the second lower emits returnedToDefault().
 */
#include "ModalDepth.h"

#include "Log.h"

#include <QCoreApplication>

namespace nk {

ModalDepth* ModalDepth::instance() {
    static ModalDepth* depth = [] {
        auto* d = new ModalDepth;
        if (auto* app = QCoreApplication::instance()) d->moveToThread(app->thread());
        return d;
    }();
    return depth;
}

void ModalDepth::raise() { ++m_depth; }

void ModalDepth::lower() {
    if (m_depth == 0) {
        nk::log::write(QStringLiteral("ModalDepth: lowered below zero, ignored"));
        return;
    }
    if (--m_depth == 0) emit returnedToDefault();
}

}  // namespace nk
