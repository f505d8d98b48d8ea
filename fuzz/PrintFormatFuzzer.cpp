// The chart server's print-format file reader on a file of any bytes. Byte 0
// picks the kind of printed matter (5 to 13), the rest is the file. What it
// reads travels to the clients as item-map images, which must read back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ByteImage.h"
#include "DataItemMapMap.h"
#include "FuzzSupport.h"
#include "PrintFmtFile.h"

namespace {

template <class T>
void CheckImage(T& record) {
  const std::string image = Serialize(record);
  T back;
  try {
    Deserialize(image, back);
  } catch (const ArchiveError& e) {
    fuzz::Fail(std::string("the image of a print format does not load: ") + e.what());
  }
  if (Serialize(back) != image) fuzz::Fail("the image of a print format changes when it is read back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Every section becomes a print item of eighteen values (some kilobytes),
  // however few bytes its header takes.
  fuzz::AllocationWatch watch(size, 2048, 256u << 10);
  const int kind = 5 + data[0] % 9;
  CPrintFmtFile file(fuzz::WorkFolder());
  fuzz::WriteFileOrDie(file.GetFilePath(kind), std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  DataItemMap sheet;
  if (!file.LoadSheetFormat(kind, sheet)) fuzz::Fail("the sheet of an existing file was not read");
  if (sheet.items.size() != 8) fuzz::Fail("a sheet without its eight values");
  CheckImage(sheet);

  DataItemMapMap items;
  const bool any = file.LoadPrintFormatList(kind, items);
  std::vector<std::string> names;
  file.GetItemSectionNames(names);
  if (any != !names.empty() || items.nameList != names || items.maps.size() != names.size())
    fuzz::Fail("the print items are not the file's item sections");
  CheckImage(items);
  return 0;
}
