// The choice of a template ("雛型の選択") before a new patient or chart or
// before printing: the heading, the list of the kind's templates and
// OK / Cancel. Enter on the list chooses as OK does.
#pragma once

#include "SelectTemplateModel.h"
#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

#include <QLabel>

class CDovraDoc;

class CSelectTemplateDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;  // the dialog resource is known by its name
  static constexpr int kIdHeading = 1000;
  static constexpr int kIdList = 1001;

  CSelectTemplateDlg(CDovraDoc& doc, int kind, QWidget* parent = nullptr);
  ~CSelectTemplateDlg() override;

  // The ID of the patient or chart template of the kind the user chooses;
  // 0 when the choice is cancelled.
  static int ChooseTemplate(CDovraDoc& doc, int kind, QWidget* parent);

  bool OnInitDialog() override;
  void OnOK() override;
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
};
