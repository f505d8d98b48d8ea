/*
 * Writes or reads a patient's ID, then a count and that many chart trees.
 */
#include "PersonIDTree.h"

#include "ImageCount.h"
#include "Trace.h"

void CPersonIDTree::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << id;
      WriteImageCount(ar, charts.size());
      for (auto& c : charts) c.Serialize(ar);
    } else {
      // Emptied before reading, so old charts do not mix with new ones; a failure part-way leaves
      // the charts read so far.
      charts.clear();
      ar >> id;
      const std::int32_t n = ReadImageCount(ar, 8);
      for (std::int32_t i = 0; i < n; ++i) {
        CDovraIDTree tree;
        tree.Serialize(ar);
        charts.push_back(tree);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CPersonIDTree::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}
