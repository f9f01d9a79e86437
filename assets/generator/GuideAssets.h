#pragma once
// The user guide that ships with the program, written in Chinese, the
// interface's language: assets/guide/guide.md (joining, the meeting window,
// chat, documents, the host's controls, leaving), the same sections as the
// README's "## Using netkorvel", as one HTML page, guide/index.html, which
// 帮助 opens in the browser.

#include <QString>

class GuideAssets {
public:
    // The guide's Markdown as the page the browser shows: the title
    // "netkorvel 帮助", the text marked as Simplified Chinese so that the
    // browser picks Chinese glyphs.
    static QString page(const QString& markdown);
    // Reads the guide at `guidePath` and writes `<folder>/index.html`; false
    // when either fails or the guide is empty.
    static bool write(const QString& guidePath, const QString& folder);
};
