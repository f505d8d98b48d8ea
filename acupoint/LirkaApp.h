// The acupoint reference program: its folders, speech, settings and data
// files, checked at start, and the main dialog it runs until the end.
#pragma once

#include "AnaData.h"
#include "ScreenAppContext.h"
#include "LirkaIniFile.h"
#include "LirkaSettingInfo.h"
#include "RucyuData.h"
#include "VoiceReader.h"
#include "ZvInputScope.h"
#include "ZvSingleProccess.h"

#include <memory>
#include <string>
#include <vector>

class CKeyFeed;
class CLirkaDlg;

class CLirkaApp : public CScreenAppContext {
 public:
  static constexpr const char* kProductName = "ポルタナ Ver4";
  static constexpr const char* kExeName = "Lirka4";
  static constexpr const char* kIniName = "Lirka4.ini";
  static constexpr const char* kIniTemplate = "DEFAULT_Lirka4.ini";
  static constexpr const char* kManualName = "Lirka4_Manual.txt";
  static constexpr const char* kHelpProgram = "OrloHelp4";
  static constexpr const char* kChartProgram = "Dovra4";
  // The start check's texts.
  static constexpr const char* kIniFailed = "Iniファイル初期化失敗";
  static constexpr const char* kNoAnaFile = "穴名データファイルがありません。";
  static constexpr const char* kNoRucyuFile = "流中データファイルがありません。";
  static constexpr const char* kNoIndications = "主治症名データが取得できませんでした。";
  static constexpr const char* kInitFailed = "初期化に失敗したためアプリケーションを終了します。";

  // Folders from the running executable; becomes the process's context.
  CLirkaApp();
  ~CLirkaApp() override;
  CLirkaApp(const CLirkaApp&) = delete;
  CLirkaApp& operator=(const CLirkaApp&) = delete;

  // The whole run: start, the main dialog, the end. The exit code.
  int Run();
  // The start up to the main dialog, made but not yet shown; null when the
  // program must end
  // (another instance was brought to the front, or the data check failed).
  std::unique_ptr<CLirkaDlg> Start();
  // Settings file, zoom settings and the two data files; on a failure one
  // message lists them all and false comes back.
  bool InitData();
  const std::string& InitErrors() const { return m_strInitErrors; }

  // IAppContext
  std::string ProductName() override { return kProductName; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInifileBase* Settings() override { return &m_ini; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_zoom; }
  double DialogScale() override;
  CZvInputScope* InputScope() override { return &m_inputScope; }

  CVoiceReader& Voice() { return m_voice; }
  CLirkaIniFile& Ini() { return m_ini; }
  const CAnaData& AnaData() const { return m_ana; }
  const CRucyuData& RucyuData() const { return m_rucyu; }
  const std::vector<std::string>& IndicationNames() const { return m_indications; }

  const std::string& ProgramFolder() const { return m_strProgramFolder; }
  const std::string& DataFolder() const { return m_strDataFolder; }
  const std::string& HelpProgramPath() const { return m_strHelpPath; }
  const std::string& ChartProgramPath() const { return m_strChartPath; }
  std::string ManualPath() const { return m_strDataFolder + "/" + kManualName; }

 private:
  void AddError(const std::string& line);

  std::string m_strProgramFolder;
  std::string m_strDataFolder;
  std::string m_strHelpPath;
  std::string m_strChartPath;
  CVoiceReader m_voice;
  CZvInputScope m_inputScope;
  CLirkaIniFile m_ini;
  CLirkaSettingInfo m_zoom;
  CAnaData m_ana;
  CRucyuData m_rucyu;
  std::vector<std::string> m_indications;
  CZvSingleProccess m_single;
  // Keys from standard input, for a test that drives the program itself.
  std::unique_ptr<CKeyFeed> m_keyFeed;
  std::string m_strInitErrors;
};
