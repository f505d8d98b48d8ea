// What the chart verbs ask of the link to the cash-book program after a
// first-visit or return-visit chart has been stored, changed or deleted. The
// data manager holds one (none: no link); the link itself writes the fee
// entries into the cash-book database.
#pragma once

#include <string>

#include "DovraData.h"
#include "IniDovraData.h"

class IFeeLink {
 public:
  // Modes of the calls below.
  static constexpr int kAdd = 0;
  static constexpr int kUpdate = 1;
  static constexpr int kDelete = 2;

  virtual ~IFeeLink() = default;
  // Whether the link is switched on in the settings it holds.
  virtual bool IsLinked() const = 0;
  // Reloads the link settings from the server's settings file.
  virtual void ReloadSettings() = 0;
  // The entries of one first-visit chart; name is the patient's name. 0 on success.
  virtual int UpdateIniDovra(const CIniDovraData& chart, int mode, const std::string& name) = 0;
  // The entries of one return-visit chart of the patient.
  virtual int UpdateReDovra(const CDovraData& chart, int mode, int patientId, const std::string& name) = 0;
};
