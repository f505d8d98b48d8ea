/*
 * Lists the templates of a kind through a fetch function given by the caller and records the line
 * chosen. Load or LoadChart replaces the lines, and Choose then copies the id, name and kind of
 * one of them into the result.
 */
#include "SelectTemplateModel.h"

#include "PrintTemplateRequest.h"

std::string CSelectTemplateModel::Heading() const {
  switch (kind) {
    case CTemplate::kPerson: return "個人情報雛型";
    case CTemplate::kIniDovra: return "初診カルテ雛型";
    case CTemplate::kDovra: return "再診カルテ";
    default: return GetPrintKindName(kind);
  }
}

bool CSelectTemplateModel::LoadChart(const ChartFetcher& fetch) {
  lines.clear();
  std::vector<CTemplate> list;
  if (fetch(kind, list) != 0) return false;
  for (const CTemplate& templ : list) lines.push_back({templ.GetDisplayName(), templ.id, kind});
  return true;
}

bool CSelectTemplateModel::Load(const ListFetcher& fetch) {
  lines.clear();
  const std::vector<int> kinds =
      kind == kPostcardKind ? std::vector<int>{kPostcardHorizontal, kPostcardVertical} : std::vector<int>{kind};
  for (int listed : kinds) {
    std::vector<DataItemMap> records;
    if (fetch(listed, records) != 0) {
      // Drops the lines of a kind fetched before this one, so a failure never leaves half of the
      // postcard templates on show.
      lines.clear();
      return false;
    }
    for (const DataItemMap& record : records) {
      const DataItem* name = record.Find("名称");
      const DataItem* id = record.Find("ID");
      lines.push_back({name ? name->GetText() : std::string(), id ? id->GetInt() : 0, listed});
    }
  }
  return true;
}

bool CSelectTemplateModel::Choose(int line) {
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  const TemplateLine& chosen = lines[static_cast<std::size_t>(line)];
  chosenId = chosen.id;
  chosenName = chosen.name;
  // This can narrow the kind: choosing a vertical postcard turns 4 into 6, and a later Load would
  // list only kind 6.
  kind = chosen.kind;
  return true;
}
