// Every screen the chart client's menus open, against the chart server
// program itself with a patient and charts stored, as a user who sees a
// little sees it: each dialog at the program's zoom and the largest, and the
// main window with the views that open in it.
#include "../../chart_server/tests/ServerProcess.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "ChartSeed.h"
#include "ClientTestSupport.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "MainFrame.h"
#include "PasswordStore.h"
#include "ScreenLook.h"
#include "StandardPrintDialog.h"
#include "ZvSettingInfoBase.h"
#include "ZvVFileDialog.h"
#include "TestSupport.h"
#include "tests/LookCheck.h"

using namespace dovra;

namespace {

class ScreensLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = testsupport::makeTempDir("screens-look");
    servertest::ServerProcess::MakeFolders(m_root);
    const int port = servertest::FreePortPair();
    ASSERT_NE(port, 0);
    ASSERT_TRUE(m_server.Start(testsupport::binDir() + "/DovraServer4", m_root, port, testsupport::binDir() + "/data"));
    InstallScreenLook();
    app = std::make_unique<CDovraApp>(&CMainFrame::Make);
    app->Ini().SetFilePath(m_root + "/Dovra4.ini");
    app->ZoomSettings()->Initialize();
    // As the program starts: every screen at 14 points.
    app->ZoomSettings()->m_nCurrentSize = CDovraApp::kStartFontSize;
    app->ZoomSettings()->m_dCurrentScale = CZvSettingInfoBase::SizeToScale(CDovraApp::kStartFontSize);
    app->MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request.text);
      return m_boxAnswer;
    });
    app->MessageBoxes().SetModalHandler([this](QDialog& dialog) { return Look(dialog); });
    ASSERT_TRUE(app->CreateMainWindow());
    app->m_bStarting = false;
    app->m_nAdmin = 1;
    ASSERT_EQ(m_server.ConnectWhenListening(app->Socket(), port), "");
    ASSERT_EQ(clienttest::SeedCharts(app->Socket(), m_seed), "");
    Frame()->resize(1280, 960);
    Frame()->show();
    Pump();
  }
  void TearDown() override {
    if (app) app->MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
    app.reset();
    Pump();
    m_server.Stop();
  }
  CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->MainFrame()); }
  static void Pump() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // A dialog run modally: its faults are kept under the command's name and
  // the class of the dialog; the first is answered as the case says, any
  // that follow are cancelled.
  int Look(QDialog& dialog) {
    const std::string name = m_screen + "-" + std::to_string(m_dialogs + 1);
    std::vector<std::string> faults;
    if (auto* zooming = dynamic_cast<CZvVDialogBase*>(&dialog)) {
      dialog.show();
      Pump();
      faults = looktest::TextSizeFaults(dialog, CDovraApp::kStartFontSize);
      for (const std::string& f : looktest::FaultsAtEveryZoom(*zooming, name)) faults.push_back(f);
    }
    else {
      faults = looktest::FaultsAtEveryZoom(dialog, name, [] {});
    }
    for (const std::string& f : faults) m_faults.push_back(name + ": " + f);
    ++m_dialogs;
    if (m_dialogs == 1 && m_acceptFirst) {
      // Its own OK, as the user's: what it chose is taken.
      dialog.accept();
      dialog.hide();
      return dialog.result() == IDOK ? IDOK : IDCANCEL;
    }
    dialog.hide();
    dialog.setResult(IDCANCEL);
    return IDCANCEL;
  }
  void Select(int kind) {
    TreeNodeInfo& selection = app->CurrentSelection();
    selection.kind = kind;
    selection.personId = m_seed.patient;
    selection.iniDovraId = m_seed.firstVisit;
    selection.recordId = kind == kKindIniDovra ? m_seed.firstVisit : kind == kKindReDovra ? m_seed.visit : m_seed.patient;
    selection.name = "山田太郎";
  }

  std::string m_root;
  servertest::ServerProcess m_server;
  clienttest::ChartSeed m_seed;
  std::unique_ptr<CDovraApp> app;
  std::vector<std::string> boxes;
  std::string m_screen;
  bool m_acceptFirst = false;
  int m_boxAnswer = IDCANCEL;
  int m_dialogs = 0;
  std::vector<std::string> m_faults;
};

TEST_F(ScreensLookTest, EveryScreenOfTheMenusShowsItsTextsAndFrames) {
  looktest::SaveShot(*Frame(), "chart-main");
  auto* area = Frame()->findChild<QMdiArea*>();
  ASSERT_NE(area, nullptr);
  const QList<QMdiSubWindow*> standing = area->subWindowList();
  for (const std::string& f : looktest::LookFaults(*Frame())) m_faults.push_back("main window: " + f);
  struct Screen {
    unsigned command;  // 0: the program link brings `link`
    const char* name;
    int selection;
    bool acceptFirst;  // the first dialog chooses, and the screen it leads to opens
    bool password = false;  // a start-up password is set
    const char* link = nullptr;  // the patient the appointment program asks for
  } screens[] = {
      {ID_SEARCH_NAME, "name-search", kKindNone, false},
      {ID_SEARCH_CONDITION, "condition-search", kKindNone, false},
      {ID_SUMMARY, "summary", kKindNone, true},
      {ID_YUBIN_SEARCH, "postal-search", kKindNone, false},
      {ID_NEW_PERSON, "new-patient", kKindNone, false},
      {ID_NEW_INIDOVRA, "new-first-visit", kKindPerson, true},
      {ID_FIXED_CHARGE, "fixed-charge", kKindPerson, false},
      {ID_COLOR_SETTING, "colours", kKindNone, false},
      {ID_MAILER_SETTING, "mail-program", kKindNone, false},
      {ID_PASSWORD_SETTING, "password", kKindNone, false},
      // The current password is taken, and the new one is asked for.
      {ID_PASSWORD_CHANGE, "password-change", kKindNone, true, true},
      {ID_CLINIC_INFO, "clinic", kKindNone, false},
      {ID_RENDO_SETTING, "cash-book-link", kKindNone, false},
      {ID_YUBIN_UPDATE, "postal-update", kKindNone, false},
      {ID_TEMPLATE_PERSON, "patient-templates", kKindNone, false},
      {ID_TEMPLATE_INIDOVRA, "first-visit-templates", kKindNone, false},
      {ID_TEMPLATE_REDOVRA, "return-visit-templates", kKindNone, false},
      {ID_PRINT_TEMPLATES, "print-templates", kKindNone, false},
      {ID_PRINT_ISSUED, "receipt", kKindReDovra, false},
      {ID_PRINT_CARD_FRONT, "card", kKindPerson, true},
      {ID_PRINT_POSTCARD, "postcard", kKindNone, true},
      {ID_APP_ABOUT, "about", kKindNone, false},
      // A patient nobody matches, registered as the link offers: the
      // template chooser, then the new patient's form.
      {0, "program-link", kKindNone, true, false, "フリガナ=ダレモイナイ"},
  };
  for (const Screen& s : screens) {
    m_screen = s.name;
    m_acceptFirst = s.acceptFirst;
    m_dialogs = 0;
    Select(s.selection);
    SetPasswordON(CDovraApp::kRegistryKey, s.password ? 1 : 0);
    SetPersonKey(CDovraApp::kRegistryKey, s.password ? "abcd" : "");
    if (s.link) {
      m_boxAnswer = IDYES;
      app->Document()->UpdateAllViews(nullptr, ID_LINK_SELECT_PERSON, std::string(s.link));
      for (int i = 0; i < 100 && m_dialogs == 0; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      m_boxAnswer = IDCANCEL;
    } else {
      ASSERT_TRUE(Frame()->CommandEnabled(s.command)) << s.name;
      Frame()->OnCommand(s.command);
    }
    Pump();
    // A view fills itself from the server's answers before it shows.
    for (int i = 0; s.acceptFirst && i < 100 && area->subWindowList().size() == standing.size(); ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(m_dialogs, 0) << s.name << ": no dialog opened";
    // A view the command opened in a window of its own.
    std::vector<QMdiSubWindow*> opened;
    for (QMdiSubWindow* window : area->subWindowList())
      if (!standing.contains(window)) opened.push_back(window);
    if (opened.empty()) continue;
    for (QMdiSubWindow* window : opened) window->showMaximized();
    Pump();
    looktest::SaveShot(*Frame(), std::string("chart-") + s.name);
    for (const std::string& f : looktest::LookFaults(*Frame())) m_faults.push_back(std::string(s.name) + " view: " + f);
    for (QMdiSubWindow* window : opened)
      for (const std::string& f : looktest::TextSizeFaults(*window, CDovraApp::kStartFontSize))
        m_faults.push_back(std::string(s.name) + " view: " + f);
    for (QMdiSubWindow* window : opened) window->close();
    Pump();
    // Known and still open: the window behind a closed one is not made to
    // fill the main window again; the shot shows it.
    looktest::SaveShot(*Frame(), std::string("chart-main-after-") + s.name);
    for (const std::string& f : looktest::LookFaults(*Frame()))
      m_faults.push_back(std::string(s.name) + " closed, main window: " + f);
  }
  SetPasswordON(CDovraApp::kRegistryKey, 0);
  SetPersonKey(CDovraApp::kRegistryKey, "");
  EXPECT_NE(std::find(boxes.begin(), boxes.end(), "該当データは見つかりませんでした。\nこの情報を登録しますか？"), boxes.end())
      << "the link offered the patient nobody matches";
  EXPECT_TRUE(m_faults.empty()) << looktest::Listed(m_faults);
}

// Qt's own file and print dialogs, which the programs open as they are:
// shown through Qt's Japanese translations, with no English left.
class QtDialogsLookTest : public clienttest::ContextFixture {
 protected:
  static void Pump() {
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
};

TEST_F(QtDialogsLookTest, FileAndPrintDialogsShowJapanese) {
  InstallScreenLook();
  std::vector<std::string> faults;
  int seen = 0;
  int listed = 0;
  m_context.MessageBoxes().SetModalHandler([&](QDialog& dialog) {
    const std::string name = std::string("qt-") + dialog.metaObject()->className();
    dialog.resize(900, 640);
    dialog.show();
    Pump();
    looktest::SaveShot(dialog, name);
    for (const std::string& f : looktest::LookFaults(dialog)) faults.push_back(name + ": " + f);
    // The kind of each entry the chooser lists.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
      const QModelIndex folder = model->index(model->rootPath());
      for (int i = 0; i < 100 && model->rowCount(folder) < 2; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      listed += model->rowCount(folder);
      for (int row = 0; row < model->rowCount(folder); ++row) {
        const QString type = model->index(row, 2, folder).data().toString();
        if (type.contains("Folder") || type.contains("File"))
          faults.push_back(name + ": type \"" + type.toStdString() + "\" in English");
      }
    }
    ++seen;
    dialog.hide();
    return IDCANCEL;
  });
  // A folder with a folder and a file to list.
  std::filesystem::create_directories(m_dir + "/list/folder");
  ASSERT_TRUE(testsupport::writeFile(m_dir + "/list/患者.csv", "ID\n"));
  const QString before = QDir::currentPath();
  QDir::setCurrent(QString::fromStdString(m_dir + "/list"));
  CZvVFileDialog open(true, "csv", nullptr, ofn::kHideReadOnly | ofn::kFileMustExist, "CSVファイル(*.csv)|*.csv||");
  open.DoModal();
  CZvVFileDialog save(false, "csv", "患者.csv", ofn::kHideReadOnly | ofn::kOverwritePrompt, "CSVファイル(*.csv)|*.csv||");
  save.DoModal();
  PrintDialogData data;
  EXPECT_EQ(RunPrintDialog(nullptr, PrinterDevMode(), 1, 2, data), nullptr);
  QDir::setCurrent(before);
  EXPECT_EQ(seen, 3);
  EXPECT_GT(listed, 0) << "the choosers listed the folder";
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
