#pragma once
// The image operations of the dialog control factory: whole images of the
// program's image folder as one-cell sources, retina when the name holds
// "@2x". No cache: each call reads the file. Main thread.

#include "ui/QNImageSource.h"

class MyCommonView {
public:
    // Null without a name; an empty type is "png".
    static QNImageSourcePtr sourceWithName(const QString& name, const QString& fileType);
    static QNImageSourcePtr sourceWithName(const QString& name);
    // Cell 0 of that source: the whole image at its retina scale.
    static QNImageDataPtr imageWithName(const QString& name, const QString& fileType);
    static QNImageDataPtr imageWithName(const QString& name);
};
