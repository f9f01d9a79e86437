#pragma once
// The file-open dialog with a settable Cancel title: Qt's own dialog (not the
// desktop's native one, whose buttons Qt cannot retitle). Main thread.

#include <QFileDialog>

class QNOpenPanel : public QFileDialog {
    Q_OBJECT

public:
    explicit QNOpenPanel(QWidget* parent = nullptr);
    // A null title gives the empty text.
    void setCancelButtonTitle(const QString& title);
    QString cancelButtonTitle() const { return labelText(QFileDialog::Reject); }
};
