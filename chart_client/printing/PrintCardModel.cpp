/*
 * Holds the card print dialog's settings and decides whether a template can be printed. Paper and
 * shift are loaded and saved under templateName, so that name must be set first; FetchFormat reads
 * the layout and values and uses ShownItemSum to tell an empty template from a printable one.
 */
#include "PrintCardModel.h"

#include "PrintRecordItems.h"
#include "TextHelpers.h"
#include "Trace.h"

#include <cstdlib>

std::string CPrintCardModel::TitleFor(const std::string& templateName) {
  std::string title = templateName;
  ReplaceAll(title, "雛型", "印刷");
  return title;
}

int CPrintCardModel::ShownItemSum(const DataItemMap& values) {
  static const std::string kShowMark = "_表示";
  int sum = 0;
  for (const auto& [key, item] : values.items) {
    const std::size_t at = key.find(kShowMark);
    if (at == std::string::npos || at == 0) continue;
    WriteTrace("[CPrintCardDlg::OnOK] %s = %d\n", key.c_str(), item.GetInt());
    // Absolute values keep flags of opposite sign from cancelling: 1 and -1 give 2, not 0.
    sum += std::abs(item.GetInt());
  }
  return sum;
}

void CPrintCardModel::LoadPrintSettings(CPrintSettingFile& file) {
  file.Load(templateName, printSettings, kDefaultPaper);
  const int paper = RecordItem(printSettings, "Paper").GetInt();
  paperSize = paper > 0 ? paper : kDefaultPaper;
  GetPrintOffset(printSettings, shiftX, shiftY);
}

void CPrintCardModel::SavePrintSettings(CPrintSettingFile& file) {
  // The map is what gets written, so the current members are copied into it first.
  SetPrintSettings(printSettings, paperSize, shiftX, shiftY);
  file.Save(templateName, printSettings);
}

bool CPrintCardModel::LoadSheets(CCardSheetIniFile& file) {
  file.Open();
  file.GetCardSheets(sheetNames);
  return !sheetNames.empty();
}

std::string CPrintCardModel::SheetListText() const {
  std::string text;
  for (const std::string& name : sheetNames) text += name + "\r\n";
  return text;
}

CPrintCardModel::Fetch CPrintCardModel::FetchFormat(IPrintSource& source, PrintFormatSet& set,
                                                    std::string& message) const {
  if (source.GetFormat(kind, set) != 0 || source.GetTemplateValues(templateId, set.values) != 0) {
    message = source.LastErrorText();
    // A failed read keeps the dialog open; a template without shown items closes it.
    return Fetch::kStayOpen;
  }
  if (set.values.items.empty() || ShownItemSum(set.values) < 1) {
    message = kNoItemsText;
    return Fetch::kClose;
  }
  return Fetch::kReady;
}
