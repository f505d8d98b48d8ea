// What the appointment dialog fills, checks and stores, without a widget:
// the boxes' lists and texts when it opens, a customer taken from the
// customer list, and the record and history lists at OK.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "AppointData.h"
#include "OleDate.h"

class CPerson;
class IAppointSettings;

class CAppointDlgModel {
 public:
  enum Mode { kRegister = 0, kChange = 1 };
  // The boxes in tab order; the first-field numbers of the day view's
  // columns are these (any other number is the time box).
  enum Box { kTime = 0, kName, kYomi, kCategory, kPersonId, kTelephone, kMemo, kBoxCount };
  static constexpr const char* kNoCategory = "未選択";
  static constexpr const char* kDefaultTime = "09:00";
  static constexpr const char* kNoName = "名前を入力してください。";
  static constexpr const char* kHourOutOfRange = "時間の指定が範囲外です。";
  static constexpr const char* kMinuteOutOfRange = "分の指定が範囲外です。";

  struct BoxState {
    std::vector<std::string> list;
    std::string text;
  };
  // What the user left in a box at OK: its text, and whether it was picked
  // from the list (the box has a selection) rather than typed.
  struct BoxInput {
    std::string text;
    bool picked = false;
  };
  struct OkResult {
    bool ok = false;
    std::string message;  // shown when not ok
    int focus = kTime;    // the box that gets the focus when not ok
  };

  CAppointDlgModel(IAppointSettings& settings, int mode, int firstField);

  // Fills the boxes from the settings' history lists and the record.
  void Open();
  const BoxState& State(int box) const { return m_boxes[static_cast<std::size_t>(box)]; }
  std::string Title() const;
  int FocusBox() const;
  // The boxes a customer fills; the others keep what the user typed.
  static constexpr std::array<int, 5> kCustomerBoxes = {kName, kYomi, kPersonId, kTelephone, kMemo};
  // The customer list's choice: name, reading, patient ID, telephone and
  // remarks into the record and the boxes of kCustomerBoxes.
  void TakeCustomer(const CPerson& patient);
  // Checks and stores the boxes' values into the record and the new values
  // into the history lists.
  OkResult OnOK(const std::array<BoxInput, kBoxCount>& input);
  // Whether OK changed the record the dialog opened with.
  bool Changed() const;

  CAppointData record;
  OleDateTime date;

 private:
  void SetBox(int box, const std::string& value, bool atTop);
  void AddHistory(int box, const char* list, const BoxInput& input, const std::string& value);

  IAppointSettings& m_settings;
  int m_nMode;
  int m_nFirstField;
  std::array<BoxState, kBoxCount> m_boxes;
  CAppointData m_opened;
};

// Whether two appointments hold the same values.
bool SameAppointment(const CAppointData& a, const CAppointData& b);
