#pragma once
// A modal informational alert: the title as its message, the message
// shown as it stands (no format is applied to it), the cancel button
// (the default) and then the first other button; an empty title adds no
// button. Main thread.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QMessageBox;
class QObject;

class MyAlertView {
public:
    MyAlertView(const QString& title, const QString& message, QObject* delegate, const QString& cancelButtonTitle,
                const QStringList& otherButtonTitles);
    ~MyAlertView();

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    // Kept with the alert, never called.
    QObject* delegate() const { return m_delegate.data(); }
    QMessageBox* alert() const { return m_alert.get(); }

    // Runs the alert modally: 1000 for the first button, 1001 for the second.
    qint64 show();

private:
    QString m_title;
    QString m_message;
    QPointer<QObject> m_delegate;
    std::unique_ptr<QMessageBox> m_alert;
};
