// The digit-key menu of this program's windows: a digit pressed once selects
// (and says) what it stands for, the same digit pressed again runs it. Other
// keys in between do not reset it.
#pragma once

class CZvNumKeyMenu {
 public:
  static constexpr int kSelect = 1;
  static constexpr int kRun = 2;

  CZvNumKeyMenu() = default;
  virtual ~CZvNumKeyMenu();

  // kRun when key repeats the last key (which is forgotten then), else
  // kSelect (key remembered).
  int Press(char key);

  char m_cLastKey = ' ';
  int m_nLastResult = 0;
};
