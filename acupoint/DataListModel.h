// What the result list shows and says, without a window: its title, the
// grid's cells, the reading presets, the cell and row readings, and the
// detail text above the grid wrapped to the window's width.
#pragma once

#include "AnaData.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace datalist {

// The search a list shows.
enum Mode { kNone = 0, kPointName = 1, kIndication = 2, kIndicationList = 3, kMeridian = 4 };

// Which columns a row reading speaks, one flag per field.
using ReadingItems = std::array<bool, kFieldCount>;
constexpr int kPresetCount = 5;
// Preset 1 to 5 (anything else: preset 1).
ReadingItems PresetItems(int preset);

// "データ一覧 - " and the key.
std::string Title(const std::string& key);
// The first key, then ", " and each of the second and third, then " ..."
// when there is more than one key.
std::string TitleForKeys(const std::vector<std::string>& keys);
// "データ一覧 <key> <n> 件が抽出されました。"
std::string ResultSpeech(const std::string& key, int count);

// Row 0 the field titles, then one row per record.
std::vector<std::vector<std::string>> GridCells(const AnaDataArray& records);

// A text as heard: the data's "=" between entries becomes a pause ("、").
std::string SpokenText(const std::string& text);
// A cell: its column title, a blank, its text, a blank.
std::string CellReading(const std::string& title, const std::string& text);
// The cell readings of the flagged columns, in column order.
std::string RowReading(const std::vector<std::string>& titles, const std::vector<std::string>& cells,
                       const ReadingItems& items);

// " <title> ：<value>": the text above the grid.
std::string DetailText(const std::string& title, const std::string& value);
// The text in lines: characters join a line while its measured width stays
// below width; one that does not fit starts the next line.
std::vector<std::string> WrapDetail(const std::string& text, int width,
                                    const std::function<int(const std::string&)>& measure);

}  // namespace datalist
