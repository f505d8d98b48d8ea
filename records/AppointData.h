// One appointment as it travels between the appointment client and server
// (a row of the server's table 予約).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ByteImage.h"
#include "OleDate.h"

class DataItemMap;

class CAppointData : public Serializable {
 public:
  // ID, date (status and value), four empty texts, patient ID, one more text.
  static constexpr std::size_t kMinImageBytes = 4 + 12 + 1 + 1 + 4 + 1 + 1 + 1;

  CAppointData();
  // A copy's date counts as valid whatever the original's status.
  CAppointData(const CAppointData& other);
  CAppointData& operator=(const CAppointData& other);

  // Image: ID, date, name, reading, patient ID, category, telephone,
  // remarks. The start time is not in it; loading rebuilds it from the date.
  void Serialize(Archive& ar) override;
  const char* ClassName() const override { return "CAppointData"; }

  // Fills the record from a row of 予約.
  void SetFromItemMap(const DataItemMap& row);

  std::int32_t nID = -1;
  // Date and start time; 1899-12-31 00:00 until set.
  OleDateTime date{1.0};
  // "HH:MM" of the date ("-1:-1" when the date is not valid).
  std::string sTime;
  std::string sName;
  std::string sYomi;
  // The patient in the chart database; 0 when none.
  std::int32_t nPersonID = 0;
  std::string sCategory;
  std::string sTelephone;
  std::string sBikou;
};

// The start time of a date as the appointment lists show it: "%02d:%02d" of
// hour and minute, -1 for both when the date is not valid.
std::string FormatAppointTime(const OleDateTime& date);
