#pragma once
// The emotion folder: the 36 emoticon images (each also at double size, with
// "@2x" in its name) and the two tables the chat reader loads, "emotionPath"
// (name -> the path that travels in rich text) and "emotionImage"
// (name -> image file name in the folder), written as JSON objects.

#include <QString>

class EmotionAssets {
public:
    // Writes everything into `folder` (created when missing); false, with the
    // reason on stderr, when a file could not be written.
    static bool write(const QString& folder);

    static QString imageFileName(int index, bool doubleSize = false);
    static QString travelPath(int index);

private:
    static bool writeTable(const QString& path, bool images);
};
