// What the colour settings dialog offers and stores, without a widget: the
// named colours, which entry a stored colour selects, and the four colours
// written at OK.
#pragma once

#include <array>
#include <string>

class IAppointSettings;

class CSchColorSettingsModel {
 public:
  static constexpr int kBoxes = 4;  // text, background, Sunday and holiday, Saturday
  static constexpr int kEntries = 17;
  static constexpr int kCustom = kEntries - 1;  // "その他、三原色で指定"
  struct Named {
    const char* name;
    int colour;  // COLORREF
  };
  static const std::array<Named, kEntries> kNamedColours;
  struct Box {
    int selection = 0;
    int customColour = 0;  // the last entry's colour
    int rgb[3] = {};       // red, green, blue shown in the edits
  };

  explicit CSchColorSettingsModel(IAppointSettings& settings) : m_settings(settings) {}

  // Each box selects the entry of its stored colour, else the last one with
  // the stored colour.
  void Open();
  // A new selection: its colour into the box's three numbers.
  void Select(int box, int entry);
  const Box& GetBox(int box) const { return m_boxes[static_cast<std::size_t>(box)]; }
  Box& GetBox(int box) { return m_boxes[static_cast<std::size_t>(box)]; }
  // The edits are open only for the last entry.
  bool EditsEnabled(int box) const { return GetBox(box).selection == kCustom; }
  // The colour of a box's three numbers.
  int Colour(int box) const;
  // Writes the four colours from the numbers.
  void OnOK();

  static int Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }
  static std::string EditLabel(int box, int component);
  static const char* BoxLabel(int box);

 private:
  IAppointSettings& m_settings;
  std::array<Box, kBoxes> m_boxes;
};
