#pragma once
// User-defaults keys read by the records layer.

namespace nk::records {

// Folder of the emoticon images and tables; empty or absent means the folder
// installed with the program. Tests point it at a folder of their own.
inline constexpr char kEmotionFolderKey[] = "emotion.folder";

}  // namespace nk::records
