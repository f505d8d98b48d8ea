// The choice of a template ("雛型の選択") before a new patient or chart or
// before printing: the heading, the list of the kind's templates and
// OK / Cancel. Enter on the list chooses as OK does. Its menu "印刷雛型(&T)"
// opens a print template in the print template editor first ("開く(&O)",
// also a double-click on a line); a saved edit chooses that template.
#pragma once

#include "SelectTemplateModel.h"
#include "ZvMenuDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

#include <optional>

#include "ScreenSupport.h"

class CDovraDoc;

class CSelectTemplateDlg : public CZvMenuDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;  // the dialog resource is known by its name
  static constexpr int kIdHeading = 1000;
  static constexpr int kIdList = 1001;
  // Menu commands; only open and close act here.
  static constexpr unsigned kCmdNew = 32831;
  static constexpr unsigned kCmdOpen = 32832;
  static constexpr unsigned kCmdDelete = 32833;
  static constexpr unsigned kCmdDuplicate = 32834;
  static constexpr unsigned kCmdRename = 32835;
  static constexpr unsigned kCmdClose = 32836;

  CSelectTemplateDlg(CDovraDoc& doc, int kind, QWidget* parent = nullptr);
  ~CSelectTemplateDlg() override;

  // The ID of the patient or chart template of the kind the user chooses;
  // 0 when the choice is cancelled.
  static int ChooseTemplate(CDovraDoc& doc, int kind, QWidget* parent);

  bool OnInitDialog() override;
  void OnOK() override;
  // Open: a patient or chart template is chosen as OK does; a print
  // template goes to the editor first.
  void OnPrintTemplOpen();
  bool PreTranslateKey(QKeyEvent* event) override;

  // The choice after OK.
  int Kind() const { return m_model.kind; }
  int TemplateId() const { return m_model.chosenId; }
  const std::string& TemplateName() const { return m_model.chosenName; }

  CZvVListCtrl m_listTemplates;

 private:
  CDovraDoc& m_doc;
  CSelectTemplateModel m_model;
  QLabel m_staticHeading;
  // Set for a choice that opens a screen: once chosen, the focus goes back
  // under the dialog without a word, until the dialog is gone.
  bool m_bQuietReturn = false;
  std::optional<CZvQuietFocus> m_quiet;
};
