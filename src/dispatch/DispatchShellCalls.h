#pragma once
// What the event dispatch asks of the layers above it: the application
// shell's updater (QNApplicationUpdater), its quit request (the application
// delegate) and the raised-hands list (QNHandUpViewController) install their
// objects here. Main thread only;
// the stand-ins do nothing.

#include "platform/CallSlot.h"

#include <QMap>
#include <QString>
#include <QtGlobal>
#include <memory>

class QNHandUpInfo;

class UpgradeNoticeCalls : public nk::CallSlot<UpgradeNoticeCalls> {
public:
    virtual ~UpgradeNoticeCalls() = default;
    // Starts the updater with the new client's download address; the
    // updater ends the application.
    virtual void OnUpgradeNotify(const QString& downloadUrl) { Q_UNUSED(downloadUrl); }
};

class QObject;

class ApplicationQuitCalls : public nk::CallSlot<ApplicationQuitCalls> {
public:
    virtual ~ApplicationQuitCalls() = default;
    // The application's quit request: it ends the process only when the
    // application's quit decision allows it (in a meeting it asks to leave
    // first). False: nobody decides (the stand-in), and the caller quits.
    virtual bool terminateApplication(QObject* sender) {
        Q_UNUSED(sender);
        return false;
    }
};

class HandUpListCalls : public nk::CallSlot<HandUpListCalls> {
public:
    virtual ~HandUpListCalls() = default;
    // The raised hands changed (user id in decimal -> hand-up record).
    virtual void updateHandUpInfoWithDictionary(const QMap<QString, std::shared_ptr<QNHandUpInfo>>& hands) {
        Q_UNUSED(hands);
    }
};
