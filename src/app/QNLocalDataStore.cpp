#include "QNLocalDataStore.h"

#include "platform/Log.h"
#include "platform/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kSetupDescription = QStringLiteral("Failed to initialize the application's saved data");

bool presentWithMessageBox(const QString& description, const QString& reason) {
    QMessageBox box(QMessageBox::Warning, description, reason, QMessageBox::Ok);
    box.exec();
    return false;
}

bool askQuitAnywayWithMessageBox() {
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("Could not save changes while quitting. Quit anyway?"));
    box.setInformativeText(
        QStringLiteral("Quitting now will lose any changes you have made since the last successful save"));
    QPushButton* quit = box.addButton(QStringLiteral("Quit anyway"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.exec();
    return box.clickedButton() == quit;
}

}  // namespace

QNLocalDataStore::QNLocalDataStore()
    : m_presentError(presentWithMessageBox), m_askQuitAnyway(askQuitAnywayWithMessageBox) {}

QString QNLocalDataStore::applicationDocumentsDirectory() const {
    return nk::xdg::genericDataHome() + QLatin1Char('/') + storeFolderName();
}

bool QNLocalDataStore::persistentStoreCoordinator() {
    if (m_coordinatorReady) return true;
    QString reason = QStringLiteral("There was an error creating or loading the application's saved data.");
    const QString folder = applicationDocumentsDirectory();
    const QFileInfo info(folder);
    bool failed = false;
    if (info.exists() && !info.isDir()) {
        reason = QStringLiteral("Expected a folder to store application data, found a file (%1).").arg(folder);
        failed = true;
    } else if (!info.exists() && !QDir().mkpath(folder)) {
        failed = true;
    }
    if (!failed) {
        // The store file itself is created by the first save with changes,
        // which the client never makes; an existing one must be readable.
        const QString storePath = folder + QLatin1Char('/') + storeFileName();
        if (QFileInfo::exists(storePath) && !QFileInfo(storePath).isReadable()) failed = true;
    }
    if (failed) {
        m_lastFailureReason = reason;
        nk::log::write(QStringLiteral("[app] local store: %1: %2").arg(kSetupDescription, reason));
        if (m_presentError) m_presentError(kSetupDescription, reason);
        return false;
    }
    m_lastFailureReason.reset();
    m_coordinatorReady = true;
    return true;
}

bool QNLocalDataStore::managedObjectContext() {
    if (m_contextCreated) return true;
    if (!persistentStoreCoordinator()) return false;
    m_contextCreated = true;
    return true;
}

bool QNLocalDataStore::save() {
    if (m_saveFailure.isEmpty()) {
        m_hasChanges = false;
        return true;
    }
    return false;
}

void QNLocalDataStore::saveAction() {
    if (!managedObjectContext() || !m_hasChanges) return;
    if (!save() && m_presentError) m_presentError(QStringLiteral("Could not save"), m_saveFailure);
}

QNLocalDataStore::TerminateReply QNLocalDataStore::managedApplicationShouldTerminate() {
    if (!m_contextCreated || !m_hasChanges) return TerminateReply::Now;
    if (save()) return TerminateReply::Now;
    if (m_presentError && m_presentError(QStringLiteral("Could not save"), m_saveFailure)) return TerminateReply::Cancel;
    return (m_askQuitAnyway && m_askQuitAnyway()) ? TerminateReply::Now : TerminateReply::Cancel;
}
