// What the postcard address view lists and prints, without a window: one
// row per patient (name, postal code, address, checked or not), the view's
// print settings, the checks before a print, and the patients the pages
// print: page k carries the patient of the k-th checked row.
#pragma once

#include "DataItemMap.h"
#include "Person.h"
#include "PrintItem.h"
#include "PrintSettingFile.h"
#include "PrintSource.h"

#include <string>
#include <vector>

struct HagakiTarget {
  std::string name;
  std::string postalCode;
  std::string address;
  int personId = 0;
  bool checked = false;
};

class CHagakiAtenaModel {
 public:
  static constexpr const char* kSection = "はがき宛名";
  static constexpr const char* kTitle = "はがき宛名印刷";
  static constexpr const char* kNoCheckedText = "チェックされている行がありません。";
  static constexpr int kPostcardPaper = 43;
  // The sender's items: a text of theirs that does not fit belongs to the template.
  static constexpr const char* kSenderAddress = "差出人住所";
  static constexpr const char* kSenderName = "差出人氏名";

  // "住所１" + " " + "住所２" when either is set, else empty.
  static std::string AddressOf(const DataItemMap& person);
  static HagakiTarget TargetOf(const DataItemMap& person);

  void LoadPrintSettings(CPrintSettingFile& file);
  void SavePrintSettings(CPrintSettingFile& file);

  // One row per patient, in the given order, every row checked. At the
  // first patient that cannot be fetched: false with the message, the rows
  // before it kept and left as they were.
  bool BuildTargetList(IPrintSource& source, const std::vector<int>& personIds, std::string& message);
  // "印刷対象の一覧(%d件検索)\n"
  std::string CountLabel() const;
  // A patient changed elsewhere: its row, when listed, shows the new values.
  bool UpdatePerson(const DataItemMap& person);
  void CheckAll(bool checked);

  // The number of postcards to print; 0 with the message when the checked
  // rows cannot be printed (none, or one without an address).
  int CheckTargets(std::string& message) const;
  // The layout and the template's values, then every checked row's
  // patient. False with the message at the first failure: nothing is
  // printed then, so no postcard goes out blank or to the wrong patient.
  bool FetchPrintData(IPrintSource& source, PrintFormatSet& set, std::string& message);

  // The engine's data callback; the user data is the model.
  static int DataCallback(void* model, int recordIndex, const std::string& source, const std::string& field,
                          std::string& text, int& row);
  int GetUserData(int recordIndex, const std::string& source, const std::string& field, std::string& text, int& row);

  // After a print stopped by a text that does not fit: the first item with
  // an over-running line, and whether it is the sender's (the template's)
  // rather than the patient's. False when no item over-runs.
  static bool FindOverrun(const PrintItemList& items, std::string& itemName, bool& senderItem);

  int personId = -1;  // -1: every patient of the tree
  int kind = 0;
  int templateId = 0;
  std::string templateName;
  DataItemMap printSettings;
  std::string printerName;
  int paperSize = kPostcardPaper;
  int shiftX = 0;
  int shiftY = 0;
  bool readAll = true;
  DataItemMap clinic;
  // The row and patient of the postcard being printed.
  int lastRow = -1;
  CPerson current;
  std::vector<HagakiTarget> targets;

 private:
  // Per page: the row and the patient fetched before the print.
  std::vector<int> m_pageRows;
  std::vector<CPerson> m_pagePersons;
};
