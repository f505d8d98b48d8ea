// The program's main dialog: a menu of seven modes chosen with the radio
// buttons, the digit keys or Enter; it opens the searches, the result list
// and the flow window, the colour dialog, and starts the chart client.
#pragma once

#include "DataListDlg.h"
#include "LirkaDialog.h"
#include "RucyuTextDlg.h"
#include "ZvNumKeyMenu.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include <array>
#include <string>
#include <vector>

class CLirkaApp;
struct _AnaData;

// A mode's radio button: says its caption when it gets the focus.
class CLirkaRadio : public QRadioButton {
 public:
  explicit CLirkaRadio(QWidget* parent = nullptr) : QRadioButton(parent) {}

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

class CLirkaDlg : public CLirkaDialog {
 public:
  static constexpr unsigned kTemplateId = 102;
  static constexpr int kIdFirstMode = 1000;
  static constexpr int kModeCount = 7;
  static constexpr const char* kTitle = "ポルタナ処理メニュー";
  static constexpr const char* kChartName = "ソラベル Ver4";
  static constexpr const char* kHelpName = "Orloヘルプ Ver4";
  // The mode captions, by radio index.
  static const std::array<const char*, kModeCount> kModeCaptions;

  explicit CLirkaDlg(CLirkaApp& app);
  ~CLirkaDlg() override;

  // The radio index of the selected mode; -1 for none.
  int SelectedMode() const;
  void SelectMode(int index);
  // Runs the mode of that radio index.
  void RunMode(int index);

  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  void OnKetumeiSrch();
  void OnSyutisyouSrch();
  void OnSyutisyouList();
  void OnKeiraku();
  void OnRucyu();
  void OnColorSetting();
  void OnStartDovra();
  void OnHelp();
  void OnAbout();

  CDataListDlg* DataList() const { return m_pDataList.data(); }
  CRucyuTextDlg* RucyuText() const { return m_pRucyuText.data(); }
  QRadioButton& Radio(int index) { return m_radios[index]; }

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The result list, made on first use.
  CDataListDlg& DataListWindow();
  // Runs a search dialog; what it found goes to the result list.
  template <class Dialog>
  void SearchAndShow(int mode);
  // The digit keys: select and say, or run.
  void OnDigit(char digit);
  void BackToThisWindow();

  CLirkaApp& m_app;
  CZvNumKeyMenu m_numKeys;
  QLabel m_label;
  std::array<CLirkaRadio, kModeCount> m_radios;
  QButtonGroup m_group;
  QPointer<CDataListDlg> m_pDataList;
  QPointer<CRucyuTextDlg> m_pRucyuText;
};
