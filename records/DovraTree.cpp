/*
 * Treats a first-visit chart and its return visits as one unit for copying, comparing, storing and
 * tracing. The image is the first-visit chart, a count, then the visits in vector order. The fees
 * stand in iniData beside the base items, so calls qualified with CDovraDataBase do not touch
 * them.
 */
#include "DovraTree.h"

#include "ImageCount.h"
#include "Trace.h"

CDovraTree::CDovraTree(int id) {
  DataItem item("ID", kKindLong);
  item.SetValue(kKindLong, id);
  iniData["ID"] = item;
}

CDovraTree::CDovraTree(const CIniDovraData& record) {
  Clear();
  iniData = record;
}

CDovraTree::CDovraTree(const CIniDovraData& record, const std::vector<CDovraData>& visits_) {
  Clear();
  // A record without items is not assigned, so iniData keeps the default items and fees from its
  // construction.
  if (!record.items.empty()) iniData = record;
  visits = visits_;
}

void CDovraTree::Copy(const CDovraTree& other) {
  if (this == &other) return;
  Clear();
  // The first-visit chart is assigned with its fees, so that copies of a
  // tree (search results are copied into lists) keep them.
  if (!other.iniData.items.empty()) iniData = other.iniData;
  visits = other.visits;
}

void CDovraTree::Clear() {
  iniData.CDovraDataBase::Clear();
  visits.clear();
}

bool CDovraTree::IsEqual(const CDovraTree& other) const {
  // Equal sizes are settled first, which keeps the index into other.visits in range below.
  if (!iniData.CDovraDataBase::IsEqual(other.iniData) || visits.size() != other.visits.size()) return false;
  for (std::size_t i = 0; i < visits.size(); ++i)
    if (!visits[i].IsEqual(other.visits[i])) return false;
  return true;
}

void CDovraTree::Serialize(Archive& ar) {
  try {
    iniData.Serialize(ar);
    if (ar.IsStoring()) {
      WriteImageCount(ar, visits.size());
      for (auto& v : visits) v.Serialize(ar);
    } else {
      visits.clear();
      const std::int32_t n = ReadImageCount(ar, CDovraDataBase::kMinImageBytes);
      for (std::int32_t i = 0; i < n; ++i) {
        // A new visit for each pass: loading merges into the items already there, so a reused
        // object would carry items of one visit into the next.
        CDovraData visit;
        visit.Serialize(ar);
        visits.push_back(visit);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CDovraTree::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

void CDovraTree::Dump(const std::string& caption) const {
  WriteTrace("CDovraTree %s\n", caption.c_str());
  WriteTrace(" 初診 %s %s\n", iniData.ItemText("診療日").c_str(), iniData.ItemText("主訴・病名").c_str());
  for (std::size_t i = 0; i < visits.size(); ++i)
    WriteTrace(" 再診-%d %s\n", static_cast<int>(i), visits[i].ItemText("診療日").c_str());
}
