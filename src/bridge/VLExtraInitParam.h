#pragma once
// The extra connection settings of a meeting (telephone support, server
// recording, video and file-share limits), filled from the quick-login answer
// before each connection. A plain value; everything zero or false at first.

#include <QString>
#include <QtGlobal>

class VLExtraInitParam {
public:
    bool enablePhoneSupport = false;
    bool autoRecordOnServer = false;
    qint32 videoMaxWidth = 0;
    qint32 videoMaxHeight = 0;
    qint32 videoMaxFps = 0;
    bool videoAutoFps = false;
    qint32 fileshareMaxFileQuantity = 0;
    qint32 fileshareMaxSizePerFile = 0;

    QString description() const;
};
