// The name search's history, the search text, the postal-code lookups and
// search, and the mail program setting: what each decides from what is typed, and what the
// lookups make of the server's candidates.
#include "../../records/tests/ScriptedServer.h"

#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include "Archive.h"
#include "ClientTestSupport.h"
#include "DovraIniFile.h"
#include "MailerPathDlg.h"
#include "PersonSearchDlg.h"
#include "SearchStringDlg.h"
#include "TypeChars.h"
#include "YubinSearchDlg.h"
#include "YubinSelectDlg.h"
#include "YubinUtil.h"

using clienttest::Answer;
using clienttest::ScriptedServer;

namespace {

// Tests the small patient dialogs by setting their boxes and calling their handlers, with keys
// used only where focus or completion matters. Settings go through an ini file in the test's own
// folder, which the dialogs read on opening and write on OK. The postal lookups talk over a real
// socket to a scripted server that gives prepared answers. Modal dialogs opened on the way are
// answered by a handler set on the message box service, and message texts gather in boxes.
TEST(YubinSearchQuery, TheTypedTextDecidesWhetherToSearch) {
  // An address needs two full-width characters: "東京" is searched, while "ア" and the half-width
  // "ab" are too short. A postal code loses its dash and spaces, so "100-0001 " becomes "1000001"
  // and "---" leaves nothing to search.
  const struct {
    bool byAddress;
    const char* typed;
    YubinSearchStep::Kind kind;
    const char* query;
  } cases[] = {
      {true, "ア", YubinSearchStep::kTooShort, ""},    {true, "  ", YubinSearchStep::kNothing, ""},
      {true, "東京", YubinSearchStep::kSearch, "東京"}, {true, "ab", YubinSearchStep::kTooShort, ""},
      {false, "---", YubinSearchStep::kNothing, ""},   {false, "100-0001 ", YubinSearchStep::kSearch, "1000001"},
      {false, "", YubinSearchStep::kNothing, ""},
  };
  for (const auto& c : cases) {
    const YubinSearchStep step = YubinSearchQuery(c.byAddress, c.typed);
    EXPECT_EQ(step.kind, c.kind) << c.typed;
    EXPECT_EQ(step.query, c.query) << c.typed;
  }
}

class PatientDialogsTest : public clienttest::ContextFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first because the ini path is built from its m_dir.
    ContextFixture::SetUp();
    ini.SetFilePath(m_dir + "/Dovra4.ini");
  }
  CDovraIniFile ini;
};

TEST_F(PatientDialogsTest, TheNameSearchKeepsItsHistoryAndAnEmptyTextSearchesEveryone) {
  ini.SetFurigana({"ヤマダ"});
  {
    CPersonSearchDlg dlg(ini);
    dlg.OnInitDialog();
    // Full-width digits are taken as a card number: they are made half-width and lose their
    // leading zeros, so the search is on ID with "42". The history stores this converted form,
    // ahead of the older entry.
    dlg.m_cbText.setEditText("００４２");
    dlg.OnOK();
    EXPECT_EQ(dlg.m_strColumn, "ID");
    EXPECT_EQ(dlg.m_strText, "42");
  }
  std::vector<std::string> history;
  ini.GetFurigana(history);
  EXPECT_EQ(history, (std::vector<std::string>{"42", "ヤマダ"}));
  CPersonSearchDlg empty(ini);
  empty.OnInitDialog();
  empty.m_cbText.setEditText("");
  empty.OnOK();
  EXPECT_EQ(empty.m_strColumn, "");
  ini.GetFurigana(history);
  EXPECT_EQ(history, (std::vector<std::string>{"42", "ヤマダ"})) << "an empty search leaves the history";
}

// What is typed is searched as typed: the history is a list the arrow keys
// move through, never text put into the box beside the typing.
TEST_F(PatientDialogsTest, TheNameSearchTakesTheTypedTextAndOffersTheHistoryAsAList) {
  // "カンジャ03" begins with the text typed below, so completion inside the box would add the "3" and
  // select it.
  ini.SetFurigana({"カンジャ03", "ヤマダ"});
  CPersonSearchDlg dlg(ini);
  dlg.show();
  dlg.activateWindow();
  // Focus and key handling depend on the window being active, so the test waits for that before it
  // types.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg, 3000));
  ASSERT_TRUE(dlg.m_cbText.lineEdit()->hasFocus());
  clienttest::TypeChars(&dlg.m_cbText, "カンジャ0");
  EXPECT_EQ(dlg.m_cbText.currentText().toStdString(), "カンジャ0") << "nothing completed in place";
  EXPECT_FALSE(dlg.m_cbText.lineEdit()->hasSelectedText());
  QTest::keyClick(&dlg.m_cbText, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), IDOK);
  EXPECT_EQ(dlg.m_strText, "カンジャ0");

  CPersonSearchDlg again(ini);
  again.show();
  again.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&again, 3000));
  QTest::keyClick(&again.m_cbText, Qt::Key_Down);
  const std::string first = again.m_cbText.currentText().toStdString();
  // The history now starts with "カンジャ0", then "カンジャ03". Which one the first Down reaches depends
  // on whether the box opens with no current entry or already on the first, and both are accepted.
  EXPECT_TRUE(first == "カンジャ0" || first == "カンジャ03") << "Down walks the history: " << first;
  again.hide();
}

TEST_F(PatientDialogsTest, TheSearchTextMustHoldMoreThanSpaces) {
  CSearchStringDlg dlg;
  dlg.OnInitDialog();
  // One full-width and one half-width space: both kinds count as blank.
  dlg.m_editText.setText("　 ");
  dlg.OnOK();
  EXPECT_EQ(boxes, std::vector<std::string>{"文字列を入力してください。"});
  EXPECT_EQ(dlg.result(), 0) << "the dialog stays open";
  dlg.m_editText.setText(QString(101, QChar(0x3042)));
  EXPECT_EQ(dlg.m_editText.text().size(), 100) << "a 101st character cannot be typed";
  dlg.OnOK();
  // The size is in UTF-8 bytes: U+3042 takes three, so 100 characters make 300.
  EXPECT_EQ(dlg.m_strText.size(), 300u);
}

TEST_F(PatientDialogsTest, TheMailProgramSettingStoresWhatTheBoxHoldsEvenEmpty) {
  ini.SetMailer("/usr/bin/old-mailer");
  CMailerPathDlg dlg(ini);
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.m_editPath.Text(), "/usr/bin/old-mailer");
  // An emptied box must overwrite the stored path, not be taken as "no change".
  dlg.m_editPath.setText("");
  dlg.OnOK();
  EXPECT_EQ(ini.GetMailer(), "");
}

TEST_F(PatientDialogsTest, TheMailProgramChosenWithBrowseIsKeptAsItsFileIsNamed) {
  const std::string folder = testsupport::makeTempDir("mailer");
  const std::string program = folder + "/thunderbird";
  ASSERT_TRUE(testsupport::writeFile(program, "#!/bin/sh\n"));
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  CMailerPathDlg dlg(ini);
  dlg.OnInitDialog();
  QStringList filters;
  // The handler stands in for the user while the chooser is open. The cast to a reference throws
  // if some other dialog appears, and the filters are copied out because the chooser is not at
  // hand after OnBrowse returns.
  m_context.MessageBoxes().SetModalHandler([&](QDialog& dialog) {
    auto& chooser = dynamic_cast<QFileDialog&>(dialog);
    filters = chooser.nameFilters();
    chooser.selectFile(QString::fromStdString(program));
    return IDOK;
  });
  dlg.OnBrowse();
  EXPECT_EQ(dlg.m_editPath.Text(), program) << "no extension is added";
  ASSERT_FALSE(filters.isEmpty());
  EXPECT_TRUE(filters.front().endsWith("(*)")) << filters.front().toStdString() << ": a program without extension is listed";
  dlg.OnOK();
  EXPECT_EQ(ini.GetMailer(), program);
}

// A lookup answer: the counted body holding the codes' and addresses' images.
std::string LookupBody(const std::vector<std::string>& codes, const std::vector<std::string>& addresses) {
  std::string segments;
  // Codes come first, then addresses, each as a length followed by its archived string array. The
  // outer count covers both segments including their own lengths.
  for (const auto* list : {&codes, &addresses}) {
    Archive ar;
    ar.WriteStringArray(*list);
    segments += IntToBytes(static_cast<int>(ar.buffer().size())) + ar.buffer();
  }
  return IntToBytes(static_cast<int>(segments.size())) + segments;
}

class YubinLookupTest : public PatientDialogsTest {
 protected:
  void SetUp() override {
    PatientDialogsTest::SetUp();
    socket.SetServer("127.0.0.1", server.port());
    socket.SetResponseTimeout(3000);
    ASSERT_EQ(socket.Connect(), 0);
  }
  // Declared before the socket, so the socket is destroyed first, while the server still exists.
  ScriptedServer server;
  CClientSocket socket;
};

TEST_F(YubinLookupTest, OneCandidateIsTakenAndSeveralAreChosen) {
  const std::vector<std::string> two = {"1000001", "0300801"};
  const std::vector<std::string> places = {"東京都千代田区千代田", "青森県青森市新町"};
  // The answers are queued in the order the lookups below ask for them. The one with two
  // candidates is there twice, once for the choice and once for the cancel.
  server.Add(Answer(true, 0, "YUBIN.GETADDR 1000001", LookupBody({"1000001"}, {"東京都千代田区千代田"})));
  server.Add(Answer(true, 0, "YUBIN.GETNUMB 新町", LookupBody(two, places)));
  server.Add(Answer(true, 0, "YUBIN.GETNUMB 新町", LookupBody(two, places)));
  server.Add(Answer(false, 0x21, "YUBIN.GETADDR 9999999"));
  CYubinUtil yubin(socket);

  std::string code;
  EXPECT_EQ(yubin.GetAddr("1000001", code), "東京都千代田区千代田");
  EXPECT_EQ(code, "1000001") << "a single candidate's code as the server sends it";

  std::string label, query;
  m_context.MessageBoxes().SetModalHandler([&](QDialog& dialog) {
    auto& choice = dynamic_cast<CYubinSelectDlg&>(dialog);
    choice.OnInitDialog();
    label = choice.m_strQueryLabel;
    query = choice.m_strQuery;
    // Rows count from 0, so this picks the second candidate, Aomori. Its code arrives as "0300801"
    // and GetNumb returns it with the dash.
    SelectListItem(&choice.m_listCandidates, 1, false);
    choice.OnOK();
    return IDOK;
  });
  std::string address;
  EXPECT_EQ(yubin.GetNumb("新町", address), "030-0801");
  EXPECT_EQ(address, "青森県青森市新町");
  EXPECT_EQ(label, "住所：");
  EXPECT_EQ(query, "新町");

  m_context.MessageBoxes().SetModalHandler([](QDialog&) { return IDCANCEL; });
  // A cancelled choice has its own return value, distinct from the empty text given when nothing
  // is found, and shows no message.
  EXPECT_EQ(yubin.GetNumb("新町", address), CYubinUtil::kCancelled);

  EXPECT_EQ(yubin.GetAddr("9999999", code), "");
  EXPECT_EQ(boxes, std::vector<std::string>{"住所が見つかりません。"});
}

TEST_F(YubinLookupTest, TheSearchDialogListsCodesWithTheirDashAndCopiesByMode) {
  server.Add(Answer(true, 0, "YUBIN.GETADDR 0300801", LookupBody({"0300801"}, {"青森県青森市新町"})));
  CYubinSearchDlg dlg(socket);
  dlg.OnInitDialog();
  dlg.m_editCode.setText("030-0801");
  dlg.DoSearch();
  ASSERT_EQ(dlg.m_list.GetItemCount(), 1);
  EXPECT_EQ(dlg.m_list.GetItemText(0, 0), "030-0801");
  // The first row is already selected after the search, so copying works without a click.
  EXPECT_EQ(dlg.m_list.GetFirstSelectedRow(), 0);
  dlg.OnCopy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "青森県青森市新町") << "by code the address is copied";
  EXPECT_EQ(boxes, std::vector<std::string>{"クリップボードにコピーしました。"});
  boxes.clear();
  dlg.OnByAddress();
  dlg.m_editAddress.setText("ア");
  dlg.DoSearch();
  EXPECT_EQ(boxes, std::vector<std::string>{"全角２文字以上指定してください。"});
  // The one frame is the earlier search by code; the refused address added none.
  EXPECT_EQ(server.frames().size(), 1u) << "a short address is not sent";
}

TEST_F(PatientDialogsTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  ini.SetFurigana({"ヤマダ"});
  ini.SetMailer("/usr/bin/thunderbird");
  // Left unconnected: the postal dialog is only looked at here, not searched with.
  CClientSocket socket;
  struct Screen {
    const char* name;
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
  } screens[] = {
      {"name-search", [&] { return std::make_unique<CPersonSearchDlg>(ini); }},
      {"search-text", [] { return std::make_unique<CSearchStringDlg>(); }},
      {"mail-program", [&] { return std::make_unique<CMailerPathDlg>(ini); }},
      {"postal-search", [&] { return std::make_unique<CYubinSearchDlg>(socket); }},
  };
  for (const Screen& s : screens) {
    // Each dialog is made when its turn comes and destroyed before the next, so no two are open
    // together.
    const std::unique_ptr<CZvVDialogBase> dialog = s.make();
    const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, *dialog, s.name);
    EXPECT_TRUE(faults.empty()) << s.name << ":\n" << looktest::Listed(faults);
  }
}

}  // namespace
