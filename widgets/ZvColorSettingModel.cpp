/*
 * Holds the colour state of the text and background sides apart from the controls: selected entry,
 * red, green, blue and the resulting colour. Init matches the given colours to the table,
 * SelectionChanged and FieldsChanged follow the user, and Ok validates and stores the final six
 * texts. Colours are integers with red in the lowest byte, then green, then blue.
 */
#include "ZvColorSettingModel.h"

#include "ControlSpeech.h"

// The order is the list order, with the free entry last. Its 0x000000 equals black, but Init takes
// the first match and so selects black by name.
const std::array<NamedColor, 17> kNamedColors = {{
    {"白", 0xFFFFFF},
    {"黒", 0x000000},
    {"赤", 0x0000FF},
    {"緑", 0x008000},
    {"青", 0xFF0000},
    {"黄色", 0x00FFFF},
    {"紫", 0x800080},
    {"水色", 0xFFFF00},
    {"えび茶", 0x000080},
    {"紺", 0x800000},
    {"オリーブ", 0x008080},
    {"灰色", 0x808080},
    {"銀色", 0xC0C0C0},
    {"黄緑", 0x00FF00},
    {"ピンク", 0xFF00FF},
    {"深緑", 0x808000},
    {"その他、三原色で指定", 0x000000},
}};

CZvColorSettingModel::CZvColorSettingModel() {
  for (auto& side : m_sides)
    for (const auto& named : kNamedColors) side.itemColors.push_back(named.color);
}

int CZvColorSettingModel::Rgb(unsigned red, unsigned green, unsigned blue) {
  return static_cast<int>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

// Three digits at most, so the value cannot overflow: "007" gives 7, while "256" and "-1" give -1.
int CZvColorSettingModel::ParseComponent(const std::string& text) {
  if (text.empty() || text.size() > 3) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= 255 ? value : -1;
}

void CZvColorSettingModel::Init(int fontColor, int backColor) {
  const int colors[kSideCount] = {fontColor & 0xFFFFFF, backColor & 0xFFFFFF};
  for (int s = 0; s < kSideCount; ++s) {
    SideState& side = m_sides[s];
    side.itemColors.clear();
    for (const auto& named : kNamedColors) side.itemColors.push_back(named.color);
    int index = -1;
    for (std::size_t i = 0; i < side.itemColors.size(); ++i)
      if (side.itemColors[i] == colors[s]) {
        index = static_cast<int>(i);
        break;
      }
    // An unlisted colour is put into the last entry: 0x123456 selects it with red 86, green 52 and
    // blue 18.
    if (index < 0) {
      index = kOtherIndex;
      side.itemColors[kOtherIndex] = colors[s];
    }
    SelectionChanged(static_cast<Side>(s), index);
  }
}

// An index outside the table, such as the -1 of a combo box without a selection, changes nothing.
void CZvColorSettingModel::SelectionChanged(Side side, int index) {
  SideState& state = m_sides[side];
  if (index < 0 || index >= static_cast<int>(state.itemColors.size())) return;
  state.selection = index;
  const int color = state.itemColors[index];
  state.red = color & 0xFF;
  state.green = (color >> 8) & 0xFF;
  state.blue = (color >> 16) & 0xFF;
  state.chosen = color;
  state.fieldsEnabled = index == kOtherIndex;
}

bool CZvColorSettingModel::FieldsChanged(Side side, const std::string& red, const std::string& green,
                                         const std::string& blue) {
  SideState& state = m_sides[side];
  if (state.selection != kOtherIndex) return false;
  const int r = ParseComponent(red), g = ParseComponent(green), b = ParseComponent(blue);
  // One invalid text leaves the whole side as it was, so a partly valid colour is not stored.
  if (r < 0 || g < 0 || b < 0) return false;
  state.red = r;
  state.green = g;
  state.blue = b;
  state.chosen = Rgb(r, g, b);
  return true;
}

// Parses every field before writing either side, so a bad one leaves both unchanged; badField is
// then the index of the first bad field. The selections are not touched.
CZvColorSettingModel::OkResult CZvColorSettingModel::Ok(const std::array<std::string, 6>& fields) {
  OkResult result;
  int values[6] = {};
  for (int i = 0; i < 6; ++i) {
    values[i] = ParseComponent(fields[i]);
    if (values[i] < 0) {
      CZvIntegerRange range;
      range.SetRange(false, 0, 255, 3);
      result.badField = i;
      result.message = range.RangeMessage();
      return result;
    }
  }
  for (int s = 0; s < kSideCount; ++s) {
    SideState& state = m_sides[s];
    state.red = values[s * 3];
    state.green = values[s * 3 + 1];
    state.blue = values[s * 3 + 2];
    state.chosen = Rgb(state.red, state.green, state.blue);
  }
  return result;
}

std::array<std::string, 3> CZvColorSettingModel::FieldTexts(Side side) const {
  const SideState& s = m_sides[side];
  return {std::to_string(s.red), std::to_string(s.green), std::to_string(s.blue)};
}
