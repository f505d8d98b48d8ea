// Postal-code lists in Japan Post's layout and zip archives of them, for the
// postal data update tests.
#pragma once

#include <zip.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"

namespace clienttest {

// One line of the list (15 fields) for a postal code and its town in
// 東京都千代田区.
inline std::string PostalListLine(const std::string& number, const std::string& town) {
  return "13101,\"" + number.substr(0, 3) + "  \",\"" + number + "\",\"ﾄｳｷｮｳﾄ\",\"ﾁﾖﾀﾞｸ\",\"ｲｶﾆ\",\"東京都\",\"千代田区\",\"" +
         town + "\",0,0,0,0,0,0\r\n";
}

// The bytes of a zip archive with one entry, made at path; mtime 0 leaves
// the entry libzip's time.
inline std::string ZipArchiveBytes(const std::string& path, const std::string& entry, const std::string& data,
                                   time_t mtime = 0) {
  std::filesystem::remove(path);
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return std::string();
  zip_source_t* src = zip_source_buffer(za, data.data(), data.size(), 0);
  const zip_int64_t idx = zip_file_add(za, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
  if (idx >= 0 && mtime != 0) zip_file_set_mtime(za, static_cast<zip_uint64_t>(idx), mtime, 0);
  if (idx < 0 || zip_close(za) != 0) {
    zip_discard(za);
    return std::string();
  }
  return testsupport::readFile(path);
}

}  // namespace clienttest
