#pragma once
// The state center's answer to the document manager's calls: the pending
// names of deleteDocumentNameMap and resetDefaults. Installed at start-up.
// Main thread.

#include "document/DocumentCenterCalls.h"

class CenterDocumentCalls final : public DocumentCenterCalls {
public:
    QStringList deleteDocumentNames() override;
    void removeDeleteDocumentName(const QString& name) override;
    void resetDefaults(const QString& key, const QString& value) override;
};
