/*
 * Sets up the application's look and accessibility as the context is built, then supplies message
 * boxes and keeps a stack of wait cursors.
 */
#include "ScreenAppContext.h"

#include "AccessibleEvents.h"
#include "ScreenLook.h"
#include "ScreenMessageBoxService.h"
#include "WaitCursor.h"
#include "ZvComboAccessible.h"
#include "ZvEditAccessible.h"

CScreenAppContext::CScreenAppContext() {
  InstallScreenLook();
  CZvComboAccessible::Install();
  CZvEditAccessible::Install();
  InstallFocusFirstCaretEvents();
}
// Defined here because destroying the stacked cursors needs the complete CZvWaitCursor type.
CScreenAppContext::~CScreenAppContext() = default;

void CScreenAppContext::BeginWaitCursor() { m_waitCursors.push_back(std::make_unique<CZvWaitCursor>()); }

void CScreenAppContext::EndWaitCursor() {
  if (!m_waitCursors.empty()) m_waitCursors.pop_back();
}

std::unique_ptr<CZvMessageBoxService> CScreenAppContext::MakeMessageBoxes() {
  return std::make_unique<CScreenMessageBoxService>();
}
