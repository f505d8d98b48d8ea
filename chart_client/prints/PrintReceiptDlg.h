// The receipt print dialog ("領収書印刷"): title, issue date, the visit of the
// chart or a period, the proviso, the chief-complaint and additional-item
// columns, the checked visit list with its totals, and the print run through
// the system's print dialog and the receipt engine. The logic lives in
// CPrintReceiptModel; this window shows it and speaks.
#pragma once

#include "CurrentPrinter.h"
#include "FormatPrint.h"
#include "PrintReceipt.h"
#include "PrintReceiptModel.h"
#include "Printers.h"
#include "QtPrintDevice.h"
#include "ZvButton.h"
#include "ZvEdit.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"
#include "ZvVListCtrl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <functional>
#include <memory>

class CPrintReceiptDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 0;  // the dialog resource is known by its name
  static constexpr const char* kTitle = "領収書印刷";
  // The chart views open the dialog on this window message.
  static constexpr unsigned kOpenMessage = 1064;
  static constexpr const char* kSettingsSection = "領収書";
  static constexpr int kA4Paper = 9;

  static constexpr int kIdClose = 1076;
  static constexpr int kIdPrint = 1086;
  static constexpr int kIdIssueYear = 1088;
  static constexpr int kIdIssueMonth = 1089;
  static constexpr int kIdIssueDay = 1090;
  static constexpr int kIdSingle = 1091;
  static constexpr int kIdPeriod = 1092;
  static constexpr int kIdStartYear = 1093;
  static constexpr int kIdEndYear = 1096;
  static constexpr int kIdChief = 1099;
  static constexpr int kIdList = 1100;
  static constexpr int kIdSettings = 1105;
  static constexpr int kIdTitle = 1107;
  static constexpr int kIdTotalTreatment = 1108;
  static constexpr int kIdProviso = 1290;
  static constexpr int kIdAdditional = 1300;

  // How the dialog reaches a printer: the device settings for a printer
  // name and paper, and the system's print dialog. Tests put a PDF file in
  // place of the printer.
  struct PrinterAccess {
    std::function<bool(const std::string& printer, int paper, PrinterDevMode& mode)> getDevice;
    std::function<std::unique_ptr<CQtPrintDevice>(QWidget* parent, const PrinterDevMode& mode)> runDialog;
  };
  // The program's printing system: the saved printer, else the default one,
  // else a PDF file, through the system's print dialog.
  static PrinterAccess SystemPrinters();

  // printer is the program's current printer and paper; a print or the
  // print setup may change it.
  CPrintReceiptDlg(IReceiptData& data, ReceiptOpening opening, CurrentPrinter& printer, QWidget* parent = nullptr);
  ~CPrintReceiptDlg() override;

  bool OnInitDialog() override;
  // Enter does not close the dialog: printing is its own button.
  void OnOK() override {}

  CPrintReceiptModel& Model() { return m_model; }
  const std::string& PrinterName() const { return m_printerName; }
  int PaperCode() const { return m_nPaper; }
  // The folder of the print settings file ("" for the program's own).
  void SetSettingsFolder(const std::string& folder) { m_settingsFolder = folder; }

  void OnPrint();
  void OnPrintSettings();

  PrinterAccess printers;
  // Opens the clinic information for editing with the clinic texts that did
  // not fit their boxes (none set: the engine's message is all).
  std::function<void(const PrintItemList& overruns)> editClinicInfo;

  CZvVComboBox m_comboTitle;
  CZvIntegerEdit m_editIssue[3];
  QGroupBox m_groupTarget;
  QRadioButton m_radioSingle;
  QRadioButton m_radioPeriod;
  CZvIntegerEdit m_editStart[3];
  CZvIntegerEdit m_editEnd[3];
  CZvEdit m_editProviso;
  QCheckBox m_checkChief;
  CZvVComboBox m_comboAdditional;
  CZvVListCtrl m_list;
  CZvIntegerEdit m_editTotal[3];
  CZvButton m_btnPrint;
  CZvButton m_btnSettings;
  CZvButton m_btnClose;

 protected:
  void setVisible(bool visible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowData();
  void TakeData();
  void ShowTotals();
  void FillListControl();
  void EnablePeriod(bool on);
  void RunSelection(bool period);
  void OnPeriodFieldLeft(CZvIntegerEdit& edit);
  void OnListItemChanged(int row);
  void OnChiefComplaint();
  void OnAdditional(int index);
  void LoadSettings();
  void DoPrint(const ReceiptRequest& request, const DataItemMapMap& header, const DataItemMapMap& list);
  void Message(const std::string& text);
  // Fills the list with the screen reader's own reading off.
  template <class Fill>
  void Quietly(Fill fill);

  IReceiptData& m_data;
  CPrintReceiptModel m_model;
  CPrintReceipt m_engine;
  CurrentPrinter& m_current;
  std::string m_printerName;
  int m_nPaper = kA4Paper;
  int m_nLeftOffset = 0;
  int m_nTopOffset = 0;
  DataItemMap m_settings;
  std::string m_settingsFolder;
  bool m_bFilling = false;
  bool m_bPrepared = false;
};
