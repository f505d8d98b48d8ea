// A practice's day as load: mostly reads of patients and charts, a quarter
// of the requests writes.
#pragma once

#include "BenchDataSet.h"
#include "LoadRun.h"

namespace bench {

// One step of a client on a server whose database was seeded with size.
serverload::LoadStep PracticeStep(const DataSetSize& size);

}  // namespace bench
