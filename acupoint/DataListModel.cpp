/*
 * Turns records into the texts the result list shows and speaks, keeping no state between calls.
 * Columns carry their AnaField index throughout: GridCells lays them out in that order,
 * PresetItems sets its flags by it, and RowReading matches titles, cells and flags by it.
 * WrapDetail is given its text measuring by the caller, so it needs no font or window.
 */
#include "DataListModel.h"

#include "ControlSpeech.h"
#include "Cp932.h"

namespace datalist {

ReadingItems PresetItems(int preset) {
  ReadingItems items{};
  auto set = [&items](std::initializer_list<int> fields) {
    for (int f : fields) items[f] = true;
  };
  switch (preset) {
    case 2: set({kFieldKeiraku, kFieldKetumei, kFieldBui, kFieldSyuketu, kFieldSyutisyou}); break;
    case 3: set({kFieldKeiraku, kFieldKetumei, kFieldSyutisyou}); break;
    case 4: set({kFieldKeiraku, kFieldKetumei, kFieldBui, kFieldSyuketu}); break;
    case 5: set({kFieldKeiraku, kFieldKetumei, kFieldBui, kFieldYouketu}); break;
    default: items.fill(true); break;
  }
  return items;
}

std::string Title(const std::string& key) { return "データ一覧 - " + key; }

std::string TitleForKeys(const std::vector<std::string>& keys) {
  std::string title = Title(keys.empty() ? std::string() : keys.front());
  // Keys A, B, C and D give "A, B, C ..." after the prefix. The dots mean more than one key, not
  // that names were left out: A and B give "A, B ...".
  for (std::size_t i = 1; i < keys.size() && i < 3; ++i) title += ", " + keys[i];
  if (keys.size() > 1) title += " ...";
  return title;
}

std::string ResultSpeech(const std::string& key, int count) {
  return "データ一覧 " + key + " " + std::to_string(count) + " 件が抽出されました。";
}

std::vector<std::vector<std::string>> GridCells(const AnaDataArray& records) {
  std::vector<std::vector<std::string>> cells;
  cells.emplace_back(FieldTitles().begin(), FieldTitles().end());
  for (const _AnaData& d : records) {
    std::vector<std::string> row;
    for (int f = 0; f < kFieldCount; ++f) row.push_back(d.Field(f));
    cells.push_back(std::move(row));
  }
  return cells;
}

std::string SpokenText(const std::string& text) {
  // The data separates the entries of a field with "="; heard, it is a pause.
  std::string spoken = text;
  // Searching on from the same position is enough, since the bytes put in hold no "=". They are
  // longer than the one replaced, so the text grows.
  for (std::size_t pos = 0; (pos = spoken.find('=', pos)) != std::string::npos;) spoken.replace(pos, 1, "、");
  return spoken;
}

std::string CellReading(const std::string& title, const std::string& text) {
  return GridCellSpeechText(title, SpokenText(text));
}

std::string RowReading(const std::vector<std::string>& titles, const std::vector<std::string>& cells,
                       const ReadingItems& items) {
  std::string text;
  // Stops at the shorter of cells and flags; a column without a title is still read, with an empty
  // title.
  for (std::size_t c = 0; c < cells.size() && c < items.size(); ++c)
    if (items[c]) text += CellReading(c < titles.size() ? titles[c] : std::string(), cells[c]);
  return text;
}

std::string DetailText(const std::string& title, const std::string& value) { return " " + title + " ：" + value; }

std::vector<std::string> WrapDetail(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t len = cp932::utf8CharLengthAt(text, pos);
    const std::string ch = text.substr(pos, len);
    pos += len;
    // The test for an empty line lets a character wider than the whole width stand alone instead
    // of leaving an empty line before it. With width 30 and characters of 10, the third would
    // reach 30, so each line holds two.
    if (!line.empty() && measure(line + ch) >= width) {
      lines.push_back(line);
      line.clear();
    }
    line += ch;
  }
  // Runs for an empty text too, so the result has at least one line.
  lines.push_back(line);
  return lines;
}

}  // namespace datalist
