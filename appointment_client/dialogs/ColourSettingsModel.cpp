/*
 * Translates between the four stored colours and what the dialog shows, a list entry plus red,
 * green and blue for each. Open reads the settings and finds matching names, Select derives the
 * components from an entry, and OnOK packs the components and stores them. The components decide
 * what is saved, not the selected name.
 */
#include "ColourSettingsModel.h"

#include "AppointSettings.h"

// The dialog adds its list items in this order and passes their index to Select, so a position
// here is also the selection number.
const std::array<CSchColorSettingsModel::Named, CSchColorSettingsModel::kEntries> CSchColorSettingsModel::kNamedColours = {{
    {"白", Rgb(255, 255, 255)},
    {"黒", Rgb(0, 0, 0)},
    {"赤", Rgb(255, 0, 0)},
    {"緑", Rgb(0, 128, 0)},
    {"青", Rgb(0, 0, 255)},
    {"黄色", Rgb(255, 255, 0)},
    {"紫", Rgb(128, 0, 128)},
    {"水色", Rgb(0, 255, 255)},
    {"えび茶", Rgb(128, 0, 0)},
    {"紺", Rgb(0, 0, 128)},
    {"オリーブ", Rgb(128, 128, 0)},
    {"灰色", Rgb(128, 128, 128)},
    {"銀色", Rgb(192, 192, 192)},
    {"黄緑", Rgb(0, 255, 0)},
    {"ピンク", Rgb(255, 0, 255)},
    {"深緑", Rgb(0, 128, 128)},
    {"その他、三原色で指定", 0},
}};

namespace {
// Indexed by box number; the order has to agree with the label arrays below.
const IAppointSettings::Colour kSetting[CSchColorSettingsModel::kBoxes] = {
    IAppointSettings::kTextColour, IAppointSettings::kBackColour, IAppointSettings::kSundayColour,
    IAppointSettings::kSaturdayColour};
}

const char* CSchColorSettingsModel::BoxLabel(int box) {
  static const char* const labels[kBoxes] = {"文字色", "背景色", "日・祝祭日の色", "土曜日の色"};
  return labels[box];
}

std::string CSchColorSettingsModel::EditLabel(int box, int component) {
  static const char* const owners[kBoxes] = {"文字色", "背景色", "日曜祝祭日文字色", "土曜日文字色"};
  static const char* const components[3] = {"赤", "緑", "青"};
  return std::string(owners[box]) + "の" + components[component] + "のエディット";
}

void CSchColorSettingsModel::Open() {
  for (int b = 0; b < kBoxes; ++b) {
    const int stored = m_settings.GetColour(kSetting[b]);
    Box& box = m_boxes[static_cast<std::size_t>(b)];
    box.selection = kCustom;
    // Kept even when a name matches, so switching to the custom entry starts from the stored
    // colour.
    box.customColour = stored;
    // Looks for an exact match: a stored 0x00008000 is green 128 and selects entry 3, 緑. A colour
    // without a name stays on the custom entry.
    for (int e = 0; e < kCustom; ++e) {
      if (kNamedColours[static_cast<std::size_t>(e)].colour == stored) {
        box.selection = e;
        break;
      }
    }
    Select(b, box.selection);
  }
}

// Expects a valid table index, as no range check is made. The custom entry takes its remembered
// colour instead of the table's 0.
void CSchColorSettingsModel::Select(int b, int entry) {
  Box& box = m_boxes[static_cast<std::size_t>(b)];
  box.selection = entry;
  const int colour = entry == kCustom ? box.customColour : kNamedColours[static_cast<std::size_t>(entry)].colour;
  box.rgb[0] = colour & 0xFF;
  box.rgb[1] = (colour >> 8) & 0xFF;
  box.rgb[2] = (colour >> 16) & 0xFF;
}

int CSchColorSettingsModel::Colour(int b) const {
  const Box& box = GetBox(b);
  return Rgb(box.rgb[0], box.rgb[1], box.rgb[2]);
}

// Stores the four colours whether or not they changed; the components must already be within 0 to
// 255, which the dialog checks first.
void CSchColorSettingsModel::OnOK() {
  for (int b = 0; b < kBoxes; ++b) m_settings.SetColour(kSetting[b], Colour(b));
}
