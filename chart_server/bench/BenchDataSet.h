// The chart databases the timing program runs on: copies of the shipped
// template filled with patients and charts of a practice's shape, and the
// searches the clients send.
#pragma once

#include <string>

namespace bench {

struct DataSetSize {
  int patients = 0;
  int firstVisits = 0;   // one per patient
  int returnVisits = 0;  // a whole number per first-visit chart
  // Whether the return visits are written on a return-visit template
  // (kReturnTemplate) whose items each of them fills.
  bool templateItems = false;
  // The return-visit and first-visit charts together.
  int Charts() const { return firstVisits + returnVisits; }
};

// The return-visit template of a data set with template items: a text item
// (kReturnTextItem) and a number item (kReturnNumberItem).
constexpr const char* kReturnTemplate = "R\\施術記録";
constexpr const char* kReturnTextItem = "施術部位";
constexpr const char* kReturnNumberItem = "施術時間";

// Every name and complaint repeats with this period, so that one search text
// matches the same share of the rows in every data set.
constexpr int kSearchPeriod = 1000;

// Fills the database file (a copy of the template, stored with key) in one
// transaction: patients named "患者<n>号" (n the ID modulo the period) with
// readings in no order of their IDs, one first-visit chart per patient whose
// complaint ends in "経過<n>回", the return visits spread evenly over the
// first-visit charts, each of a chart in another month, their template's
// items when asked, and the counter tables past the IDs. False with the
// reason in problem.
bool SeedDataSet(const std::string& path, const std::string& key, const DataSetSize& size, std::string& problem);

// The block of SRCH.LIST: patients whose name holds "患者<n>号".
std::string NameSearchBlock(int n);
// The block of SRCH.LIST: patients with a first-visit chart whose complaint
// holds "経過<n>回".
std::string ChartSearchBlock(int n);

}  // namespace bench
