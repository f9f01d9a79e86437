#pragma once
// The test media the sharing tests play: the project's own pattern and tone
// (engine/media/TestMedia.h) at 320 x 240, `seconds` long, written to `path`.
// A failure names the writer's error. For tests that link the engine's media.

#include "engine/media/TestMedia.h"

#include <QString>
#include <gtest/gtest.h>

namespace nk::test {

inline ::testing::AssertionResult writeTestMedia(const QString& path, double seconds) {
    nk::engine::media::TestMedia media;
    media.width = 320;
    media.height = 240;
    media.seconds = seconds;
    QString error;
    if (media.write(path, &error)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the test media " << path.toStdString() << ": " << error.toStdString();
}

}  // namespace nk::test
