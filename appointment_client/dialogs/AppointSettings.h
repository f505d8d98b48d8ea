// What the appointment client's dialogs read and write of the program's
// settings: the history lists of their boxes, the search's direction and the
// four colours. The program's settings file implements it.
#pragma once

#include <string>
#include <vector>

class IAppointSettings {
 public:
  // History lists of the appointment dialog's boxes.
  static constexpr const char* kCustomer = "Customer";
  static constexpr const char* kFurigana = "Furigana";
  static constexpr const char* kCategory = "Category";
  static constexpr const char* kPersonID = "PersonID";
  static constexpr const char* kTelephone = "Telephone";
  static constexpr const char* kMemo = "Memo";
  // The colours: text, background, Sundays and holidays, Saturdays.
  enum Colour { kTextColour = 0, kBackColour = 1, kSundayColour = 2, kSaturdayColour = 3 };

  virtual ~IAppointSettings() = default;
  virtual std::vector<std::string> GetItemHistory(const std::string& list) = 0;
  virtual void SetItemHistory(const std::string& list, const std::vector<std::string>& entries) = 0;
  virtual std::vector<std::string> GetSearchNames() = 0;
  virtual void SetSearchNames(const std::vector<std::string>& names) = 0;
  virtual int GetSearchDirection() = 0;
  virtual void SetSearchDirection(int direction) = 0;
  // COLORREF values (0x00BBGGRR).
  virtual int GetColour(Colour which) = 0;
  virtual void SetColour(Colour which, int colour) = 0;
};
