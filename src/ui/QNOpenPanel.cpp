/*
 * Builds a one-file open dialog whose options select Qt's own widgets, and maps a null Cancel
 * title to empty text.
 */
#include "QNOpenPanel.h"

QNOpenPanel::QNOpenPanel(QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

void QNOpenPanel::setCancelButtonTitle(const QString& title) {
    setLabelText(QFileDialog::Reject, title.isNull() ? QLatin1String("") : title);
}
