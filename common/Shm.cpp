/*
 * Passes fixed-size data between programs through a named shared block, using SharedSegment for
 * the memory and its mutex. Create or Open comes first; Write and Clear then go through Lock and
 * Unlock, and work on exactly m_nSize bytes. After Open on a fresh object that size is still 0, so
 * SetSize must come before Write has anything to copy.
 */
#include "Shm.h"

#include <cstring>

namespace {
std::string segmentName(const std::string& name) { return name + "_shm"; }
}  // namespace

bool CShm::Create(const std::string& name, int size) {
  m_nSize = size;
  if (name.size() > kMaxNameBytes || size < 0) return false;
  return m_segment.Create(segmentName(name), static_cast<std::size_t>(size));
}

bool CShm::Open(const std::string& name) {
  if (name.size() > kMaxNameBytes) return false;
  return m_segment.Open(segmentName(name));
}

unsigned char* CShm::Lock() {
  // Keeps m_nSize within the real payload, so the copies in Write and Clear cannot run past the
  // block; a size set too large gives null here.
  if (!m_segment.IsOpen() || m_nSize < 0 || static_cast<std::size_t>(m_nSize) > m_segment.PayloadSize())
    return nullptr;
  switch (m_segment.Lock()) {
    case SharedSegment::LockStatus::Locked:
      return m_segment.Payload();
    case SharedSegment::LockStatus::OwnerDied:
      // The other program ended in the middle of a copy: the block may hold
      // half a text, so nobody reads or writes it this time.
      m_segment.Unlock();
      return nullptr;
    default:
      return nullptr;
  }
}

void CShm::Unlock(unsigned char* view) {
  if (view) m_segment.Unlock();
}

bool CShm::Write(const void* source) {
  unsigned char* view = Lock();
  if (!view) return false;
  std::memcpy(view, source, static_cast<std::size_t>(m_nSize));
  Unlock(view);
  return true;
}

bool CShm::Clear() {
  unsigned char* view = Lock();
  if (!view) return false;
  std::memset(view, 0, static_cast<std::size_t>(m_nSize));
  Unlock(view);
  return true;
}

void CShm::Close() { m_segment.Close(); }
