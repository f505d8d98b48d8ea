/*
 * Puts the chart server together. The constructor hands the base class its fixed names and port,
 * then builds the data manager around pointers to the settings and print formats that the
 * application owns. InitialSetup lets the base class start up first, rebuilds the manager if the
 * port has changed, and then adds what depends on the final manager. The main dialog is made from
 * the finished application, so InitialSetup has to come before CreateMainDialog.
 */
#include "DovraServerApp.h"

#include <filesystem>

#include "DovraSvrDlg.h"
#include "FileHelpers.h"
#include "KnownFolders.h"
#include "PasswordStore.h"
#include "ProgramStart.h"
#include "Registry.h"
#include "Trace.h"
#include "VersionText.h"

namespace {
// The result is an argument of the base class constructor, so it is made before any member exists
// and may use only constants.
ServerAppConfig ChartAppConfig() {
  ServerAppConfig c;
  c.productName = CDovraServerApp::kProductName;
  c.exeName = "DovraServer4";
  c.iniName = "DovraServer4.ini";
  c.iniTemplate = "DEFAULT_DovraServer4.ini";
  c.logName = "RERODUVADARAZA.txt";
  c.registryKey = kChartServerRegistryKey;
  c.traceName = "CDovraServerApp";
  c.tcpPort = CDovraServerApp::kTcpPort;
  c.portVariable = CDovraServerApp::kPortVariable;
  c.minBackLog = 1;
  return c;
}
}  // namespace

// Code 0 gives an empty text. A code without a case still gives a message with its number, so 45
// becomes "コード 45 のエラーが発生しました。". A new result code of the data manager needs its case here.
std::string DovraServerErrorMessage(int code) {
  switch (code) {
    case 0: return std::string();
    case 1: return "サーバーのデータベース処理でエラーがありました。";
    case 2: return "メモリ不足が発生しました。";
    case 4: return "データベースのファイルが見つかりません。";
    case 5: return "データベース接続に失敗しました。";
    case 6: return "データベースに接続されていません。";
    case 7: return "データベースのファイルコピーに失敗しました。";
    case 8: return "データベースのファイル保存（コピー）に失敗しました。";
    case 9: return "スキーマファイルが見つかりません。";
    case 10: return "CSVファイルからのインポートに失敗しました。";
    case 11: return "CSVファイルへののエクスポートに失敗しました。";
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
    case 27: return "診療所情報フォーマット定義ファイルが見つかりませんでした。";
    case 28: return "ファイルに診療所設定項目定義がありません。";
    case 29: return "印刷雛型の項目定義ファイルが見つかりませんでした。";
    case 30: return "印刷雛型のファーマット定義ファイルが見つかりませんでした。";
    case 31: return "カード印刷用設定ファイルが見つかりませんでした。";
    case 32: return "郵便番号ファイルが見つかりません。";
    case 33: return "郵便番号から住所への変換ができませんでした。";
    case 34: return "住所から郵便番号への変換ができませんでした。";
    case 35: return "カルテは保存しましたが、ヨルベ帳への登録に失敗しました。";
    case 36: return "この設定はサーバーのパソコンでのみ変更できます。";
    case 37: return "データベースのファイルに書き込みできません（読み取り専用です）。書き込みできるファイルを開いてください。";
    case 38: return "データベースのファイルが削除されたか置き換えられたため、書き込みを止めています。ファイルを開き直してください。";
    case 39: return "データベースのファイルが他のプログラムに使用されているため開けませんでした。しばらくしてからやり直してください。";
    case 40: return "文字コードの正しくない文字が含まれています。";
    case 41: return "文字数が多すぎる項目があります。";
    case 42: return "名前に使えない文字が含まれているか、名前が長すぎます。";
    case 43: return "指定されたファイルはヨルベ帳のデータベースではありません。";
    case 44: return "設定値に改行などの制御文字、前後の空白、囲みの引用符は使えません。長さは半角259文字までです。";
    default: return "コード " + std::to_string(code) + " のエラーが発生しました。";
  }
}

CDovraServerApp::CDovraServerApp() : CServerApp(ChartAppConfig()) {
  // Relies on the base class constructor having set m_strDataFolder.
  m_printFormats.SetFolder(m_strDataFolder + "/PRINTFMT");
  ChartServerContext context;
  // The manager keeps bare pointers to these two members. They are declared before m_dataManager
  // in the class and so are destroyed after it; keep that order.
  context.settings = &m_ini;
  context.printFormats = &m_printFormats;
  // Captures the application, not the value, so each call reads the state of that moment.
  context.serverState = [this] { return m_nServerState; };
  context.version = SuiteVersion();
  m_dataManager = std::make_unique<DOV_SvrDataManager>(m_config.tcpPort, std::move(context));
}

CDovraServerApp::~CDovraServerApp() = default;

std::string CDovraServerApp::GetErrorMessage(int code) { return DovraServerErrorMessage(code); }

// Runs at every start, so it has to be repeatable: without a shipped folder it does nothing, and a
// file already in the data folder is left as it is, with any changes made to it. A file that fails
// to copy does not stop the start.
void CDovraServerApp::InstallPrintFormats() {
  namespace fs = std::filesystem;
  const std::string from = ShippedDataFolder() + "/PRINTFMT";
  const std::string to = m_printFormats.GetFolder();
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return;
  fs::create_directories(to, ec);
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    // The extension is compared exactly, so "A.ptm" is taken and "A.PTM" is passed over.
    if (!entry.is_regular_file() || entry.path().extension() != ".ptm") continue;
    const fs::path target = fs::path(to) / entry.path().filename();
    if (!fs::exists(target, ec)) fs::copy_file(entry.path(), target, ec);
  }
}

// The steps after the base class call run whatever it returned, and its result is handed back
// unchanged.
bool CDovraServerApp::InitialSetup(std::string& error, int argc, char** argv) {
  const bool result = CServerApp::InitialSetup(error, argc, argv);
  // The port may have come from the environment: the data manager follows it.
  if (m_nTcpPort != m_dataManager->TcpPort()) {
    // The context is copied out of the old manager, which the assignment below destroys. A
    // reference taken earlier from DataManager() is dead after that.
    ChartServerContext context = m_dataManager->Context();
    m_dataManager = std::make_unique<DOV_SvrDataManager>(m_nTcpPort, std::move(context));
  }
  // Has to follow the possible replacement above, since a callback set on the old manager would be
  // lost with it.
  m_dataManager->SetSaveDBFileName([this](const std::string& path) { m_ini.SaveDBFileName(path); });
  WriteTrace("[CDovraServerApp::InitialSetup] □ 郵便番号フォルダ : <%s>\n", (m_strDataFolder + "/YubinData").c_str());
  // A copy read at start; RendoSettings() hands out this copy and does not read the file again.
  m_rendo = m_ini.LoadRendoSettings();
  // The chart client on this computer takes the server installed here by
  // this record, and then connects to it as its admin client.
  if (!RegistryKey(kServerVersionKey).SetString(kServerVersionValue, GetProductVersionText(3)))
    WriteTrace("[CDovraServerApp::InitialSetup] ▲ バージョン記録失敗\n");
  InstallPrintFormats();
  return result;
}

// The dialog's constructor takes a reference to the current data manager, so the manager must not
// be replaced once the dialog exists.
std::unique_ptr<CServerDlgBase> CDovraServerApp::CreateMainDialog() { return std::make_unique<CDovraSvrDlg>(*this); }
