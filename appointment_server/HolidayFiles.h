// The holiday text files of the appointment server: the folder "HolidayFiles"
// in its data folder, where new files ("Holiday*.txt") wait to be loaded and
// loaded ones keep the name "REG_" + their name; and the time stamp
// "FileUpdate" of the server's registry key that says when files were
// delivered there.
#pragma once

#include <string>
#include <vector>

#include "OleDate.h"

namespace holidayfiles {

inline constexpr const char* kFolderName = "HolidayFiles";
inline constexpr const char* kLoadedPrefix = "REG_";
inline constexpr const char* kFileUpdateValue = "FileUpdate";
// The longest FileUpdate text read, its terminating zero counted.
inline constexpr std::size_t kFileUpdateBuffer = 40;
// The one form FileUpdate is written in.
inline constexpr const char* kFileUpdateFormat = "%Y/%m/%d %H:%M:%S";

// The whole file; false when it cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::string& bytes);
// The names of the new files of the folder ("Holiday*.txt", letters in any
// case, regular files only), sorted.
std::vector<std::string> NewFiles(const std::string& folder);
// The year a file's title stands for: the number of its last four
// characters when it ends with a digit, else -1 (every year).
int YearOfTitle(const std::string& title);

// FileUpdate as a date: 1899-12-30 00:00 when missing, longer than the
// buffer or not text; 1899-12-31 when empty; not valid when it reads as no
// date.
OleDateTime ReadFileUpdate(const std::string& registryKey);
// Writes the time as FileUpdate in the one form it is read in,
// "YYYY/MM/DD HH:MM:SS". False when it could not be stored.
bool WriteFileUpdate(const std::string& registryKey, const OleDateTime& when);

// Copies each shipped holiday file the folder does not hold yet, new or
// loaded, with the same bytes into the folder as a new file, and stamps
// FileUpdate with the time when one was copied. The number copied.
int Install(const std::string& shippedFolder, const std::string& folder, const std::string& registryKey);

}  // namespace holidayfiles
