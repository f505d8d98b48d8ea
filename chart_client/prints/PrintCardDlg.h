// The card print dialog ("カード印刷"): which card-sheet products fit, the
// print setup of the chosen template's section, and one sheet printed with
// the same card in every place of the sheet.
#pragma once

#include "DocPrintSource.h"
#include "PrintCardModel.h"
#include "PrintItem.h"
#include "ZvButton.h"
#include "ZvVDialogBase.h"

#include <QLabel>

#include <functional>

class CDovraDoc;
class IPrintScreenHost;

class CPrintCardDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;  // the dialog resource is known by its name
  static constexpr int kIdPrintSetup = 1186;
  static constexpr int kIdGuidance = 1187;
  static constexpr int kIdSheetList = 1188;

  CPrintCardDlg(IPrintScreenHost& app, CDovraDoc& document, QWidget* parent = nullptr);
  ~CPrintCardDlg() override;

  // What the opener sets before DoModal.
  void SetTemplate(int kind, const std::string& name, int id);
  void SetTitle(const std::string& title) { m_strTitle = title; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnButtonPrintSetup();

  // Edits the template's values after a text did not fit (the over-running
  // lines in items); true when the user confirmed, values then hold the
  // edited texts. Unset: the dialog only stays open for another try.
  std::function<bool(QWidget* parent, int templateId, const std::string& name, const PrintItemList& items,
                     DataItemMap& values)>
      editTemplate;

  const CPrintCardModel& Model() const { return m_model; }

  CZvButton m_btnPrintSetup;

 private:
  void AfterFailedPrint(int lastResult, const PrintItemList& items, const DataItemMap& values);

  IPrintScreenHost& m_app;
  CDocPrintSource m_source;
  CPrintCardModel m_model;
  std::string m_strTitle;
  QLabel m_staticGuidance;
  QLabel m_staticSheets;
};
