/*
 * Gives the shared server dialog the chart server's title, file types and file names, and fills
 * the data-file information window. That window shows one set of figures, fetched from the data
 * manager when it is opened.
 */
#include "DovraSvrDlg.h"

#include "DovraServerApp.h"
#include "FileInfoDialog.h"
#include "ServerApp.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {
ServerDlgConfig ChartDialogConfig() {
  ServerDlgConfig c;
  c.title = CDovraServerApp::kProductName;
  // Pairs of caption and pattern separated by "|", with "||" closing the list.
  c.fileFilter = "ソラベルデータファイル(*.dov)|*.dov|すべてのファイル(*.*)|*.*||";
  c.defaultExt = "dov";
  c.manualName = "DovraServer4_Manual.txt";
  c.addressFileName = "DOVServer.ini";
  c.firstDbName = CDovraServerApp::kFirstDbName;
  return c;
}
// A count of -1 means it failed and shows as blank, while a true 0 is still shown as a number.
std::string Count(int n) { return n < 0 ? std::string() : FormatWithCommas(n); }
}  // namespace

// The base class is initialised before m_dovraApp, so its arguments come from the parameter app.
CDovraSvrDlg::CDovraSvrDlg(CDovraServerApp& app)
    : CServerDlgBase(app, app.ChartDataManager(), ChartDialogConfig()), m_dovraApp(app) {}

// The base class set-up has to be done before FinishInitial, whose result is the one returned.
int CDovraSvrDlg::OnInitial(bool listen) {
  WriteTrace("[CDovraSvrDlg::OnInitial] リッスン開始フラグ = %d\n", listen ? 1 : 0);
  CServerDlgBase::OnInitial(listen);
  return FinishInitial(listen);
}

void CDovraSvrDlg::OnFileInfo() {
  const ChartFileInfo info = m_dovraApp.ChartDataManager().GetFileInfo();
  // Unlike Count, this shows "0" both for a list that could not be read and for an empty one.
  auto count = [](bool read, std::size_t n) { return read ? std::to_string(n) : std::string("0"); };
  // The last three rows also pass the template names themselves; the others pass an empty list and
  // 0.
  std::vector<FileInfoField> fields = {
      {1272, "ファイル名", 1318, m_app.m_strDBFilePath, {}, 0},
      {1276, "データ開始日", 1323, info.firstDate, {}, 0},
      {1027, "データ終了日", 1319, info.lastDate, {}, 0},
      {1028, "個人情報件数", 1320, Count(info.persons), {}, 0},
      {1029, "初診カルテ件数", 1321, Count(info.iniCharts), {}, 0},
      {1030, "再診カルテ件数", 1322, Count(info.charts), {}, 0},
      {1031, "個人情報雛型数", 1324, count(info.templatesRead[0], info.templates[0].size()), info.templates[0], 1036},
      {1032, "初診カルテ雛型数", 1325, count(info.templatesRead[1], info.templates[1].size()), info.templates[1], 1037},
      {1033, "再診カルテ雛型数", 1326, count(info.templatesRead[2], info.templates[2].size()), info.templates[2], 1038},
  };
  CFileInfoDialog dlg(std::string(CDovraServerApp::kProductName) + "のファイル情報", fields, this);
  dlg.DoModal();
}
