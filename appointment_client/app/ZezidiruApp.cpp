#include "ZezidiruApp.h"

#include <sys/stat.h>

#include "FileHelpers.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "StringFormat.h"
#include "Trace.h"
#include "ZezidiruErrorText.h"

CZezidiruApp::CZezidiruApp() {
  m_strAppDataFolder = ::AppDataFolder() + "/Orlo/" + kAppName;
  m_strDocumentsFolder = ::DocumentsFolder() + "/Orlo/" + kAppName;
  SetAppContext(this);
}

CZezidiruApp::~CZezidiruApp() { SetAppContext(nullptr); }

std::string CZezidiruApp::GetErrorText(int code) { return ZezidiruErrorText(code); }

bool CZezidiruApp::InitialSetup(std::string& error) {
  if (!m_ini.SetFile(kAppName, CZezidiruIniFile::kFileName, CZezidiruIniFile::kTemplateName)) {
    if (!error.empty()) error += "\n";
    error += "Iniファイル初期化失敗";
  }
  if (m_ini.GetLog()) m_log.Open(m_strDocumentsFolder + "/" + kLogFileName);
  m_socket.SetResponseTimeout(m_ini.GetTimeout());
  m_socket.SetConnectTimeout(m_ini.GetConnectionTimeout());
  m_settingInfo.Initialize();
  m_settingInfo.Load(m_ini);
  m_settingInfo.m_nCurrentSize = kStartFontSize;
  m_settingInfo.m_dCurrentScale = CZvSettingInfoBase::SizeToScale(kStartFontSize);
  WriteTrace("[CZezidiruApp::InitialSetup] %s\n",
             FormatStdString("********** Start %s **********", kAppName).c_str());
  WriteTrace("[CZezidiruApp::InitialSetup] □ ConnectionTimeout : [%d]\n", m_socket.GetConnectTimeout());
  WriteTrace("[CZezidiruApp::InitialSetup] □ ResponseTimeout   : [%d]\n", m_socket.GetResponseTimeout());
  CreateFolder(GetParentFolder(m_strAppDataFolder + "/"), true);
  CreateFolder(m_strAppDataFolder, true);
  if (!error.empty()) {
    MessageBoxes().Show(nullptr, "初期化に失敗したためアプリケーションを終了します。\n\n(" + error + ")", kAppName, 0);
    return false;
  }
  return true;
}

int CZezidiruApp::ExitInstance() {
  m_voice.StopRead();
  m_ini.SetConnectionTimeout(m_socket.GetConnectTimeout());
  m_ini.SetTimeout(m_socket.GetResponseTimeout());
  WriteTrace("[CZezidiruApp::ExitInstance] ********** End %s **********\n", kAppName);
  return 0;
}

int CZezidiruApp::Run(int, char**) {
  // The settings and the trace are the user's own.
  ::umask(077);
  m_voice.Init();
  if (m_single.Check(kAppName, kExeName) && m_single.ActivatePrevious()) return 0;
  m_voice.SetRead(1);
  m_voice.ReadTextLimit(FormatStdString("%sを起動しました。", kAppName), 1, 3000);
  std::string error;
  if (!InitialSetup(error)) {
    m_single.CloseMutex();
    WriteTrace("[CZezidiruApp::InitInstance] ▲ 初期化処理失敗(%s)\n", error.c_str());
    return kExitSetupFailed;
  }
  const int status = ExitInstance();
  m_single.CloseMutex();
  return status;
}
