// File, folder and path helpers of the foundation. Paths use "/".
#pragma once

#include <cstdint>
#include <string>

// Makes one folder; true when made, or with acceptExisting when a folder of
// that name is already there.
bool CreateFolder(const std::string& path, bool acceptExisting);
// True for an existing entry that is not a folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The file name with its extension.
std::string GetFileNameFromPath(const std::string& path);
// The file name without its extension.
std::string GetPathTitle(const std::string& path);
// The path with another file name, folder and extension kept.
std::string ReplaceFileTitle(const std::string& path, const std::string& title);
// For a folder path ending with "/": its parent without a trailing "/"
// ("/a/b/" gives "/a"); "" when there is no folder part.
std::string GetParentFolder(const std::string& path);
// The extension with its dot; "" when there is none.
std::string GetFileExt(const std::string& path);
// The path with another extension (given with its dot).
std::string ReplaceFileExt(const std::string& path, const std::string& ext);
// newPrefix + the rest when text starts with oldPrefix (exact), else "".
std::string ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix, const std::string& text);

// Deletes a file; false when that fails.
bool DeleteFileQuiet(const std::string& path);
// Deletes everything in the folder. A symbolic link is removed as a link and
// never followed, so nothing outside the folder is touched. False for an
// empty path, a path that is itself a link, or at the first file that cannot
// be deleted.
bool DeleteFolderContents(const std::string& folder);
// The same, then the folder itself; true only when all of it went.
bool DeleteFolder(const std::string& folder);
// The bytes of all files in the folder and its sub-folders (links not followed).
std::uint64_t GetFolderSize(const std::string& folder);
