/*
 * Stores the ID, a 32-bit count and the child IDs, and loads them in the same order.
 */
#include "DovraIDTree.h"

#include "ImageCount.h"
#include "Trace.h"

void CDovraIDTree::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << id;
      WriteImageCount(ar, childIds.size());
      for (std::int32_t c : childIds) ar << c;
    } else {
      childIds.clear();
      ar >> id;
      // With four bytes per ID, the checked count keeps the reserve below within what the image
      // can hold.
      const std::int32_t n = ReadImageCount(ar, 4);
      childIds.reserve(static_cast<std::size_t>(n));
      for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t c;
        ar >> c;
        childIds.push_back(c);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CDovraIDTree::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}
