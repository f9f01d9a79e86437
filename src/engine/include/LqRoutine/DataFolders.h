#pragma once
// The folder of document data (page content, animation configuration,
// thumbnails and full text of the meeting's documents), shared by the engine,
// which writes it, and the client, which reads and clears it:
//
//   <XDG cache home>/netkorvel/documents
//
// <XDG cache home> is $XDG_CACHE_HOME when it holds an absolute path, else
// ~/.cache (the client's nk::xdg::cacheHome() already ends in "netkorvel").
// The folder holds nothing else, so clearing it never touches user files.

inline constexpr char kLqCacheFolderName[] = "netkorvel";
inline constexpr char kLqDocumentDataFolderName[] = "documents";
