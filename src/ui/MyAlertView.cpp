#include "MyAlertView.h"

#include <QAbstractButton>
#include <QMessageBox>

MyAlertView::MyAlertView(const QString& title, const QString& message, QObject* delegate,
                         const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : m_title(title), m_message(message), m_delegate(delegate), m_alert(std::make_unique<QMessageBox>()) {
    m_alert->setIcon(QMessageBox::Information);
    m_alert->setTextFormat(Qt::PlainText);
    m_alert->setText(title);
    m_alert->setInformativeText(message);
    if (!cancelButtonTitle.isEmpty())
        m_alert->setDefaultButton(m_alert->addButton(cancelButtonTitle, QMessageBox::AcceptRole));
    if (!otherButtonTitles.isEmpty() && !otherButtonTitles.first().isEmpty())
        m_alert->addButton(otherButtonTitles.first(), QMessageBox::RejectRole);
}

MyAlertView::~MyAlertView() = default;

qint64 MyAlertView::show() {
    m_alert->exec();
    const qint64 index = m_alert->buttons().indexOf(m_alert->clickedButton());
    return 1000 + std::max<qint64>(index, 0);
}
