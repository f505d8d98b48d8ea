// The print setup dialog ("印刷設定"): the printer, its paper and the shift
// of the printed image. The print dialogs open it with their values and take
// the choice back after OK; OK also makes the choice the program's current
// printer and paper.
#pragma once

#include "CurrentPrinter.h"
#include "PrintSetupModel.h"
#include "ZvButton.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

#include <QGroupBox>

#include <memory>

class CPrintSetupDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;  // the dialog resource is known by its name
  static constexpr int kIdPrinterList = 1077;
  static constexpr int kIdPaperList = 1078;
  static constexpr int kIdProperty = 1079;
  static constexpr int kIdShiftTop = 1080;
  static constexpr int kIdShiftLeft = 1081;

  // Starts from the program's current printer and paper; the printers come
  // from the program's printing system unless a source is given (it must
  // outlive the dialog).
  explicit CPrintSetupDlg(CurrentPrinter& current, QWidget* parent = nullptr, IPrinterSource* source = nullptr);
  ~CPrintSetupDlg() override;

  void SetPrinterName(const std::string& name) { m_model.printerName = name; }
  void SetPaperSize(int code) { m_model.paperSize = code; }
  void SetShift(int left, int top) {
    m_model.shiftLeft = left;
    m_model.shiftTop = top;
  }
  const std::string& PrinterName() const { return m_model.printerName; }
  const std::string& PaperName() const { return m_model.paperName; }
  int PaperSize() const { return m_model.paperSize; }
  int ShiftLeft() const { return m_model.shiftLeft; }
  int ShiftTop() const { return m_model.shiftTop; }

  bool OnInitDialog() override;
  void OnOK() override;

  CZvVComboBox m_comboPrinter;
  CZvVComboBox m_comboPaper;
  CZvButton m_btnProperty;
  CZvIntegerEdit m_editTop;
  CZvIntegerEdit m_editLeft;

 private:
  void OnPrinterChanged(int index);
  void OnProperty();
  void ShowPapers();

  CurrentPrinter& m_current;
  CPrintSetupModel m_model;
  QGroupBox m_groupShift;
};
