/*
 * Writes a summary result in resumable parts. The stage and the two map iterators remember where
 * the last call stopped, so the maps must not change between calls. A stage whose records are all
 * out runs straight on into the next, within the same call.
 */
#include "SummaryStorer.h"

#include "ImageCount.h"

CSummaryStorer::CSummaryStorer(CSummaryResult& result) : m_result(result) {}

bool CSummaryStorer::StoreSome(Archive& ar, std::size_t records) {
  CSummaryResult& r = m_result;
  if (m_stage == Stage::kHead) {
    ar << r.nRows << r.nCols;
    for (std::int32_t v : r.pData) ar << v;
    WriteImageCount(ar, r.persons.size());
    m_person = r.persons.begin();
    m_stage = Stage::kPersons;
  }
  // With 3 patients, 2 charts and a budget of 2, the calls write two patients, then the third
  // patient and a chart, then the last chart and the counters; only the third returns true.
  if (m_stage == Stage::kPersons) {
    for (; m_person != r.persons.end() && records > 0; ++m_person, --records) {
      ar << m_person->first;
      m_person->second.Serialize(ar);
    }
    if (m_person != r.persons.end()) return false;
    WriteImageCount(ar, r.iniDovras.size());
    m_chart = r.iniDovras.begin();
    m_stage = Stage::kCharts;
  }
  if (m_stage == Stage::kCharts) {
    for (; m_chart != r.iniDovras.end() && records > 0; ++m_chart, --records) {
      ar << m_chart->first;
      m_chart->second.Serialize(ar);
    }
    if (m_chart != r.iniDovras.end()) return false;
    // The counters cost no budget and go out in the call that writes the last chart.
    ar << r.nYMin << r.nYMax << r.nMinNendai << r.nMaxNendai << r.nHitCount << r.nPersonCount;
    m_stage = Stage::kDone;
  }
  return true;
}
