// What the card print dialog knows and checks, without a window: the card
// sheets that fit, the dialog's print settings (one section per print
// template), and whether a template can be printed at all.
#pragma once

#include "CardSheetIniFile.h"
#include "DataItemMap.h"
#include "PrintSettingFile.h"
#include "PrintSource.h"

#include <string>
#include <vector>

class CPrintCardModel {
 public:
  static constexpr const char* kNoSheetsText = "カード用紙情報が取得できないため印刷できません。";
  static constexpr const char* kNoItemsText = "印刷項目が設定されていません。";
  static constexpr const char* kGuidanceText = "名刺印刷用紙をセットしてください。\n以下の種類が適合製品です。";
  static constexpr int kDefaultPaper = 9;  // A4

  // What the print command does after fetching the layout.
  enum class Fetch { kReady, kStayOpen, kClose };

  // The dialog's title: the template's name with every "雛型" made "印刷".
  static std::string TitleFor(const std::string& templateName);
  // The sum of the absolute show flags: every value whose key holds "_表示"
  // after its first character. Below 1 nothing would be printed.
  static int ShownItemSum(const DataItemMap& values);

  // The section named after the template: the paper (a saved 0 keeps A4)
  // and the shift.
  void LoadPrintSettings(CPrintSettingFile& file);
  void SavePrintSettings(CPrintSettingFile& file);
  // False when the file lists no sheet.
  bool LoadSheets(CCardSheetIniFile& file);
  // Each sheet's name followed by CR LF, in file order.
  std::string SheetListText() const;

  // The layout of the kind and the template's values into set; message is
  // what to show when it is not kReady.
  Fetch FetchFormat(IPrintSource& source, PrintFormatSet& set, std::string& message) const;

  int kind = 0;  // 8 card front, 9 card back
  std::string templateName;
  int templateId = 0;
  std::vector<std::string> sheetNames;
  DataItemMap printSettings;
  std::string printerName;
  int paperSize = kDefaultPaper;
  int shiftX = 0;
  int shiftY = 0;
};
