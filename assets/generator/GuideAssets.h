#pragma once
// The user guide that ships with the program: the README's sections for
// users (everything before "## For contributors") as one HTML page,
// guide/index.html, which 帮助 opens in the browser.

#include <QString>

class GuideAssets {
public:
    // The README's text up to its first section for contributors.
    static QString userSections(const QString& readme);
    // Reads `readmePath` and writes `<folder>/index.html`; false when either fails.
    static bool write(const QString& readmePath, const QString& folder);
};
