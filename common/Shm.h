// A named block of shared memory whose every access is guarded by a named
// mutex, for passing short texts between the programs of the suite.
#pragma once

#include "SharedSegment.h"

#include <string>

class CShm {
 public:
  // Block names are at most this many bytes, so that the names made from
  // them ("<name>_shm", "<name>_mutex") fit their 63-byte buffers.
  static constexpr std::size_t kMaxNameBytes = 56;

  CShm() = default;
  CShm(const CShm&) = delete;
  CShm& operator=(const CShm&) = delete;

  // Stores the size, then creates the block "<name>_shm" of that size (or
  // attaches to it when another program holds it) with its mutex. False for
  // a name longer than kMaxNameBytes.
  bool Create(const std::string& name, int size);
  // Attaches to a block that another program holds; the size is left for
  // SetSize.
  bool Open(const std::string& name);
  void SetSize(int size) { m_nSize = size; }
  int GetSize() const { return m_nSize; }
  bool IsOpen() const { return m_segment.IsOpen(); }

  // Waits for the mutex and gives the block for reading and writing. When
  // the last owner died holding the mutex, the mutex is released again and
  // the result is null; the next call waits afresh.
  unsigned char* Lock();
  void Unlock(unsigned char* view);

  // Copies size bytes from source into the block under the mutex.
  bool Write(const void* source);
  // Zeroes the whole block under the mutex.
  bool Clear();
  void Close();

 protected:
  SharedSegment m_segment;
  int m_nSize = 0;
};
