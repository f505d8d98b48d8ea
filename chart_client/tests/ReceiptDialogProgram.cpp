// Opens the receipt print dialog for one patient with the server's answers
// from memory, until it is closed, so that the screen-reader check reads it
// as Orca does (screens in ReceiptScreens.json).
#include <QApplication>

#include <cstdlib>
#include <string>

#include "PrintReceiptDlg.h"
#include "ReceiptFakeData.h"
#include "ScreenAppContext.h"
#include "VoiceReader.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"

namespace {

class ReceiptContext : public CScreenAppContext {
 public:
  ReceiptContext() {
    const char* home = std::getenv("HOME");
    m_settings.SetFilePath(std::string(home ? home : "/tmp") + "/ReceiptDialog.ini");
    m_zoom.Initialize();
    m_voice.Init();
  }
  std::string ProductName() override { return "領収書印刷"; }
  CVoiceReader* VoiceReader() override { return &m_voice; }
  CZvInifileBase* Settings() override { return &m_settings; }
  CZvSettingInfoBase* ZoomSettings() override { return &m_zoom; }

 private:
  CVoiceReader m_voice;
  CZvInifileBase m_settings;
  CZvSettingInfoBase m_zoom;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("ReceiptDialog");
  ReceiptContext context;
  SetAppContext(&context);
  receipttest::FakeReceiptData data;
  SetTextItem(data.person, "名前", "山田太郎");
  data.templates = {receipttest::MakeTemplate(31, CTemplate::kDovra, "経過", {{"所見", kKindText}})};
  data.visits = {receipttest::MakeVisit({50, 2024, 3, 5, 3000, 0, 0, 2, "肩こり"})};
  CurrentPrinter printer{"", 9};
  {
    CPrintReceiptDlg dialog(data, receipttest::FromReturnVisit(2024, 3, 5), printer);
    dialog.DoModal();
  }
  SetAppContext(nullptr);
  return 0;
}
