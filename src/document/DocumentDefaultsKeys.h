#pragma once
// User-defaults keys written by the document layer.

namespace nk::document {

// The document view's zoom mode; "10" fits the whole page.
inline constexpr char kPageScaleKey[] = "save.doc.pageScale.value";
inline constexpr char kPageScaleFitPage[] = "10";

}  // namespace nk::document
