/*
 * Orders the indication names and finds the entry a jump should land on. Both finders return an
 * index into the list as the caller passed it, so that list must be in the order shown.
 */
#include "IndicationList.h"

#include "Cp932.h"

#include <algorithm>

const std::vector<KanaRow>& KanaRows() {
  static const std::vector<KanaRow> rows = {
      {32774, "数字(&0)", "0123456789"}, {32775, "ア行(&A)", "ｱｲｳｴｵ"}, {32776, "カ行(&K)", "ｶｷｸｹｺ"},
      {32777, "サ行(&S)", "ｻｼｽｾｿ"},      {32778, "タ行(&T)", "ﾀﾁﾂﾃﾄ"}, {32779, "ナ行(&N)", "ﾅﾆﾇﾈﾉ"},
      {32780, "ハ行(&H)", "ﾊﾋﾌﾍﾎ"},      {32781, "マ行(&M)", "ﾏﾐﾑﾒﾓ"}, {32782, "ヤ行(&Y)", "ﾔﾕﾖ"},
      {32783, "ラ行(&R)", "ﾗﾘﾙﾚﾛ"},      {32784, "ワ行(&W)", "ﾜ"},
  };
  return rows;
}

std::vector<std::string> SortedIndicationNames(std::vector<std::string> names) {
  std::stable_sort(names.begin(), names.end(), cp932::Less());
  return names;
}

int FindKanaRow(const std::vector<std::string>& entries, const std::string& chars) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& entry = entries[i];
    if (entry.empty()) continue;
    // Half-width katakana write a voiced sound as two characters, so an entry starting with "ｶﾞ"
    // has "ｶ" as its first and is found by the カ row.
    const std::string first = entry.substr(0, cp932::utf8CharLengthAt(entry, 0));
    for (std::size_t pos = 0; pos < chars.size();) {
      const std::size_t len = cp932::utf8CharLengthAt(chars, pos);
      if (chars.compare(pos, len, first) == 0) return static_cast<int>(i);
      pos += len;
    }
  }
  return -1;
}

int FindNextChecked(const std::vector<bool>& checked, int mark) {
  const int count = static_cast<int>(checked.size());
  for (int step = 1; step <= count; ++step) {
    // With five entries and mark 3 the order is 4, 0, 1, 2, 3, and the last is passed over as the
    // mark itself. A negative mark counts as -1, so the search starts at 0. An empty list never
    // gets here, which keeps the division from having a zero divisor.
    const int i = ((mark < 0 ? -1 : mark) + step) % count;
    if (i != mark && checked[i]) return i;
  }
  return -1;
}
