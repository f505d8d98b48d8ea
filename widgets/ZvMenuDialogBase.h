// A speaking dialog with a menu bar: the bar above a client area that holds
// the template's controls, and commands by ID that the menu, the dialog's
// keys and its code run alike. The template gives the client area; the bar
// adds its height when the dialog opens. A menu shows the states of its
// commands (AddCommandUpdate) as it opens. A dialog made without the bar
// keeps the client area and the commands (run from its code or keys).
#pragma once

#include "ZvVDialogBase.h"

#include <functional>
#include <map>
#include <string>

class QMenu;
class QMenuBar;

class CZvMenuDialogBase : public CZvVDialogBase {
 public:
  explicit CZvMenuDialogBase(unsigned templateId, QWidget* parent = nullptr, bool withMenuBar = true);
  ~CZvMenuDialogBase() override;

  // Null for a dialog without the bar.
  QMenuBar* MenuBar() const { return m_menuBar; }
  QWidget* Client() const { return m_client; }
  QAction* Action(unsigned id) const;
  // Runs the command's handler; false when the dialog has none.
  bool RunCommand(unsigned id);

  bool OnInitDialog() override;

 protected:
  // Null for a dialog without the bar.
  QMenu* AddMenu(const std::string& text);
  // The text may name the command's key after a tab ("開く(&O)\tCtrl+O"),
  // which the menu shows beside it; the dialog's own key handling runs it.
  QAction* AddCommand(QMenu* menu, unsigned id, const std::string& text, std::function<void()> handler);
  // A command without a menu item (one that other windows or keys send).
  void AddHandler(unsigned id, std::function<void()> handler) { m_handlers[id] = std::move(handler); }
  // A control of the client area at its template rectangle (dialog units).
  QWidget* AddClientControl(QWidget* control, int id, int x, int y, int cx, int cy);
  // Run as the dialog opens, once the template is applied and before the
  // bar adds its height: where a dialog lays its client area out anew (at a
  // scale of its own, say).
  virtual void LayoutClient() {}

 private:
  QMenuBar* m_menuBar = nullptr;  // owned by the dialog
  QWidget* m_client = nullptr;    // owned by the dialog
  std::map<unsigned, QAction*> m_actions;
  std::map<unsigned, std::function<void()>> m_handlers;
};
