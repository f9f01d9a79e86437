#pragma once
// The start-up of a program that drives the bridge and the event dispatch
// without a desktop (the event-chain benchmark, notification_trace): Qt on
// the offscreen platform unless one is named, and the user defaults that the
// center writes in a folder of the run's own, never in the user's. Made
// before the application object; the folder goes with it.

#include <QTemporaryDir>
#include <QtGlobal>

namespace nk::test {

class OffscreenRun {
public:
    OffscreenRun() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (m_settings.isValid()) qputenv("XDG_CONFIG_HOME", m_settings.path().toLocal8Bit());
    }

private:
    QTemporaryDir m_settings;
};

}  // namespace nk::test
