// Printing through the real chart client against the real chart server,
// with keys only: the administration's print commands, the choice of a
// print template, the postcard address list and the card print dialog, and
// the system's print dialog confirmed with Enter, which prints to a PDF file
// on a computer without printers. The PDF is read back with pdftotext; the
// speech and the server's records are checked.
#include "ClientProcessFixture.h"

#include "ClientSocket.h"
#include "PdfWords.h"
#include "PersonRequest.h"
#include "PrintTemplateRequest.h"

#include <map>

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class PrintProcessTest : public ClientProcessFixture {
 protected:
  // Adds patients and sets a template's texts as another client would.
  void PrepareServer() {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    if (HasFatalFailure()) return;
    CPersonRequest persons(socket);
    const struct {
      const char* name;
      const char* kana;
      const char* code;
      const char* address;
    } patients[] = {
        {"秋山一郎", "アキヤマイチロウ", "100-0001", "東京都千代田区千代田1-1"},
        {"伊藤花子", "イトウハナコ", "530-0001", "大阪府大阪市北区梅田2-2"},
        {"上田次郎", "ウエダジロウ", "460-0001", "愛知県名古屋市中区三の丸3-3"},
    };
    for (const auto& p : patients) {
      CPerson patient;
      patient.SetItemText("名前", p.name);
      patient.SetItemText("フリガナ", p.kana);
      patient.SetItemText("郵便番号", p.code);
      patient.SetItemText("住所１", p.address);
      int id = 0;
      ASSERT_EQ(persons.Add(patient, id), 0) << p.kana;
      ids[p.kana] = id;
    }
    CPrintTemplateRequest templates(socket);
    SetTemplateText(templates, 8, "診療所名", "さくら鍼灸院");
    if (HasFatalFailure()) return;
    if (!m_senderAddress.empty()) SetTemplateText(templates, 5, "差出人住所", m_senderAddress);
  }

  // One text of the first template of a print kind.
  static void SetTemplateText(CPrintTemplateRequest& templates, int kind, const char* item, const std::string& text) {
    std::vector<DataItemMap> list;
    ASSERT_EQ(templates.GetList(kind, list), 0);
    ASSERT_FALSE(list.empty()) << kind;
    const int id = list.front().Find("ID")->GetInt();
    DataItemMap values;
    ASSERT_EQ(templates.GetData(id, values), 0);
    values.SetItemText(item, text);
    ASSERT_EQ(templates.Update(id, values), 0);
  }

  // The PDF files the print dialog left in the home folder.
  std::vector<std::string> PdfFiles() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(m_root + "/home"))
      if (entry.path().extension() == ".pdf") files.push_back(entry.path().string());
    return files;
  }

  // In the system's print dialog, the way a keyboard user prints to a file:
  // from the printer list Tab to the file name, type the name after the
  // folder it shows (the home folder), and Enter.
  void PrintToFile(ClientProcess& client, const std::string& name) {
    std::this_thread::sleep_for(1s);
    for (const char* key : {"Tab", "Tab", "End"}) client.Type(key);
    for (char c : name) client.Type(std::string(1, c));
    client.Type("Return");
  }

  static std::string PageText(const std::string& pdf, int page) {
    std::string all;
    for (const auto& word : testsupport::PdfWords(pdf, page)) all += word.text;
    return all;
  }

  // The program started on the prepared server, every patient found, the
  // caret on the first, and the postcard view of the first postcard template
  // opened from the menu; null (with the failure) when a step fails.
  std::unique_ptr<ClientProcess> OpenPostcardList() {
    StartServer();
    PrepareServer();
    if (HasFatalFailure()) return nullptr;
    auto client = StartClient(m_port);
    if (!Said(kConnected)) {
      ADD_FAILURE() << "not connected: " << ::testing::PrintToString(Spoken());
      return nullptr;
    }
    SearchEveryPatient(*client, "個人情報該当件数は3件です。");
    if (HasFatalFailure()) return nullptr;
    // The caret on the first patient, whose record the data pane shows.
    client->Type("Down");
    if (!Traced("○ 表示 nKind = 1")) {
      ADD_FAILURE() << "no record shown: " << ::testing::PrintToString(Spoken());
      return nullptr;
    }
    // 管理 > 印刷 > ハガキ宛名印刷, then the first postcard template.
    for (const char* key : {"Alt+A", "P", "1"}) client->Type(key);
    if (!Traced("コマンド 32924")) {
      ADD_FAILURE() << "the postcard command did not run: " << ::testing::PrintToString(ClientTrace());
      return nullptr;
    }
    client->Type("Alt+O");  // OK chooses; Enter would open the template to edit
    if (!Said("印刷対象の一覧(3件検索)")) {
      ADD_FAILURE() << "no postcard list: " << ::testing::PrintToString(Spoken())
                    << ::testing::PrintToString(ClientTrace());
      return nullptr;
    }
    return client;
  }

  // The key that closes a window over the postcard list: after what the
  // closing says, the list has the keys again on the row it had, said
  // once, and Down takes the second patient.
  void BackOntoTheFirstRow(ClientProcess& client, const char* key, Texts row = {}) {
    const std::size_t before = Spoken().size();
    client.Type(key);
    row.push_back(" 名前 秋山一郎 チェックあり  郵便番号 100-0001 住所 東京都千代田区千代田1-1 ");
    ASSERT_TRUE(WaitFor([&] { return Spoken().size() >= before + row.size(); }, 10s))
        << ::testing::PrintToString(Spoken()) << ::testing::PrintToString(ClientTrace());
    std::this_thread::sleep_for(1s);
    const Texts all = Spoken();
    EXPECT_EQ(Texts(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), row)
        << ::testing::PrintToString(all);
    client.Type("Down");
    EXPECT_TRUE(Said(" 名前 伊藤花子 チェックあり  郵便番号 530-0001 住所 大阪府大阪市北区梅田2-2 ", 10s))
        << ::testing::PrintToString(Spoken());
  }

  std::map<std::string, int> ids;
  std::string m_senderAddress;  // the postcard template's, when set
};

TEST_F(PrintProcessTest, PostcardsForTheCheckedPatientsPrintOnePagePerRowFromTheKeyboard) {
  auto client = OpenPostcardList();
  ASSERT_NE(client, nullptr);
  // The view's own menu bar: 選択 > チェックをすべて解除する, then
  // すべてチェックする, never the main window's 設定 menu.
  for (const char* key : {"Alt+S", "R"}) client->Type(key);
  ASSERT_TRUE(Traced("コマンド 32965")) << ::testing::PrintToString(ClientTrace());
  for (const char* key : {"Alt+S", "A"}) client->Type(key);
  ASSERT_TRUE(Traced("コマンド 32964")) << ::testing::PrintToString(ClientTrace());
  EXPECT_FALSE(Traced("コマンド 32781", 1s)) << "the fixed charges stay shut";
  // The second row unchecked; the first and the third print.
  for (const char* key : {"Down", "Space", "Ctrl+P"}) client->Type(key);
  PrintToFile(*client, "postcards.pdf");
  ASSERT_TRUE(WaitFor([&] { return !PdfFiles().empty(); }, 30s)) << ::testing::PrintToString(Spoken());
  ASSERT_TRUE(Traced("[CPrintHagakiAtenaView::GetUserData] ページ=1 Index=2 <上田次郎>", 30s))
      << ::testing::PrintToString(ClientTrace());
  const std::string pdf = PdfFiles().front();
  ASSERT_TRUE(WaitFor([&] { return !PageText(pdf, 2).empty(); }, 10s));
  const std::string first = PageText(pdf, 1), second = PageText(pdf, 2);
  EXPECT_NE(first.find("秋山一郎"), std::string::npos) << first;
  EXPECT_NE(first.find("1000001"), std::string::npos) << "the postal code's digits: " << first;
  EXPECT_EQ(first.find("伊藤花子"), std::string::npos) << first;
  EXPECT_NE(second.find("上田次郎"), std::string::npos) << second;
  EXPECT_TRUE(PageText(pdf, 3).empty()) << "two postcards";

  const Texts spoken = Spoken();
  EXPECT_EQ(CountLines(spoken, "印刷対象の一覧(3件検索)"), 1) << ::testing::PrintToString(spoken);
  EXPECT_TRUE(InOrder(spoken, {"全2ページ中1ページ目を印刷しています。", "全2ページ中2ページ目を印刷しています。"}))
      << ::testing::PrintToString(spoken);
  const Texts server = ServerTrace();
  EXPECT_TRUE(InOrder(server, {"PRNFMT.GETFMT 5", "PRNTMPL.GETDATA"})) << ::testing::PrintToString(server);
  EXPECT_EQ(client->ExitFromMenu(20s), 0);
}

TEST_F(PrintProcessTest, APrintCancelledInThePrintDialogLeavesTheFocusOnTheList) {
  auto client = OpenPostcardList();
  ASSERT_NE(client, nullptr);
  client->Type("Ctrl+P");
  std::this_thread::sleep_for(1s);
  BackOntoTheFirstRow(*client, "Escape");
}

TEST_F(PrintProcessTest, TheTemplateEditorAfterATooLongSenderAddressGivesTheFocusBackToTheList) {
  m_senderAddress = "東京都千代田区千代田一丁目一番一号千代田中央ビルディング東館二十三階";
  auto client = OpenPostcardList();
  ASSERT_NE(client, nullptr);
  client->Type("Ctrl+P");
  PrintToFile(*client, "postcards.pdf");
  // The sender's address does not fit: the message, then the template's
  // editor at the line that did not.
  ASSERT_TRUE(Traced("枠内に収まりません。", 30s)) << ::testing::PrintToString(ClientTrace());
  std::this_thread::sleep_for(1s);
  client->Type("Return");
  ASSERT_TRUE(Said("差出人住所の1行目")) << ::testing::PrintToString(Spoken()) << ::testing::PrintToString(ClientTrace());
  std::this_thread::sleep_for(1s);
  // Back on the row the print was started from.
  BackOntoTheFirstRow(*client, "Escape");
}

TEST_F(PrintProcessTest, APatientOpenedFromTheListGivesTheKeysBackToItsRowWhenClosed) {
  auto client = OpenPostcardList();
  ASSERT_NE(client, nullptr);
  client->Type("Ctrl+O");
  ASSERT_TRUE(Said("個人情報画面　名前　秋山一郎")) << ::testing::PrintToString(Spoken());
  std::this_thread::sleep_for(1s);
  BackOntoTheFirstRow(*client, "Ctrl+C", {"個人情報画面を閉じます"});
}

TEST_F(PrintProcessTest, TheListClosedGivesTheKeysBackToThePatientTree) {
  auto client = OpenPostcardList();
  ASSERT_NE(client, nullptr);
  std::this_thread::sleep_for(1s);
  const std::size_t before = Spoken().size();
  client->Type("Ctrl+C");
  // Back on the patient the command was given on, said once, and the tree
  // has the keys: Down takes the next patient.
  ASSERT_TRUE(WaitFor([&] { return Spoken().size() > before; }, 10s)) << ::testing::PrintToString(Spoken());
  std::this_thread::sleep_for(1s);
  const Texts all = Spoken();
  EXPECT_EQ(Texts(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), Texts{"ツリービュー　アキヤマイチロウ"})
      << ::testing::PrintToString(all);
  client->Type("Down");
  EXPECT_TRUE(Said("イトウハナコ", 10s)) << ::testing::PrintToString(Spoken());
}

TEST_F(PrintProcessTest, ACardSheetPrintsTheTemplatesTextOnEveryCardFromTheKeyboard) {
  StartServer();
  PrepareServer();
  if (HasFatalFailure()) return;
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
  // 管理 > 印刷 > 診察券表面印刷, the first card template, then 印刷(&P).
  for (const char* key : {"Alt+A", "P", "3"}) client->Type(key);
  ASSERT_TRUE(Traced("コマンド 32926"));
  client->Type("Alt+O");
  ASSERT_TRUE(Traced("[CPrintCardDlg::OnInitDialog] kind = 8"));
  client->Type("Return");
  PrintToFile(*client, "cards.pdf");
  ASSERT_TRUE(WaitFor([&] { return !PdfFiles().empty(); }, 30s)) << ::testing::PrintToString(Spoken());
  const std::string pdf = PdfFiles().front();
  ASSERT_TRUE(WaitFor([&] { return !PageText(pdf, 1).empty(); }, 10s));
  int cards = 0;
  for (const auto& word : testsupport::PdfWords(pdf, 1)) cards += word.text.rfind("さくら鍼灸院", 0) == 0;
  EXPECT_EQ(cards, 10) << PageText(pdf, 1);
  EXPECT_TRUE(PageText(pdf, 2).empty()) << "one sheet";
  EXPECT_TRUE(InOrder(ServerTrace(), {"PRNFMT.GETFMT 8", "PRNTMPL.GETDATA"})) << ::testing::PrintToString(ServerTrace());
  EXPECT_EQ(client->ExitFromMenu(20s), 0) << ::testing::PrintToString(ClientTrace()) << ::testing::PrintToString(Spoken());
}

}  // namespace
