#pragma once
// The application delegate's local store: created on first use in its folder
// under the XDG data folder, checked at quit. The client keeps no objects in
// it, so the store never has changes; its folder set-up and the quit check are
// what callers rely on. Main thread.

#include <QString>
#include <functional>
#include <optional>

class QNLocalDataStore {
public:
    enum class TerminateReply { Now, Cancel };

    // Shows a set-up or save failure; true when the user resolved it.
    using ErrorPresenter = std::function<bool(const QString& description, const QString& reason)>;
    // Asks whether to quit without saving; true for "Quit anyway".
    using QuitAnywayQuestion = std::function<bool()>;

    QNLocalDataStore();

    static QString storeFolderName() { return QStringLiteral("com.moravend.parlonosx"); }
    static QString storeFileName() { return QStringLiteral("OSXCoreDataStore.storedata"); }

    // The data folder: the XDG data folder, then "com.moravend.parlonosx".
    QString applicationDocumentsDirectory() const;
    // Sets the store up on first use; false (after presenting the failure)
    // when the folder is a file or cannot be created. The next call tries again.
    bool persistentStoreCoordinator();
    // Whether the context exists (it does once the store was set up).
    bool hasManagedObjectContext() const { return m_contextCreated; }
    bool managedObjectContext();

    // The Save entry: saves when the context has changes.
    void saveAction();
    // The quit check; without a context it answers Now and creates nothing.
    TerminateReply managedApplicationShouldTerminate();

    // The error text of a failed set-up.
    std::optional<QString> lastFailureReason() const { return m_lastFailureReason; }

    void setErrorPresenter(ErrorPresenter presenter) { m_presentError = std::move(presenter); }
    void setQuitAnywayQuestion(QuitAnywayQuestion question) { m_askQuitAnyway = std::move(question); }
    // Tests: a save that fails with this reason (empty: saves succeed).
    void setSaveFailureForTests(const QString& reason) { m_saveFailure = reason; }
    void setHasChangesForTests(bool changes) { m_hasChanges = changes; }

private:
    bool save();

    bool m_coordinatorReady = false;
    bool m_contextCreated = false;
    bool m_hasChanges = false;
    QString m_saveFailure;
    std::optional<QString> m_lastFailureReason;
    ErrorPresenter m_presentError;
    QuitAnywayQuestion m_askQuitAnyway;
};
