#pragma once
// Scale arithmetic for fitting a size into a frame. Stateless; any thread.

class QNScaleUtility {
public:
    // min(frameWidth / width, frameHeight / height) as a float; a width or
    // height of exactly 0 counts as 1.
    static float NSScaleOfSize(double width, double height, double frameWidth, double frameHeight);
};
