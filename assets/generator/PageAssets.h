#pragma once
// The document folder: the blank page the page views show when a page has no
// data of its own, "emptyPageData" (a white 1024x768 PNG), and its animation
// configuration "emptyAniCfg" (no steps).

#include <QString>

class PageAssets {
public:
    // Writes both files into `folder` (created when missing); false, with the
    // reason on stderr, when one could not be written.
    static bool write(const QString& folder);
};
