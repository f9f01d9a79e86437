#pragma once
// The blinking highlight frame of a participants-list row. A participant
// session only keeps it alive together with the row; it calls nothing on it.

class HighlightFrame {
public:
    virtual ~HighlightFrame() = default;
};
