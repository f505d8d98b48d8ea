// The application context of a program with screens: its message boxes and
// modal dialogs are shown for real, and it has the application's wait cursor.
// Such a program derives its context from this one.
#pragma once

#include <memory>
#include <vector>

#include "AppContext.h"

class CZvWaitCursor;

class CScreenAppContext : public IAppContext {
 public:
  CScreenAppContext();
  ~CScreenAppContext() override;

  void BeginWaitCursor() override;
  void EndWaitCursor() override;

 protected:
  std::unique_ptr<CZvMessageBoxService> MakeMessageBoxes() override;

 private:
  std::vector<std::unique_ptr<CZvWaitCursor>> m_waitCursors;  // one per Begin not yet ended
};
