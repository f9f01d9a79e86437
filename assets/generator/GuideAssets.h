#pragma once
// The user guide that ships with the program: the README's section for
// people who use it ("## Using netkorvel": joining, the meeting window,
// chat, documents, the host's controls, leaving) as one HTML page,
// guide/index.html, which 帮助 opens in the browser.

#include <QString>

class GuideAssets {
public:
    // That section of the README with its subsections; empty without it.
    static QString userSections(const QString& readme);
    // Reads `readmePath` and writes `<folder>/index.html`; false when either fails
    // or the README lacks the section.
    static bool write(const QString& readmePath, const QString& folder);
};
