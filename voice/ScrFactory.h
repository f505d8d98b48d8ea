// Finds out which screen reader runs and builds its driver.
#pragma once

#include "ScrReader.h"

#include <memory>
#include <string>

class CScrFactory {
 public:
  CScrFactory() = default;
  virtual ~CScrFactory();
  CScrFactory(const CScrFactory&) = delete;
  CScrFactory& operator=(const CScrFactory&) = delete;

  // The driver of the running screen reader, made active; null when none
  // runs or its speech library cannot be used. The factory keeps it.
  CScrReader* CreateScReader();
  // The reader ID: the cached one, else found by looking at the processes
  // (XP Reader before PC-Talker before FocusTalk before Orca).
  int GetScReaderId();
  std::string GetScReaderName();
  // Deletes the driver and forgets the reader ID.
  void Destroy();

 private:
  std::unique_ptr<CScrReader> m_pReader;
  int m_nReaderID = kReaderNone;
};
