// Stores a summary result as its Serialize does, a number of records at a
// time: a large practice's result takes long to store, and the server serves
// its other clients between the parts.
#pragma once

#include <cstddef>

#include "SummaryResult.h"

class CSummaryStorer {
 public:
  // The result must stay as it is until the storer is done.
  explicit CSummaryStorer(CSummaryResult& result);

  // Stores up to `records` more patients and charts (the matrix and the
  // counters go with the first and the last part); true once all is stored.
  bool StoreSome(Archive& ar, std::size_t records);

 private:
  enum class Stage { kHead, kPersons, kCharts, kDone };
  CSummaryResult& m_result;
  Stage m_stage = Stage::kHead;
  decltype(CSummaryResult::persons)::iterator m_person;
  decltype(CSummaryResult::iniDovras)::iterator m_chart;
};
