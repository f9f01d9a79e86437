#pragma once
// One meeting's settings from the configuration file: its id and name and
// the caps that bound what its participants can make the service hold.

#include <QString>

namespace nk::relay {

struct MeetingSettings {
    QString id;
    QString name;
    // Participants present at once, telephone participants included.
    int maxParticipants = 2000;
    // Documents open at once.
    int maxDocuments = 32;
    // Annotations on one page of a document.
    int maxAnnotationsPerPage = 4096;
    // Live-on-demand media items.
    int maxMediaItems = 64;
    // The documents and annotations a newcomer is sent, as encoded JSON.
    qint64 maxSnapshotBytes = 64LL * 1024 * 1024;
};

}  // namespace nk::relay
