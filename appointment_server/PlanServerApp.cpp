/*
 * Ties the appointment server together: the names and port for the shared application frame, the
 * data manager and the texts of its result codes. The constructor builds the data manager on the
 * default port and gives it access to the settings, the server state and the version. InitialSetup
 * then runs the shared setup, rebuilds the manager if the port differs, fixes the database paths
 * and puts the shipped holiday files in place. The dialog made by CreateMainDialog opens the chart
 * and holiday databases from these paths, so the setup has to come first.
 */
#include "PlanServerApp.h"

#include "HolidayFiles.h"
#include "KnownFolders.h"
#include "PasswordStore.h"
#include "PlanServerDlg.h"
#include "Trace.h"
#include "VersionText.h"

namespace {
// A free function, since the base class needs the settings before any member of the application
// exists.
ServerAppConfig PlanAppConfig() {
  ServerAppConfig c;
  c.productName = CPlanServerApp::kProductName;
  c.exeName = "PlanServer4";
  c.iniName = "PlanServer4.ini";
  c.iniTemplate = "DEFAULT_PlanServer4.ini";
  c.logName = "PLANSERVERLOG.txt";
  c.registryKey = kAppointmentServerRegistryKey;
  c.traceName = "CPlanServerApp";
  c.tcpPort = CPlanServerApp::kTcpPort;
  c.portVariable = CPlanServerApp::kPortVariable;
  c.minBackLog = 2;
  return c;
}
}  // namespace

// Code 0 gives an empty text, and a code without its own line, such as 3, gives a general text
// with the number in it.
std::string PlanServerErrorMessage(int code) {
  switch (code) {
    case 0: return std::string();
    case 1: return "サーバーのデータベース処理でエラーがありました。";
    case 2: return "メモリ不足が発生しました。";
    case 4: return "データベースのファイルが見つかりません。";
    case 5: return "データベース接続に失敗しました。";
    case 6: return "データベースに接続されていません。";
    case 7: return "ファイルコピーに失敗しました。";
    case 8: return "ファイル保存（コピー）に失敗しました。";
    case 9: return "スキーマファイルが見つかりません。";
    case 10: return "CSVファイルからのインポートに失敗しました。";
    case 11: return "CSVファイルへのエクスポートに失敗しました。";
    case 12: return "エクスポートで既存ファイルを削除できませんでした。";
    case 13: return "テーブル生成に失敗しました。";
    case 14: return "テーブル一覧取得に失敗しました。";
    case 15: return "カラム定義取得に失敗しました。";
    case 16: return "IDのカウントアップに失敗しました。";
    case 17: return "データ検索に失敗しました。";
    case 18: return "次データ取得に失敗しました。";
    case 19: return "データ追加に失敗しました。";
    case 20: return "データ削除に失敗しました。";
    case 21: return "データ更新に失敗しました。";
    case 22: return "データベース処理の実行でエラーがありました。";
    case 23: return "更新対象レコードが見つかりません。";
    case 24: return "レコードが終了しています。";
    case 25: return "レコードセット取得に失敗しました。";
    case 26: return "該当レコードが見つかりません。";
    // Codes of the shared database layer and server frame.
    case 37: return "データベースのファイルに書き込みできません（読み取り専用です）。書き込みできるファイルを開いてください。";
    case 38: return "データベースのファイルが削除されたか置き換えられたため、書き込みを止めています。ファイルを開き直してください。";
    case 39: return "データベースのファイルが他のプログラムに使用されているため開けませんでした。しばらくしてからやり直してください。";
    case 40: return "文字コードの正しくない文字が含まれています。";
    case 41: return "文字数が多すぎる項目があります。";
    default: return "コード " + std::to_string(code) + " のエラーが発生しました。";
  }
}

// The context points at m_ini and captures this. m_ini is declared before m_dataManager and so is
// destroyed after it, which keeps the pointer valid for the manager's whole life.
CPlanServerApp::CPlanServerApp() : CServerApp(PlanAppConfig()) {
  PlanServerContext context;
  context.settings = &m_ini;
  context.serverState = [this] { return m_nServerState; };
  context.version = GetProductVersionText(3);
  m_dataManager = std::make_unique<SCH_SvrDataManager>(m_config.tcpPort, std::move(context));
}

CPlanServerApp::~CPlanServerApp() = default;

std::string CPlanServerApp::GetErrorMessage(int code) { return PlanServerErrorMessage(code); }

std::string CPlanServerApp::HolidayFolder() const { return m_strDataFolder + "/" + holidayfiles::kFolderName; }

bool CPlanServerApp::InitialSetup(std::string& error, int argc, char** argv) {
  // Runs first, because the lines below read the port, the data folder and the database path from
  // the base class.
  const bool result = CServerApp::InitialSetup(error, argc, argv);
  // The port may have come from the environment: the data manager follows it.
  if (m_nTcpPort != m_dataManager->TcpPort()) {
    // A manager takes its port when it is built, so another port means a new manager with the same
    // context. A reference taken earlier from PlanDataManager does not survive this.
    PlanServerContext context = m_dataManager->Context();
    m_dataManager = std::make_unique<SCH_SvrDataManager>(m_nTcpPort, std::move(context));
  }
  m_strHolidayDBPath = m_strDataFolder + "/" + kHolidayDbName;
  // May be empty, in which case the dialog skips the chart database at the start and the data
  // manager reads the setting again on a patient request.
  m_strDovraDBPath = CPlanSvrIniFile::GetDovraDBPath();
  WriteTrace("[CPlanServerApp::InitialSetup] □ カナリエDBファイル 　: [%s]\n", m_strDBFilePath.c_str());
  WriteTrace("[CPlanServerApp::InitialSetup] □ ソラベルDBファイル : [%s]\n", m_strDovraDBPath.c_str());
  // The holiday files of this version go where the start-up update finds them.
  holidayfiles::Install(ShippedDataFolder() + "/" + holidayfiles::kFolderName, HolidayFolder(),
                        kAppointmentServerRegistryKey);
  return result;
}

std::unique_ptr<CServerDlgBase> CPlanServerApp::CreateMainDialog() { return std::make_unique<CPlanServerDlg>(*this); }
