#pragma once
// One data centre (network access point) that the engine offers.

#include <QString>

class VLIDCInfo {
public:
    // The id (code) handed back to setCurrentIDC.
    QString idcID;
    QString idcName;

    QString description() const;
};
