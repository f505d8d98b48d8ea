#include "LirkaApp.h"

#include "KeyFeed.h"
#include "KnownFolders.h"
#include "LirkaDlg.h"
#include "MessageBoxService.h"
#include "TerminationSignals.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QEventLoop>

CLirkaApp::CLirkaApp()
    : m_strProgramFolder(ExecutableFolder()),
      m_strDataFolder(ShippedDataFolder()),
      // The suite's programs are installed side by side.
      m_strHelpPath(m_strProgramFolder + "/" + kHelpProgram),
      m_strChartPath(m_strProgramFolder + "/" + kChartProgram),
      m_ana(m_strDataFolder),
      m_rucyu(m_strDataFolder) {
  m_zoom.Initialize();
  SetAppContext(this);
}

CLirkaApp::~CLirkaApp() {
  SetAppContext(nullptr);
  m_voice.Destroy();
}

double CLirkaApp::DialogScale() { return CZvSettingInfoBase::SizeToScale(CLirkaSettingInfo::kFixedSize); }

void CLirkaApp::AddError(const std::string& line) {
  if (!m_strInitErrors.empty()) m_strInitErrors += "\n";
  m_strInitErrors += line;
}

bool CLirkaApp::InitData() {
  m_strInitErrors.clear();
  if (!m_ini.SetFile(kProductName, kIniName, kIniTemplate)) AddError(kIniFailed);
  m_zoom.Load(m_ini);
  const bool haveAna = m_ana.FileExists();
  if (!haveAna) AddError(kNoAnaFile);
  if (!m_rucyu.FileExists()) AddError(kNoRucyuFile);
  if (haveAna && m_ana.GetSyutisyouList(m_indications) != 0) AddError(kNoIndications);
  if (m_strInitErrors.empty()) return true;
  MessageBoxes().Show(nullptr, std::string(kInitFailed) + "\n(" + m_strInitErrors + ")", kProductName);
  return false;
}

std::unique_ptr<CLirkaDlg> CLirkaApp::Start() {
  QApplication::beep();
  m_voice.Init();
  if (m_single.Check(kProductName, kExeName) && m_single.ActivatePrevious()) return nullptr;
  if (!InitData()) {
    m_single.CloseMutex();
    return nullptr;
  }
  // The main dialog switches the screen reader's own reading on again once
  // it is up.
  m_voice.SetRead(0);
  auto dialog = std::make_unique<CLirkaDlg>(*this);
  CLirkaDlg* raw = dialog.get();
  m_single.Mark([raw] {
    raw->showMaximized();
    raw->raise();
    raw->activateWindow();
  });
  m_keyFeed = CKeyFeed::FromEnvironment();
  return dialog;
}

int CLirkaApp::Run() {
  std::unique_ptr<CLirkaDlg> dialog = Start();
  if (!dialog) return 0;
  CLirkaDlg* raw = dialog.get();
  CTerminationSignals stop([raw](int) {
    // A box over the dialog runs a loop of its own that would hold the end.
    RejectOpenDialogs(raw);
    raw->OnCancel();
  });
  // The program lives as long as the dialog. It is not made modal: that
  // would block the result list and the flow window, which are windows of
  // their own beside it.
  QEventLoop loop;
  QObject::connect(raw, &QDialog::finished, &loop, &QEventLoop::quit);
  raw->show();
  raw->activateWindow();
  loop.exec();
  return 0;
}
