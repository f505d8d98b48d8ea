/*
 * Keeps a patient together with the patient's chart trees as one unit to copy, compare and
 * archive. The image is the person, a count and the trees, in the same order for writing and
 * reading.
 */
#include "PersonTreeElem.h"

#include "ImageCount.h"
#include "Trace.h"

CPersonTreeElem::CPersonTreeElem(const CPerson& record) { person.Copy(record); }

CPersonTreeElem::CPersonTreeElem(const CPerson& record, const std::vector<CDovraTree>& charts_) {
  Clear();
  // An empty record is not copied; person then stays as Clear() left it.
  if (!record.items.empty()) person.Copy(record);
  charts = charts_;
}

void CPersonTreeElem::Copy(const CPersonTreeElem& other) {
  // Without this test, copying an element to itself would clear it before it is read.
  if (this == &other) return;
  Clear();
  person.Copy(other.person);
  charts = other.charts;
}

void CPersonTreeElem::Clear() {
  person.Clear();
  charts.clear();
}

bool CPersonTreeElem::IsEqual(const CPersonTreeElem& other) const {
  if (!person.IsEqual(other.person) || charts.size() != other.charts.size()) return false;
  for (std::size_t i = 0; i < charts.size(); ++i)
    if (!charts[i].IsEqual(other.charts[i])) return false;
  return true;
}

void CPersonTreeElem::Serialize(Archive& ar) {
  try {
    person.Serialize(ar);
    if (ar.IsStoring()) {
      WriteImageCount(ar, charts.size());
      for (auto& c : charts) c.Serialize(ar);
    } else {
      // By now person has already been read, so a failure in the charts leaves the new person with
      // the charts read so far.
      charts.clear();
      // A chart tree holds at least a first-visit record, its fee map and a count.
      const std::int32_t n = ReadImageCount(ar, CDovraDataBase::kMinImageBytes + DataItemMap::kMinImageBytes + 4);
      for (std::int32_t i = 0; i < n; ++i) {
        CDovraTree tree;
        tree.Serialize(ar);
        charts.push_back(tree);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CPersonTreeElem::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}
