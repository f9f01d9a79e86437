#pragma once
// The participants-list row that shows one participant, as a participant
// session holds it. The participants list implements it on its row class and
// hands the row to the session; the session only asks it to redraw its
// audio-level display.

class ParticipantRowCell {
public:
    virtual ~ParticipantRowCell() = default;
    // Redraws the row's camera, microphone and telephone buttons from the
    // participant's audio level and device state.
    virtual void reloadCellContentViewWaveState() = 0;
};
