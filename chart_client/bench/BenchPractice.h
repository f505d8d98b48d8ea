// What the client's timing program adds to a seeded data set so that its
// figures have the patients they need: regulars a name search finds 500 of,
// a patient a name search finds alone, a patient with 50 charts and a
// patient with 71 visits on one first-visit chart.
#pragma once

#include <string>

#include "BenchDataSet.h"

namespace clientbench {

// Readings holding kRegularMark (which no seeded reading holds): kRegulars
// patients, whatever the size.
constexpr const char* kRegularMark = "ジョウレン";
constexpr int kRegulars = 500;
// The one patient whose reading holds kSingleMark.
constexpr const char* kSingleMark = "ハツライイン";
constexpr int kSinglePatient = 7;
// A patient with kBusyCharts first-visit charts.
constexpr int kBusyPatient = 2;
constexpr int kBusyCharts = 50;
// A patient whose first-visit chart (of the same ID) has kReceiptVisits
// return visits, all in kReceiptYear.
constexpr int kReceiptPatient = 3;
constexpr int kReceiptVisits = 71;
constexpr int kReceiptYear = 2023;
// Readings holding kPostcardMark: kPostcards patients (every patient of a
// smaller data set).
constexpr const char* kPostcardMark = "ハガキアテ";
constexpr int kPostcards = 200;

// Adds them to a database SeedDataSet filled with `size`; false with the
// reason in problem.
bool AddPracticeRecords(const std::string& path, const std::string& key, const bench::DataSetSize& size,
                        std::string& problem);

}  // namespace clientbench
