#include "CenterDocumentCalls.h"

#include "center/QNMeetingCenter.h"

QStringList CenterDocumentCalls::deleteDocumentNames() {
    return QNMeetingCenter::sharedInstance()->deleteDocumentNameMap().keys();
}

void CenterDocumentCalls::removeDeleteDocumentName(const QString& name) {
    QNMeetingCenter::sharedInstance()->deleteDocumentNameMap().remove(name);
}

void CenterDocumentCalls::resetDefaults(const QString& key, const QString& value) {
    QNMeetingCenter::resetDefaults(key, QVariant(value));
}
