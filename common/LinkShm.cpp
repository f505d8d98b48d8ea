/*
 * Carries one text through shared memory: MakeBlock encodes it, Write stores it, Read copies it
 * out and BlockText decodes it.
 */
#include "LinkShm.h"

#include "Cp932.h"

#include <algorithm>
#include <cstring>

CLinkShm::~CLinkShm() { m_shm.Close(); }

bool CLinkShm::Create() { return m_shm.Create(kLinkName, kLinkSize); }

bool CLinkShm::Read(char* destination) {
  unsigned char* view = m_shm.Lock();
  if (!view) return false;
  std::memcpy(destination, view, kLinkSize);
  m_shm.Unlock(view);
  return true;
}

bool CLinkShm::Write(const char* source) { return m_shm.Write(source); }

CLinkShm::Block CLinkShm::MakeBlock(std::string_view utf8Text) {
  Block block{};
  const std::string bytes = cp932::fromUtf8(cp932::cutToBytes(utf8Text, kLinkSize - 1));
  // At most 499 bytes are copied into the cleared block, so its last byte stays zero and BlockText
  // finds an end.
  std::memcpy(block.data(), bytes.data(), std::min<std::size_t>(bytes.size(), kLinkSize - 1));
  return block;
}

std::string CLinkShm::BlockText(const char* block) {
  const char* end = std::find(block, block + kLinkSize, '\0');
  return cp932::toUtf8(std::string_view(block, static_cast<std::size_t>(end - block)));
}
