/*
 * Carries a summary from the chosen axes and item to the text that is shown, exported or spoken.
 * RunSummary rebuilds the item list, copies the chosen item into query and has the host fill
 * result; labels, headers, grid, year menu and speech are then derived from query, current and
 * result. These three must belong to the same run, or old figures would appear under new labels.
 * Figures are read from result starting at row 1 and column 2.
 */
#include "SummaryModel.h"

#include "ItemPath.h"
#include "SearchFieldTable.h"
#include "TextHelpers.h"
#include "ZvDate.h"

namespace {
// A missing record or item gives an empty text, so a label is still built for an id the result
// does not hold.
std::string ItemText(const DataItemMap* record, const char* name) {
  const DataItem* item = record ? record->Find(name) : nullptr;
  return item ? item->GetText() : std::string();
}

template <typename Map>
const typename Map::mapped_type* FindRecord(const Map& map, std::int32_t id) {
  const auto it = map.find(id);
  return it == map.end() ? nullptr : &it->second;
}

// The cell a"b becomes "a""b".
std::string Quoted(const std::string& cell) {
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}
}  // namespace

const std::vector<std::string>& CSummaryModel::VertNames() {
  static const std::vector<std::string> names = {"個人別", "年代別・性別", "個人別・初診カルテ別"};
  return names;
}

const std::vector<std::string>& CSummaryModel::HorzNames() {
  static const std::vector<std::string> names = {"毎月", "毎年", "同じ月を毎年"};
  return names;
}

// RunSummary cuts the list back to kBuiltInItems, so the number of items here must equal it. The
// three names must stay in the field table, because the returned pointer is dereferenced directly.
std::vector<SearchFieldDef> CSummaryModel::BuiltInItems() {
  std::vector<SearchFieldDef> items = {{"", "来院数", 2, 2, 0, "回"}, {"", "全ての代金", 2, 2, 0, "円"}};
  for (const char* name : {"治療代", "往診料", "雑費"}) items.push_back(*FindBuiltInField(name));
  return items;
}

void CSummaryModel::Init(int vert, int horz, int field, int first, int currentYear) {
  query.nVert = vert;
  query.nHorz = horz;
  sumField = field;
  query.firstMonth = first;
  query.selYear = currentYear;
  // User items join the list in RunSummary, so before the first run an index of 5 or more leaves
  // current as it was.
  if (sumField >= 0 && sumField < static_cast<int>(items.size())) current = items[static_cast<std::size_t>(sumField)];
}

void CSummaryModel::SelectItem(int index) {
  sumField = index;
  // An index out of range is stored all the same, while current and query keep the previous item.
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  current = items[static_cast<std::size_t>(index)];
  query.sTemplate = current.templateName;
  query.sName = current.itemName;
  query.infoKind = current.table;
  query.keyType = current.kind;
}

int CSummaryModel::RunSummary(ISummaryHost& host) {
  // Cutting back to the built-in items drops the user items of the last run, so they do not pile
  // up. The index is checked only after the new ones are in, since it may point at one of them.
  items.resize(kBuiltInItems);
  for (const SearchFieldDef& item : host.UserItems()) items.push_back(item);
  if (sumField < 0 || sumField >= static_cast<int>(items.size())) {
    host.Message(kNoItem);
    return 0;
  }
  host.Speak("検索を開始します。", true);
  SelectItem(sumField);
  result.Clear();
  // Only the items the rows and their speech read are kept as the answer
  // is read: whole patients of a large summary would stay in memory as long
  // as the view shows it.
  result.keepPersonItems = {"ID", "名前", "フリガナ", "性別", "生年月日"};
  result.keepChartItems = {"ID", "主訴・病名", "初診日"};
  if (host.GetSummary(query, conditions, result) != 0) {
    host.Message(host.LastErrorText());
    return 0;
  }
  host.Speak(FormatStdString("個人情報該当件数は%d件です。", result.nPersonCount), true);
  // On the yearly axes selYear moves to the last year of the answer; on the monthly axis the
  // chosen year stays.
  if (query.nHorz == 1 || query.nHorz == 2) query.selYear = result.nYMax;
  return 1;
}

std::vector<std::string> CSummaryModel::RowLabels(const OleDateTime& today) const {
  std::vector<std::string> labels;
  const std::int32_t rows = result.nRows;
  switch (query.nVert) {
    case 0:
      labels.push_back("名前\t性別\t年齢");
      // Row 0 is the header and the last row the total, so with 5 rows the patients are rows 1 to
      // 3.
      for (std::int32_t r = 1; r + 1 < rows; ++r) {
        const CPerson* person = FindRecord(result.persons, result.Cell(r, 0));
        const DataItem* sexItem = person ? person->Find("性別") : nullptr;
        std::string sex = sexItem ? GetSexName(sexItem->GetInt()) : std::string();
        if (sex.empty()) sex = "不明";
        // The null date stands for a birth date nobody entered.
        const DataItem* birth = person ? person->Find("生年月日") : nullptr;
        const OleDateTime birthDate = birth && birth->HasValue() ? birth->GetDate() : OleDateTime();
        const int age = birthDate.GetStatus() == OleDateTime::valid && birthDate.m_dt > kNullDateValue
                            ? CalcAge(birthDate, today)
                            : -1;
        labels.push_back(ItemText(person, "名前") + "\t" + sex + "\t" + (age < 0 ? "不明" : FormatStdString("%d歳", age)));
      }
      break;
    case 1:
      labels.push_back("年代\t性別");
      // BuildGrid pairs labels with result rows by index, so their order matters: decades 20 to 40
      // give three labels each, for rows 1 to 9.
      for (long long d = result.nMinNendai; d <= result.nMaxNendai; d += 10)
        for (const char* sex : {"男性", "女性", "男女計"})
          labels.push_back(FormatStdString("%lld代\t%s", d, sex));
      break;
    default:
      labels.push_back("名前\t初診カルテ");
      for (std::int32_t r = 1; r + 1 < rows; ++r) {
        const std::int32_t personId = result.Cell(r, 0), chartId = result.Cell(r, 1);
        // A row without both ids stands for no single chart and is labelled as a sum.
        if (personId <= 0 || chartId <= 0) {
          labels.push_back("\t計");
          continue;
        }
        const CIniDovraData* chart = FindRecord(result.iniDovras, chartId);
        const DataItem* first = chart ? chart->Find("初診日") : nullptr;
        const std::string date = first ? CZvDate(first->GetDate()).FormatJapanese(0) : std::string();
        labels.push_back(ItemText(FindRecord(result.persons, personId), "名前") + "\t" +
                         ItemText(chart, "主訴・病名") + " " + date);
      }
      break;
  }
  labels.push_back("\t計");
  return labels;
}

std::vector<std::string> CSummaryModel::ColumnHeaders() const {
  std::vector<std::string> headers;
  if (query.nHorz == 0) {
    // With firstMonth 4, b = 0 gives 1203 % 12 + 1 = 4 and b = 9 gives 1212 % 12 + 1 = 1. The 1200
    // keeps the remainder from going negative when firstMonth is 0 or a small negative number.
    for (int b = 0; b < 12; ++b) headers.push_back(FormatStdString("%d月", (query.firstMonth + b - 1 + 1200) % 12 + 1));
    headers.push_back("年間合計");
    return headers;
  }
  const char* unit = query.nHorz == 1 ? "年度" : "年";
  // DataColumn relies on this downward order.
  for (long long y = result.nYMax; y >= result.nYMin; --y) headers.push_back(FormatStdString("%lld%s", y, unit));
  headers.push_back("合計");
  return headers;
}

std::string CSummaryModel::ItemName() const {
  return query.sTemplate.empty() ? query.sName : JoinItemPath(query.sTemplate, query.sName);
}

std::string CSummaryModel::HorzName() const {
  const std::size_t h = static_cast<std::size_t>(query.nHorz);
  std::string name = h < HorzNames().size() ? HorzNames()[h] : std::string();
  // Recognised by the start of the name, so renaming the third axis would drop the month here.
  if (name.rfind("同じ月", 0) == 0) name += FormatStdString("(%d月)", query.selMonth);
  return name;
}

std::string CSummaryModel::HeaderLine() const {
  const std::size_t v = static_cast<std::size_t>(query.nVert);
  const std::string vert = v < VertNames().size() ? VertNames()[v] : std::string();
  // A text item is counted by its search string, so that is shown with it.
  if (current.kind == 0)
    return FormatStdString("縦軸 ： %s　 横軸 ： %s　 集計項目 ： %s [%s]の件数", vert.c_str(), HorzName().c_str(),
                           query.sName.c_str(), query.sSearchString.c_str());
  return FormatStdString("縦軸 ： %s　 横軸 ： %s　 集計項目 ： %s", vert.c_str(), HorzName().c_str(), ItemName().c_str());
}

std::vector<long> CSummaryModel::LabelWidths(int vert) {
  if (vert == 0) return {2000, 1300, 1300};
  if (vert == 1) return {1300, 1300};
  return {2000, 4000};
}

std::vector<bool> CSummaryModel::LabelCentred(int vert) {
  if (vert == 0) return {true, true, true};
  if (vert == 1) return {true, true};
  return {true, false};
}

std::int32_t CSummaryModel::DataColumn(std::size_t header, std::size_t headers) const {
  // The result holds the years upward from the first; the headers name them
  // downward from the last, so each header takes its own year's column.
  // The total stays last.
  if (query.nHorz == 0 || header + 1 >= headers) return static_cast<std::int32_t>(2 + header);
  // For 2022 to 2024 there are 4 headers: header 0 (2024) gives 2 + 2 = 4 and header 2 (2022)
  // gives 2 + 0 = 2, while the total, header 3, has already returned 5.
  return static_cast<std::int32_t>(2 + (headers - 2 - header));
}

SummaryGrid CSummaryModel::BuildGrid(const OleDateTime& today) const {
  SummaryGrid grid;
  const std::vector<std::string> labels = RowLabels(today);
  const std::vector<std::string> headers = ColumnHeaders();
  std::vector<std::string> first;
  // The header label fixes the number of label columns for the whole grid; surplus parts of a row
  // are dropped and missing ones stay blank.
  SplitString("\t", labels.front(), first);
  grid.labelCols = static_cast<int>(first.size());
  const std::size_t cols = static_cast<std::size_t>(grid.labelCols) + headers.size();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::vector<std::string> row(cols);
    std::vector<std::string> parts;
    SplitString("\t", labels[i], parts);
    for (std::size_t k = 0; k < parts.size() && k < static_cast<std::size_t>(grid.labelCols); ++k) row[k] = parts[k];
    long data = 0;
    // The label's index is also its row in result; cells beyond the result's rows or columns stay
    // blank.
    const auto r = static_cast<std::int32_t>(i);
    if (i == 0) {
      for (std::size_t j = 0; j < headers.size(); ++j) row[static_cast<std::size_t>(grid.labelCols) + j] = headers[j];
    } else if (r < result.nRows) {
      for (std::size_t j = 0; j < headers.size(); ++j) {
        const std::int32_t c = DataColumn(j, headers.size());
        if (c < result.nCols)
          row[static_cast<std::size_t>(grid.labelCols) + j] = FormatStdString("%d%s", result.Cell(r, c), current.unit.c_str());
      }
      // Column 0 holds the patient id and column 1 the chart id; on the age axis the row data
      // stays 0.
      if (query.nVert == 0) data = result.Cell(r, 0);
      else if (query.nVert == 2) data = result.Cell(r, 1);
    }
    grid.cells.push_back(std::move(row));
    grid.rowData.push_back(data);
  }
  return grid;
}

std::string CSummaryModel::GridText(const SummaryGrid& grid, const std::string& eol) {
  std::string text;
  for (const std::vector<std::string>& row : grid.cells) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k > 0) text += ',';
      text += Quoted(row[k]);
    }
    text += eol;
  }
  return text;
}

bool CSummaryModel::YearHasData() const {
  return query.selYear >= result.nYMin && query.selYear <= result.nYMax;
}

std::string CSummaryModel::DefaultFileName() const {
  const std::size_t v = static_cast<std::size_t>(query.nVert), h = static_cast<std::size_t>(query.nHorz);
  const std::string vert = v < VertNames().size() ? VertNames()[v] : std::string();
  const std::string horz = h < HorzNames().size() ? HorzNames()[h] : std::string();
  const std::string item = query.sTemplate.empty() ? query.sName : query.sTemplate + "／" + query.sName;
  // Year 2024 on the monthly axis gives 2024年度－個人別－毎月－来院数. The same month across years has no
  // single year, so the axis name leads instead.
  const std::string first = query.nHorz == 2 ? horz : FormatStdString("%d年度", query.selYear);
  return first + "－" + vert + "－" + HorzName() + "－" + item;
}

std::string CSummaryModel::UserItemMenuText(const SearchFieldDef& item) {
  // FindUserItem later splits this text again, up to the tab, so the path must come first and the
  // tab must stay the separator.
  std::string text = item.templateName.find('\\') == std::string::npos ? item.templateName + "/" + item.itemName
                                                                        : JoinItemPath(item.templateName, item.itemName);
  if (item.kind == 2) text += "\t数値";
  return text;
}

std::vector<int> CSummaryModel::MenuYears() const {
  std::vector<int> years;
  for (long long y = result.nYMax; y >= result.nYMin && years.size() < kMaxMenuItems; --y)
    years.push_back(static_cast<int>(y));
  return years;
}

int CSummaryModel::FindUserItem(const std::string& menuText) const {
  std::string k1, t1, i1;
  // Without a tab, find gives npos and the whole text is taken. Menu text and item both go through
  // SplitItemPath, so their pieces are compared rather than the joined strings.
  SplitItemPath(menuText.substr(0, menuText.find('\t')), k1, t1, i1);
  for (std::size_t i = kBuiltInItems; i < items.size(); ++i) {
    std::string k2, t2, i2;
    SplitItemPath(items[i].templateName + "/" + items[i].itemName, k2, t2, i2);
    if (k1 == k2 && t1 == t2 && i1 == i2) return static_cast<int>(i);
  }
  return -1;
}

std::string CSummaryModel::CellSpeech(const SummaryGrid& grid, long row, long col, bool wholeRow) const {
  if (row < 0 || col < 0) return std::string();
  const std::size_t r = static_cast<std::size_t>(row);
  auto cellText = [&](std::size_t k) {
    if (query.nVert != 1 && r > 0 && k == 0) {
      const std::int32_t matrixRow = static_cast<std::int32_t>(row);
      // A row outside the result gets id 0; when no patient has the id, the furigana is empty and
      // only the blank remains.
      const std::int32_t id = matrixRow < result.nRows && result.nCols > 0 ? result.Cell(matrixRow, 0) : 0;
      return ItemText(FindRecord(result.persons, id), "フリガナ") + " ";
    }
    return grid.Cell(r, k);
  };
  // Below the header row a cell is led by its column heading: 2回 under 4月 says "4月 2回".
  auto header = [&](std::size_t k) { return r > 0 ? grid.Cell(0, k) + " " : std::string(); };
  if (!wholeRow) return header(static_cast<std::size_t>(col)) + cellText(static_cast<std::size_t>(col));
  std::string text;
  const std::size_t cols = r < grid.cells.size() ? grid.cells[r].size() : 0;
  for (std::size_t k = 0; k < cols; ++k) text += header(k) + cellText(k) + " ";
  return text;
}
