#pragma once
// Text attributes for drawing and measuring titles. Only the form the string
// measuring needs lives here; the text controls add their forms on top.
// Stateless; main thread (it reads the application font).

#include "util/QNTextAttributes.h"

#include <QtGlobal>

class NSContorlUtility {
public:
    static constexpr qint64 kDefaultFontSize = 12;

    // The system font of `fontSize` points (12 when 0 or less), black,
    // centred.
    static QNTextAttributes attributeStringInfo(qint64 fontSize);
};
