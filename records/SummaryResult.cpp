/*
 * Empties, sizes, traces, stores and loads the summary matrix with the patient and chart records
 * that go with it. Storing is handed to CSummaryStorer, while loading here reads the same order
 * back: sizes, cells, patients, charts, counters. A change to the order on one side needs the same
 * change on the other. The keep lists are read while loading and thin out each record as it comes
 * in, so they have to be set before Serialize is called.
 */
#include "SummaryResult.h"

#include "ImageCount.h"
#include "SummaryStorer.h"
#include "Trace.h"

namespace {

// Reads count records (each an ID and its image) into records. A record is
// read into one scratch record in turn, so that each does not make its
// default items anew; kept whole or only the items named in keep.
template <typename Record>
void LoadRecords(Archive& ar, std::int32_t count, const std::vector<std::string>& keep,
                 std::map<std::int32_t, Record>& records) {
  Record scratch;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t id;
    ar >> id;
    // A repeated ID replaces the earlier record whole.
    records.erase(id);
    if (keep.empty()) {
      records[id].Serialize(ar);
      continue;
    }
    // The images carry no length in front, so a record has to be read in full to reach the next
    // ID, even when few of its items are kept.
    scratch.Serialize(ar);
    Record& kept = records.emplace(id, Record(kRecordToFill)).first->second;
    for (const std::string& name : keep) {
      // A name the record does not have is passed over, so a kept record may hold fewer items than
      // keep names.
      if (const DataItem* item = scratch.Find(name)) {
        kept.items.emplace(name, *item);
        kept.nameList.push_back(name);
      }
    }
  }
}

}  // namespace

void CSummaryResult::Clear() {
  nRows = 0;
  nCols = 0;
  pData.clear();
  // clear() alone would keep the capacity of a large matrix.
  pData.shrink_to_fit();
  persons.clear();
  iniDovras.clear();
  nYMin = nYMax = nMinNendai = nMaxNendai = nHitCount = nPersonCount = 0;
}

void CSummaryResult::Allocate(std::int32_t rows, std::int32_t cols) {
  // One negative size empties both: Allocate(-1, 5) gives 0 x 0, so nRows, nCols and pData still
  // agree.
  if (rows < 0 || cols < 0) rows = cols = 0;
  nRows = rows;
  nCols = cols;
  pData.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0);
}

void CSummaryResult::Trace() const {
  WriteTrace("------ Result ------ (%d, %d)\n", nRows, nCols);
  for (std::int32_t r = 0; r < nRows; ++r) {
    std::string line;
    for (std::int32_t c = 0; c < nCols; ++c) line += "," + std::to_string(Cell(r, c));
    WriteTrace("%s\n", line.c_str());
  }
}

void CSummaryResult::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring()) {
      CSummaryStorer storer(*this);
      // A budget of all records finishes in one call: with 3 patients and 2 charts it is 5, of
      // which the patients use 3 and the charts the other 2.
      storer.StoreSome(ar, persons.size() + iniDovras.size());
    } else {
      Clear();
      std::int32_t rows, cols;
      ar >> rows >> cols;
      if (rows < 0 || cols < 0)
        throw ArchiveError(ArchiveError::BadData,
                           "negative matrix size " + std::to_string(rows) + " x " + std::to_string(cols));
      // Checked before Allocate, so that a damaged size cannot ask for a huge matrix. 64 bits are
      // enough: even two sizes of 2^31 - 1 give a cell count that still fits when multiplied by 4.
      // A 3 x 4 matrix needs 48 bytes.
      const std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
      if (cells * 4 > ar.remaining())
        throw ArchiveError(ArchiveError::BadData, "matrix of " + std::to_string(cells) + " cells exceeds the " +
                                                      std::to_string(ar.remaining()) + " bytes left");
      Allocate(rows, cols);
      for (auto& v : pData) ar >> v;
      // The least a record can take: 4 bytes of ID and the smallest image.
      const std::int32_t np = ReadImageCount(ar, 4 + CDovraDataBase::kMinImageBytes);
      LoadRecords(ar, np, keepPersonItems, persons);
      const std::int32_t ni = ReadImageCount(ar, 4 + CDovraDataBase::kMinImageBytes + DataItemMap::kMinImageBytes);
      LoadRecords(ar, ni, keepChartItems, iniDovras);
      ar >> nYMin >> nYMax >> nMinNendai >> nMaxNendai >> nHitCount >> nPersonCount;
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CSummaryResult::Serialize] *** Archive ERROR *** %s \n", e.what());
    // The caller gets the error too; the result then holds what was read before it, not its former
    // content.
    throw;
  }
}
