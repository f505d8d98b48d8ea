// The text of the program link's 500-byte block, as the receiving program
// reads it whatever the sender left there. The input fills the block from
// its start (zero bytes after it, the rest cut off).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "Cp932.h"
#include "FuzzSupport.h"
#include "LinkShm.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::AllocationWatch watch(size);
  CLinkShm::Block block{};
  std::memcpy(block.data(), data, std::min<std::size_t>(size, block.size()));
  const std::string text = CLinkShm::BlockText(block.data());
  if (!cp932::isValidUtf8(text)) fuzz::Fail("the text of a block is not UTF-8");

  // The text sent on again: always ends inside the block, and after one
  // pass through the block the text no longer changes.
  const CLinkShm::Block again = CLinkShm::MakeBlock(text);
  if (again.back() != '\0') fuzz::Fail("a block made from a text has no zero byte at its end");
  const std::string once = CLinkShm::BlockText(again.data());
  if (CLinkShm::BlockText(CLinkShm::MakeBlock(once).data()) != once)
    fuzz::Fail("a text changes each time it goes through the block");
  return 0;
}
