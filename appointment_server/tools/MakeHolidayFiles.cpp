// Writes the holiday files the appointment server ships: Holiday_<year>.txt
// for every year of a range, into a folder.
//   make_holiday_files <folder> <first year> <last year>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "JapaneseHolidays.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <folder> <first year> <last year>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  // atoi gives 0 for text that is not a number, which leaves it to the range check below to refuse
  // it.
  const int first = std::atoi(argv[2]);
  const int last = std::atoi(argv[3]);
  if (first < CJapaneseHolidays::kFirstYear || last > CJapaneseHolidays::kLastYear || first > last) {
    std::fprintf(stderr, "years %d to %d are outside %d to %d\n", first, last, CJapaneseHolidays::kFirstYear,
                 CJapaneseHolidays::kLastYear);
    return 2;
  }
  std::error_code ec;
  // The error is not looked at here: if the folder could not be made, writing the first file fails
  // and ends the program with 1.
  std::filesystem::create_directories(folder, ec);
  for (int year = first; year <= last; ++year) {
    const std::string path = folder + "/Holiday_" + std::to_string(year) + ".txt";
    const std::string tmp = path + ".tmp";
    {
      // Written under a temporary name in the same folder. The inner block closes the stream
      // before the rename, so buffered text is flushed first.
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << CJapaneseHolidays::FileText(year);
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", tmp.c_str());
        return 1;
      }
    }
    // Replaces an existing file of that year in one step, so a reader finds the old text or the
    // new one.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
