// The menu bars of the chart client's main window, as data: the admin
// client's menu and the other clients' menu differ in a few items and texts;
// a patient's own window has a menu of its own.
#pragma once

#include <string>
#include <vector>

struct MenuEntry {
  std::string text;               // "" for a separator
  unsigned id = 0;                // 0 for a popup or a separator
  std::vector<MenuEntry> items;   // a popup's entries

  bool IsSeparator() const { return text.empty(); }
  bool IsPopup() const { return !text.empty() && id == 0; }
};

// Resource numbers of the two menus.
constexpr unsigned kAdminMenu = 324;
constexpr unsigned kClientMenu = 129;
constexpr unsigned kPersonMenu = 159;
constexpr unsigned kIniDovraMenu = 160;
constexpr unsigned kReDovraMenu = 161;

// The popups of the menu bar, in order.
std::vector<MenuEntry> MainMenuDefinition(bool admin);
// The menu bar while a patient's own window is active.
std::vector<MenuEntry> PersonFrameMenuDefinition();
// The menu bar while a chart's own window is active: a first-visit chart's
// or a return visit's.
std::vector<MenuEntry> ChartFrameMenuDefinition(bool firstVisit);
// The menu bar while the postcard address view is active.
std::vector<MenuEntry> PostcardFrameMenuDefinition();
// The entry with that command anywhere in the menus; null when none.
const MenuEntry* FindMenuEntry(const std::vector<MenuEntry>& menus, unsigned id);
