#pragma once
// The participants list's pictures, each in 1x and "@2x": the client-type
// icons ("Participants-type-<kind>-ex"), the role icon
// ("Participants-icon@2x" only), and the state icons
// ("Participants-icon-handup-ex", "-video-closed-ex", "-video-open-ex",
// "-mic-closed-ex", "-phone-closed-ex", and the ten audio levels
// "-mic-open-ex-0" .. "-9" and "-phone-open-ex-0" .. "-9"). Drawn 20 x 20
// points (40 x 40 pixels for "@2x").

#include <QString>
#include <QStringList>

class ParticipantAssets {
public:
    // Every image name written by write().
    static QStringList names();
    static bool write(const QString& folder);
};
