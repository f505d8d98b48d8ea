/*
 * Compares each key with the one before; since a run forgets the key, 1, 1, 1 gives select, run,
 * select.
 */
#include "ZvNumKeyMenu.h"

CZvNumKeyMenu::~CZvNumKeyMenu() = default;

int CZvNumKeyMenu::Press(char key) {
  if (key == m_cLastKey) {
    m_cLastKey = ' ';
    m_nLastResult = kRun;
  } else {
    m_cLastKey = key;
    m_nLastResult = kSelect;
  }
  return m_nLastResult;
}
