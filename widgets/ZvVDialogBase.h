// The base of every dialog of the suite: speaking OK and Cancel buttons, the
// program's text and background colours, Enter and Escape rules, the font
// zoom keys Ctrl+Shift+Up / Ctrl+Shift+Down, and F1 to F12 routed to the
// dialog's function-key menu.
//
// A dialog is described in code: its size and each control's rectangle in
// dialog units, in tab order (AddControl). It runs modally through the
// program's message-box service (DoModal), so tests can answer it.
#pragma once

#include "WindowHelpers.h"
#include "ZvButton.h"
#include "ZvDialogLayout.h"
#include "ZvKeyRouter.h"
#include "ZvVFKeyMenu.h"

#include <QDialog>

#include <functional>
#include <map>

class CZvVDialogBase : public QDialog, public IZvKeyHook {
 public:
  explicit CZvVDialogBase(unsigned templateId, QWidget* parent = nullptr);
  ~CZvVDialogBase() override;

  unsigned TemplateId() const { return m_nTemplateId; }
  // Runs the dialog modally; IDOK or IDCANCEL (or what EndDialog was given).
  int DoModal();
  void EndDialog(int result) { done(result); }

  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void ZoomIn();
  virtual void ZoomOut();
  // The command-state updates of the idle time: every registered control
  // and menu command gets its handler run.
  virtual void OnKickIdle();

  // Dialog template: the dialog's size, then the controls in tab order.
  void SetTemplateSize(int cx, int cy);
  QWidget* AddControl(QWidget* control, int id, int x, int y, int cx, int cy);
  const CZvDialogTemplate& Template() const { return m_template; }
  QWidget* GetDlgItem(int id) const { return ::GetDlgItem(this, id); }
  void SetBaseUnits(const DialogBaseUnits& units) { m_units = units; }
  const DialogBaseUnits& BaseUnits() const { return m_units; }
  // Binds m_layout to this dialog's template (what a dialog that zooms calls
  // in its OnInitDialog).
  void InitLayout() { m_layout.Initialize(this, m_template, m_units); }
  // Binds m_layout and scales the dialog by the program's dialog zoom (what
  // a dialog laid out and zoomed with the common layout calls last in its
  // OnInitDialog); the zoom keys go on from there.
  void ZoomToDialogScale();

  // Reads the colours from the settings file again and repaints.
  void RefreshColors();
  // A handler that sets the state of a command (control or menu item) when
  // the dialog is idle.
  void AddCommandUpdate(unsigned id, std::function<void(CZvCmdUI&)> handler);

  int FontSize() const { return m_nFontSize; }
  bool FKeyDown() const { return m_bFKeyDown; }

  bool PreTranslateKey(QKeyEvent* event) override;

  // Control IDs of the two buttons every dialog has.
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  CZvButton m_btnCancel;
  CZvButton m_btnOK;
  CZvDialogLayout m_layout;
  QFont m_font;
  CZvVFKeyMenu m_fkeyMenu;

 protected:
  void setVisible(bool visible) override;
  void accept() override { OnOK(); }
  void reject() override { OnCancel(); }
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  int m_bFKeyDown = 0;
  int m_nFontSize = 9;

 private:
  void RequestIdle();
  bool IsMultiLineEdit(const QWidget* widget) const;

  unsigned m_nTemplateId;
  CZvDialogTemplate m_template;
  DialogBaseUnits m_units;
  bool m_bInitDone = false;
  bool m_bIdlePending = false;
  std::map<unsigned, std::function<void(CZvCmdUI&)>> m_cmdUpdates;
};
