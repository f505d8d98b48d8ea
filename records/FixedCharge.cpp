/*
 * Keeps three lists of amounts and moves one at a time to or from an image. SerializeList reaches
 * its list through List, so a wrong kind throws before the archive is touched. Serialize and
 * Deserialize wrap it with an archive of their own.
 */
#include "FixedCharge.h"

#include <new>

#include "ImageCount.h"
#include "Trace.h"

std::vector<std::int32_t>& CFixedCharge::List(int kind) {
  if (kind < 1 || kind > 3)
    throw ArchiveError(ArchiveError::BadData, "fixed-charge kind " + std::to_string(kind) + " is not 1 to 3");
  // Kinds 1 to 3 become indexes 0 to 2.
  return m_lists[static_cast<std::size_t>(kind - 1)];
}

const std::vector<std::int32_t>& CFixedCharge::List(int kind) const {
  // The cast only shares the range check; List itself changes nothing.
  return const_cast<CFixedCharge*>(this)->List(kind);
}

void CFixedCharge::SerializeList(Archive& ar, int kind) {
  try {
    auto& list = List(kind);
    if (ar.IsStoring()) {
      WriteImageCount(ar, list.size());
      for (std::int32_t v : list) ar << v;
    } else {
      list.clear();
      // With 10 bytes left a count of 2 passes (8 bytes), while 3 needs 12 and throws. The old
      // list is already gone by then.
      const std::int32_t n = ReadImageCount(ar, 4);
      list.reserve(static_cast<std::size_t>(n));
      for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t v;
        ar >> v;
        list.push_back(v);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CFixedCharge::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

std::string CFixedCharge::Serialize(int kind) {
  Archive ar;
  try {
    SerializeList(ar, kind);
  } catch (const std::bad_alloc& e) {
    WriteTrace("[CFixedCharge::Serialize] *** File ERROR *** %s \n", e.what());
    throw;
  }
  return ar.buffer();
}

CFixedCharge CFixedCharge::Deserialize(std::string_view image, int kind) {
  Archive ar(image);
  try {
    SerializeList(ar, kind);
  } catch (const ArchiveError& e) {
    WriteTrace("[CFixedCharge::Deserialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[CFixedCharge::Deserialize] *** File ERROR *** %s \n", e.what());
    throw;
  }
  return *this;
}
