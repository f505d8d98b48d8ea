// What the colour settings dialog checks and fills: the named-colour lists
// of the text and background colours, the red, green and blue fields of each
// side and whether they can be typed in. Colours are COLORREF values
// (0x00BBGGRR, red in the low byte).
#pragma once

#include <array>
#include <string>
#include <vector>

struct NamedColor {
  const char* name;
  int color;
};

// The list entries in order; the last one stands for a colour given by its
// three primaries.
extern const std::array<NamedColor, 17> kNamedColors;

class CZvColorSettingModel {
 public:
  enum Side { Text = 0, Back = 1 };
  static constexpr int kSideCount = 2;
  static constexpr int kOtherIndex = 16;  // "その他、三原色で指定"

  struct SideState {
    std::vector<int> itemColors;  // each list item's colour
    int selection = -1;
    unsigned red = 0, green = 0, blue = 0;
    int chosen = 0;
    bool fieldsEnabled = false;
  };

  // The result of OK: the field that refused its value (0 to 5: text red,
  // green, blue, background red, green, blue) and the message, or -1.
  struct OkResult {
    int badField = -1;
    std::string message;
    bool ok() const { return badField < 0; }
  };

  CZvColorSettingModel();

  // Both lists select the first entry of the colour, else the last entry,
  // which then holds that colour; the fields follow the selections.
  void Init(int fontColor, int backColor);
  // A list's new selection (-1: none, nothing changes).
  void SelectionChanged(Side side, int index);
  // The side's fields were left: with the last entry selected the typed
  // values become its colour. False (nothing changes) when the entry is
  // another or a value is not a number from 0 to 255.
  bool FieldsChanged(Side side, const std::string& red, const std::string& green, const std::string& blue);
  // The six field texts (text red, green, blue, background red, green,
  // blue) become the two colours when every one is a number from 0 to 255.
  OkResult Ok(const std::array<std::string, 6>& fields);

  const SideState& State(Side side) const { return m_sides[side]; }
  int FontColor() const { return m_sides[Text].chosen; }
  int BackColor() const { return m_sides[Back].chosen; }
  // The three values of a side as the fields show them.
  std::array<std::string, 3> FieldTexts(Side side) const;

  static int Rgb(unsigned red, unsigned green, unsigned blue);
  // A field text as a value from 0 to 255; -1 when it is none.
  static int ParseComponent(const std::string& text);

 private:
  SideState m_sides[kSideCount];
};
