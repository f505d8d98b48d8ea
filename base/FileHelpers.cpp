/*
 * Splits and rebuilds paths as plain text and creates, measures and deletes folders through POSIX
 * calls. The text functions never touch the disk; they share the search for the last "/" and for
 * the extension's dot. The folder functions open the top folder without following a link, then
 * hand the descriptor to one walker, which closes it. Deleting and measuring differ in the
 * function they pass to that walker, and both recurse through descriptors instead of rebuilt
 * paths.
 */
#include "FileHelpers.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string::size_type lastSlash(const std::string& path) { return path.find_last_of('/'); }

std::string folderPart(const std::string& path) {
  const auto s = lastSlash(path);
  return s == std::string::npos ? std::string() : path.substr(0, s + 1);
}

// Index of the extension's dot within the path, npos when none.
std::string::size_type extDot(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = lastSlash(path);
  // A dot before the last "/" belongs to a folder's name: in "/a.b/c" the dot is at 2 and the
  // slash at 4, so there is no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
  return dot;
}

// Calls visit(folderFd, name, st) for every entry of the folder, links not
// followed, until visit returns false; closes dirFd. False when the folder
// cannot be read or visit stopped the walk.
template <class Visit>
bool walkAt(int dirFd, Visit visit) {
  // On success the stream owns dirFd and closedir closes it. On failure it still belongs to this
  // function, which closes it by hand.
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return false;
  }
  bool ok = true;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // An entry that cannot be examined, for instance because it has just vanished, is passed over
    // and does not fail the walk.
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!visit(::dirfd(dir), name, st)) {
      ok = false;
      break;
    }
  }
  ::closedir(dir);
  return ok;
}

int openSubfolderAt(int folderFd, const std::string& name) {
  // The name is resolved against the open folder, and a link in its place makes the open fail, so
  // the recursion stays inside the tree.
  return ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Sub-folders are emptied and removed; the first file that cannot be
// deleted ends the walk with false.
bool clearAt(int dirFd) {
  return walkAt(dirFd, [](int folder, const std::string& name, const struct stat& st) {
    // A link is not a folder here, because the walk does not follow links: the link itself is
    // removed and its target stays.
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(folder, name.c_str(), 0) == 0;
    const int sub = openSubfolderAt(folder, name);
    if (sub >= 0) clearAt(sub);
    ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    return true;
  });
}

int openFolderNoFollow(std::string folder) {
  // A trailing "/" would make the system follow a link in the last part.
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) return -1;
  return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::uint64_t sizeAt(int dirFd) {
  std::uint64_t total = 0;
  walkAt(dirFd, [&total](int folder, const std::string& name, const struct stat& st) {
    if (S_ISDIR(st.st_mode)) {
      const int sub = openSubfolderAt(folder, name);
      if (sub >= 0) total += sizeAt(sub);
    } else if (S_ISREG(st.st_mode)) {
      // Adds file lengths, not disk blocks. Links count nothing, and neither does a sub-folder
      // that cannot be opened.
      total += static_cast<std::uint64_t>(st.st_size);
    }
    return true;
  });
  return total;
}
}  // namespace

bool CreateFolder(const std::string& path, bool acceptExisting) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  // EEXIST is also reported when a file has that name, hence the folder check. errno is compared
  // first, before the stat inside FolderExists can change it.
  return errno == EEXIST && acceptExisting && FolderExists(path);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetFileNameFromPath(const std::string& path) {
  const auto s = lastSlash(path);
  return s == std::string::npos ? path : path.substr(s + 1);
}

std::string GetPathTitle(const std::string& path) {
  const std::string name = GetFileNameFromPath(path);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ReplaceFileTitle(const std::string& path, const std::string& title) {
  // The extension is kept: "/a/b.txt" with the title "c" gives "/a/c.txt".
  return folderPart(path) + title + GetFileExt(path);
}

std::string GetParentFolder(const std::string& path) {
  if (path.empty()) return std::string();
  // Dropping the last character first makes a trailing "/" harmless: "/a/b/" and "/a/b" both give
  // "/a".
  std::string folder = folderPart(path.substr(0, path.size() - 1));
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string GetFileExt(const std::string& path) {
  const auto dot = extDot(path);
  return dot == std::string::npos ? std::string() : path.substr(dot);
}

std::string ReplaceFileExt(const std::string& path, const std::string& ext) {
  const auto dot = extDot(path);
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ext;
}

std::string ReplacePathPrefix(const std::string& oldPrefix, const std::string& newPrefix, const std::string& text) {
  // An empty result means the text does not begin with the prefix. The comparison is by
  // characters, not path parts, so "/old" also matches "/older".
  if (text.compare(0, oldPrefix.size(), oldPrefix) != 0) return std::string();
  return newPrefix + text.substr(oldPrefix.size());
}

bool DeleteFileQuiet(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool DeleteFolderContents(const std::string& folder) {
  const int fd = openFolderNoFollow(folder);
  return fd >= 0 && clearAt(fd);
}

bool DeleteFolder(const std::string& folder) {
  const int fd = openFolderNoFollow(folder);
  if (fd < 0) return false;
  const bool cleared = clearAt(fd);
  // rmdir is tried even after an incomplete clearing, and takes away only an empty folder. True
  // needs both steps to succeed.
  return ::rmdir(folder.c_str()) == 0 && cleared;
}

std::uint64_t GetFolderSize(const std::string& folder) {
  const int fd = openFolderNoFollow(folder);
  // 0 stands for an empty folder as well as for one that is missing, unreadable or a link.
  return fd < 0 ? 0 : sizeAt(fd);
}
