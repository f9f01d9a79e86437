#pragma once
// What the document manager asks of the meeting state center beyond
// MeetingCenterQueries: the names of my uploads that I removed before the
// server had finished with them (deleteDocumentNameMap), and resetDefaults.
// The state center installs its implementation; until then there are no
// pending names and resetDefaults writes the user defaults itself.
// Main thread.

#include "platform/CallSlot.h"

#include <QString>
#include <QStringList>

class DocumentCenterCalls : public nk::CallSlot<DocumentCenterCalls> {
public:
    virtual ~DocumentCenterCalls() = default;
    // The keys of deleteDocumentNameMap, in the map's order.
    virtual QStringList deleteDocumentNames() { return {}; }
    virtual void removeDeleteDocumentName(const QString& name) { (void)name; }
    // Stores the value under the key and writes the defaults; nothing for an
    // empty key.
    virtual void resetDefaults(const QString& key, const QString& value);
};
