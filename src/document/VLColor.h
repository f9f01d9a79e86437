#pragma once
// The colour object of the annotation records: red, green, blue and alpha,
// each 0.0 to 1.0, in the device RGB space. A value type; "no colour" is an
// empty std::optional<VLColor>. Qt Core only, so the records stay below the
// user interface.

struct VLColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    bool operator==(const VLColor& other) const {
        return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
    }
    bool operator!=(const VLColor& other) const { return !(*this == other); }
};
