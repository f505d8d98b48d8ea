// One patient with the patient's charts: one element of a search result.
#pragma once

#include <vector>

#include "DovraTree.h"
#include "Person.h"

class CPersonTreeElem : public Serializable {
 public:
  // The smallest image: the smallest patient record and a zero count.
  static constexpr std::size_t kMinImageBytes = CDovraDataBase::kMinImageBytes + 4;

  CPersonTreeElem() = default;
  explicit CPersonTreeElem(const CPerson& record);
  CPersonTreeElem(const CPerson& record, const std::vector<CDovraTree>& charts);
  CPersonTreeElem(const CPersonTreeElem& other) : Serializable() { Copy(other); }
  CPersonTreeElem& operator=(const CPersonTreeElem& other) {
    Copy(other);
    return *this;
  }

  void Copy(const CPersonTreeElem& other);
  void Clear();
  void AddChart(const CDovraTree& tree) { charts.push_back(tree); }
  bool IsEqual(const CPersonTreeElem& other) const;
  bool operator==(const CPersonTreeElem& other) const { return IsEqual(other); }
  bool operator!=(const CPersonTreeElem& other) const { return !IsEqual(other); }

  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CPersonTreeElem"; }

  CPerson person;
  std::vector<CDovraTree> charts;
};
