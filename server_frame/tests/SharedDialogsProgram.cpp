// Opens the shared dialogs and the server frame's own dialogs one after
// another, each until it is closed, so that the screen-reader check reads
// them as Orca does (cmake/ScreenReaderCheck.py, screens in
// SharedDialogsScreens.json).
//
// Arguments: the dialogs to open, in this order: colour, login, password,
// postal, fileinfo, startup, about; none: all of them.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FileInfoDialog.h"
#include "ScreenAppContext.h"
#include "StartupSettingsDialog.h"
#include "VoiceReader.h"
#include "YubinSelectDlg.h"
#include "ZvAboutDialog.h"
#include "ZvColorSettingDlg.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"
#include "ZvVLoginDlg.h"
#include "ZvVPasswordSettingDlg.h"

namespace {

constexpr const char* kProduct = "共有ダイアログ";
constexpr const char* kPasswordKey = "SharedDialogs";

class DialogsContext : public CScreenAppContext {
 public:
  DialogsContext() {
    const char* home = std::getenv("HOME");
    m_settings.SetFilePath(std::string(home ? home : "/tmp") + "/SharedDialogs.ini");
    m_zoom.Initialize();
    m_voice.Init();
  }
  std::string ProductName() override { return kProduct; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInifileBase* Settings() override { return &m_settings; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_zoom; }
  CZvInifileBase& IniFile() { return m_settings; }

 private:
  CVoiceReader m_voice;
  CZvInifileBase m_settings;
  CZvSettingInfoBase m_zoom;
};

std::unique_ptr<CZvVDialogBase> MakeDialog(const std::string& name, DialogsContext& context) {
  if (name == "colour") return std::make_unique<CZvColorSettingDlg>();
  if (name == "login") return std::make_unique<CZvVLoginDlg>(nullptr, kPasswordKey);
  if (name == "password") return std::make_unique<CZvVPasswordSettingDlg>(nullptr, kPasswordKey);
  if (name == "postal") {
    const std::vector<std::string> numbers = {"1000001", "1000002"};
    const std::vector<std::string> addresses = {"東京都千代田区千代田", "東京都千代田区皇居外苑"};
    auto dialog = std::make_unique<CYubinSelectDlg>(nullptr, &numbers, &addresses);
    dialog->m_strQueryLabel = "郵便番号：";
    dialog->m_strQuery = "100-000";
    return dialog;
  }
  if (name == "fileinfo") {
    // A list with names and an empty one: each is read by its row's label.
    std::vector<FileInfoField> fields = {
        {1272, "ファイル名", 1318, "/home/user/Documents/Dovra.dov", {}, 0},
        {1028, "個人情報件数", 1320, "12", {}, 0},
        {1031, "個人情報雛型数", 1324, "2", {"標準", "簡易"}, 1036},
        {1032, "初診カルテ雛型数", 1325, "0", {}, 1037},
    };
    return std::make_unique<CFileInfoDialog>(std::string(kProduct) + "のファイル情報", fields);
  }
  if (name == "startup") return std::make_unique<CStartupSettingsDialog>(context.IniFile(), kProduct, "/usr/bin/true");
  if (name == "about") return std::make_unique<CZvAboutDialog>();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("SharedDialogs");
  DialogsContext context;
  SetAppContext(&context);
  std::vector<std::string> names(argv + 1, argv + argc);
  if (names.empty()) names = {"colour", "login", "password", "postal", "fileinfo", "startup", "about"};
  int status = 0;
  for (const std::string& name : names) {
    std::unique_ptr<CZvVDialogBase> dialog = MakeDialog(name, context);
    if (!dialog) {
      std::fprintf(stderr, "unknown dialog: %s\n", name.c_str());
      status = 2;
      continue;
    }
    dialog->DoModal();
  }
  SetAppContext(nullptr);
  return status;
}
