/*
 * Unpacks a zip archive in two passes: the first reads each name and refuses the whole archive
 * when one is a link or would leave the folder, the second writes the entries in archive order.
 * Names pass through entryName and safeParts into Entry records, and extractEntry walks those
 * parts from the open root descriptor, one folder at a time. File data goes to a temporary name
 * and is renamed when complete, so a failed entry does not replace an older file.
 */
#include "Unzip.h"

#include "Cp932.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace {
// The message of the calling thread's last failure; callers may read it after
// the call returns.
thread_local std::string t_lastError;

// The text is stored first and the pointer taken after, since the assignment may move the buffer.
// A later failure on the same thread overwrites it; errorText may be null.
int fail(int code, std::string message, const char** errorText) {
  t_lastError = std::move(message);
  if (errorText) *errorText = t_lastError.c_str();
  return code;
}

struct Archive {
  zip_t* za = nullptr;
  ~Archive() {
    if (za) zip_discard(za);
  }
};

struct EntryFile {
  zip_file_t* zf = nullptr;
  ~EntryFile() {
    if (zf) zip_fclose(zf);
  }
};

struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd(o.fd) { o.fd = -1; }
  Fd& operator=(Fd&& o) noexcept {
    if (this != &o) {
      if (fd >= 0) ::close(fd);
      fd = o.fd;
      o.fd = -1;
    }
    return *this;
  }
};

struct Entry {
  zip_uint64_t index = 0;
  std::string name;                // UTF-8, for messages
  std::vector<std::string> parts;  // path below the folder
  bool isFolder = false;
};

// Archives made on Japanese Windows store names in code page 932 without the
// UTF-8 flag; names that are valid UTF-8 (flagged or ASCII) stay as they are.
std::string entryName(zip_t* za, zip_uint64_t i) {
  const char* raw = zip_get_name(za, i, ZIP_FL_ENC_RAW);
  if (!raw) return std::string();
  const std::string bytes(raw);
  return cp932::isValidUtf8(bytes) ? bytes : cp932::toUtf8(bytes);
}

bool isSymlink(zip_t* za, zip_uint64_t i) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(za, i, 0, &opsys, &attributes) != 0) return false;
  // For Unix entries the file mode is in the upper 16 bits: 0xA1FF0000 shifted gives 0xA1FF, and
  // masked 0xA000, which is S_IFLNK.
  return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Splits an entry name into the parts of a path inside the folder; false for
// a name that would reach outside it.
bool safeParts(const std::string& name, Entry& e) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive
  e.isFolder = name.back() == '/' || name.back() == '\\';
  std::string part;
  auto flush = [&]() -> bool {
    // A ".." part is refused even where the path would stay inside, as in a/../b; "." and empty
    // parts are dropped, so a//./b gives a and b.
    if (part == "..") return false;
    if (!part.empty() && part != ".") e.parts.push_back(part);
    part.clear();
    return true;
  };
  for (const char c : name) {
    if (c == '/' || c == '\\') {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  if (!flush()) return false;
  // A name such as "." leaves no part to use as a file name; refusing it keeps parts.size() - 1
  // and parts.back() valid in extractEntry.
  if (e.parts.empty() && !e.isFolder) return false;
  return true;
}

// Opens (making when missing) one folder below dir without following a
// symbolic link.
Fd openSubfolder(int dir, const std::string& name) {
  // EEXIST may mean a folder, a file or a link; the open below accepts only a real folder.
  if (::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST) return Fd();
  return Fd(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

int extractEntry(zip_t* za, int root, const Entry& e, const char** errorText) {
  Fd owned;
  int dir = root;
  // a/b/c.txt has three parts and two folders, a/b/ has two parts and two folders.
  const std::size_t folders = e.isFolder ? e.parts.size() : e.parts.size() - 1;
  for (std::size_t k = 0; k < folders; ++k) {
    Fd next = openSubfolder(dir, e.parts[k]);
    if (next.fd < 0)
      return fail(UNZIP_ERR_WRITE, "フォルダを作成できません: " + e.name + " (" + std::strerror(errno) + ")",
                  errorText);
    // The new folder is already open, so the move may close its parent. root is never owned here
    // and stays open for the next entry.
    owned = std::move(next);
    dir = owned.fd;
  }
  if (e.isFolder) return 0;

  const std::string& leaf = e.parts.back();
  // The temporary file lies beside the target, so the rename stays within one folder; a.txt in
  // process 42 becomes .a.txt.unzip-42.
  const std::string temp = "." + leaf + ".unzip-" + std::to_string(::getpid());
  Fd out(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (out.fd < 0)
    return fail(UNZIP_ERR_WRITE, "ファイルを作成できません: " + e.name + " (" + std::strerror(errno) + ")",
                errorText);
  auto discard = [&] { ::unlinkat(dir, temp.c_str(), 0); };

  EntryFile in;
  in.zf = zip_fopen_index(za, e.index, 0);
  if (!in.zf) {
    discard();
    return fail(UNZIP_ERR_READ, "項目を読み取れません: " + e.name + " (" + zip_strerror(za) + ")", errorText);
  }
  std::vector<char> buf(64 * 1024);
  for (;;) {
    const zip_int64_t n = zip_fread(in.zf, buf.data(), buf.size());
    // libzip compares the checksum at the end of the data, so damage may show only after bytes
    // were written to the temporary file.
    if (n < 0) {
      const std::string why = zip_file_strerror(in.zf);
      discard();
      return fail(UNZIP_ERR_READ, "項目を読み取れません: " + e.name + " (" + why + ")", errorText);
    }
    if (n == 0) break;
    const char* p = buf.data();
    std::size_t left = static_cast<std::size_t>(n);
    while (left > 0) {
      const ssize_t w = ::write(out.fd, p, left);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // Saved first, because unlinkat can change errno.
        const std::string why = std::strerror(errno);
        discard();
        return fail(UNZIP_ERR_WRITE, "ファイルに書き込めません: " + e.name + " (" + why + ")", errorText);
      }
      p += w;
      left -= static_cast<std::size_t>(w);
    }
  }
  // The file keeps the entry's time, so that a list unpacked again compares
  // equal to the one unpacked before.
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za, e.index, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME) && st.mtime > 0) {
    // Set after the last write, which would move the time again; the access time is left alone.
    const timespec times[2] = {{0, UTIME_OMIT}, {st.mtime, 0}};
    ::futimens(out.fd, times);
  }
  // Closed by hand because close can report a late write error; -1 then keeps the destructor from
  // closing the number again.
  if (::close(out.fd) != 0) {
    out.fd = -1;
    discard();
    return fail(UNZIP_ERR_WRITE, "ファイルに書き込めません: " + e.name, errorText);
  }
  out.fd = -1;
  // Renaming replaces an older file, or a symbolic link of that name, itself.
  if (::renameat(dir, temp.c_str(), dir, leaf.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    discard();
    return fail(UNZIP_ERR_WRITE, "ファイルを作成できません: " + e.name + " (" + why + ")", errorText);
  }
  return 0;
}

int unzipImpl(const char* archivePath, const char* destinationFolder, const char** errorText) {
  if (!archivePath || !*archivePath || !destinationFolder || !*destinationFolder)
    return fail(UNZIP_ERR_ARGUMENT, "書庫または展開先が指定されていません。", errorText);

  int zerr = 0;
  Archive archive;
  archive.za = zip_open(archivePath, ZIP_RDONLY, &zerr);
  if (!archive.za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, zerr);
    const std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail(UNZIP_ERR_OPEN, std::string("書庫を開けません: ") + archivePath + " (" + why + ")", errorText);
  }

  // Every name is checked before anything is written.
  const zip_int64_t count = zip_get_num_entries(archive.za, 0);
  std::vector<Entry> entries;
  for (zip_int64_t i = 0; i < count; ++i) {
    Entry e;
    e.index = static_cast<zip_uint64_t>(i);
    // Converted before it is split: the second byte of a code page 932 character can be 0x5C, the
    // backslash, which would cut the character in two.
    e.name = entryName(archive.za, e.index);
    if (isSymlink(archive.za, e.index) || !safeParts(e.name, e))
      return fail(UNZIP_ERR_UNSAFE, "展開先の外を指す項目があるため展開しません: " + e.name, errorText);
    entries.push_back(std::move(e));
  }

  std::error_code ec;
  std::filesystem::create_directories(destinationFolder, ec);
  Fd root(::open(destinationFolder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (root.fd < 0)
    return fail(UNZIP_ERR_WRITE, std::string("展開先フォルダを開けません: ") + destinationFolder, errorText);

  for (const Entry& e : entries) {
    const int rc = extractEntry(archive.za, root.fd, e, errorText);
    if (rc != 0) return rc;
  }
  return 0;
}
}  // namespace

extern "C" __attribute__((visibility("default"))) int Unzip(const char* archivePath,
                                                            const char* destinationFolder,
                                                            const char** errorText) {
  // No exception may pass into a C caller; unwinding still closes the archive and the descriptors.
  try {
    return unzipImpl(archivePath, destinationFolder, errorText);
  } catch (...) {
    return fail(UNZIP_ERR_INTERNAL, "展開中に例外が発生しました。", errorText);
  }
}
