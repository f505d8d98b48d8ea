// The patient form end to end: the real client and server, driven by keys
// only. A new patient is typed, its address looked up from its postal code
// (the server's postal list made from a small KEN_ALL.csv) and saved; the
// server holds it as typed. A stored patient is edited in the data pane and
// saved, by Ctrl+S or by the question on leaving it; a new patient comes
// first in the tree. The appointment client's link, written by a second
// program, selects the patient it names and is answered with "ready".
#include "ClientProcessFixture.h"
#include "../../chart_server/tests/KenAllLine.h"

#include <QProcess>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "Cp932.h"
#include "PersonRequest.h"
#include "Yubin.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

constexpr const char* kSaved = "保存しました。";
constexpr const char* kAllThree = "個人情報該当件数は3件です。";

class PatientFormProcessTest : public ClientProcessFixture {
 protected:
  // The server's postal list, as the postal data update leaves it.
  std::string PostalFolder() const { return m_root + "/data/Orlo/ソラベルサーバー Ver4/YubinData"; }
  void MakePostalData() {
    const std::string folder = PostalFolder();
    fs::create_directories(folder);
    ASSERT_TRUE(testsupport::writeFile(folder + "/KEN_ALL.csv",
                                       KenAllLine("13101", "1000001", "東京都", "千代田区", "千代田") +
                                           KenAllLine("02201", "0300801", "青森県", "青森市", "新町")));
    CYubin builder;
    builder.SetFolder(folder);
    ASSERT_EQ(builder.CreateIndexFiles(), 1);
  }
  // Every patient the server holds, asked through a connection of the test's own.
  std::vector<CPerson> StoredPatients() {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetResponseTimeout(10000);
    std::vector<CPerson> patients;
    if (socket.Connect() != 0) return patients;
    CPersonRequest request(socket);
    request.GetAll("ID", patients);
    socket.Disonnect();
    return patients;
  }
  void TypeText(ClientProcess& client, const std::string& utf8) {
    for (std::size_t at = 0; at < utf8.size();) {
      const std::size_t len = cp932::utf8CharLengthAt(utf8, at);
      client.Type(utf8.substr(at, len));
      at += len;
    }
  }
  // Patients stored as another client stores them; their IDs by reading.
  void AddPatients(const std::vector<std::pair<std::string, std::string>>& patients) {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    if (HasFatalFailure()) return;
    CPersonRequest request(socket);
    for (const auto& [name, kana] : patients) {
      CPerson patient;
      patient.SetItemText("名前", name);
      patient.SetItemText("フリガナ", kana);
      int id = 0;
      ASSERT_EQ(request.Add(patient, id), 0) << kana;
      ids[kana] = id;
    }
    socket.Disonnect();
  }
  std::string StoredText(int id, const std::string& item) {
    for (const CPerson& p : StoredPatients())
      if (p.Find("ID") && p.Find("ID")->GetInt() == id) return p.ItemText(item);
    return "(no patient " + std::to_string(id) + ")";
  }
  // The three stored patients listed in the tree (by reading: アオキ, イトウ,
  // ウエダ), the caret on the first.
  std::unique_ptr<ClientProcess> StartWithPatients() {
    StartServer();
    AddPatients({{"上田次郎", "ウエダジロウ"}, {"青木一郎", "アオキイチロウ"}, {"伊藤花子", "イトウハナコ"}});
    auto client = StartClient(m_port);
    EXPECT_TRUE(Said(kConnected)) << ::testing::PrintToString(Spoken());
    SearchEveryPatient(*client, "個人情報該当件数は3件です。");
    client->Type("Down");
    EXPECT_TRUE(Said("アオキイチロウ")) << ::testing::PrintToString(Spoken());
    return client;
  }
  // F5 takes the keyboard into the data pane, which names the form and the
  // patient; the sixth field is the telephone number.
  ::testing::AssertionResult TypePhoneInPane(ClientProcess& client, const std::string& phone) {
    client.Type("F5");
    if (!Said("個人情報画面　名前　青木一郎"))
      return ::testing::AssertionFailure() << ::testing::PrintToString(Spoken());
    for (int i = 0; i < 6; ++i) client.Type("Tab");
    TypeText(client, phone);
    return ::testing::AssertionSuccess();
  }
  // A link naming nobody: "この情報を登録しますか？" answered Yes by Return,
  // the template choice's first line taken by Return, then 佐藤 (さとう)
  // typed into the new patient's name and reading and saved by Ctrl+S.
  void RegisterLinkedPatient(ClientProcess& client, const std::string& link) {
    ASSERT_EQ(SendLink(link), 0);
    client.AnswerBox();
    ASSERT_TRUE(Traced("[CSelectTemplateDlg::OnInitDialog] kind = 1")) << ::testing::PrintToString(ClientTrace());
    client.AnswerBox();
    ASSERT_TRUE(Traced("[CPersonalView::InitialUpdateNew]")) << ::testing::PrintToString(ClientTrace());
    // The keyboard is in the name box.
    TypeText(client, "佐藤");
    client.Type("Tab");
    TypeText(client, "さとう");
    client.Type("Ctrl+S");
  }

  // Waits for one more "保存しますか？" than `before` (the record is being
  // left), then answers it with the keys: Return Yes, Tab Return No,
  // Escape Cancel.
  ::testing::AssertionResult AnswerSaveQuestion(ClientProcess& client, int before, const Texts& keys) {
    if (!WaitFor([&] { return CountLines(ClientTrace(), "保存しますか？") > before; }, 20s))
      return ::testing::AssertionFailure() << "not asked: " << ::testing::PrintToString(ClientTrace());
    std::this_thread::sleep_for(1s);
    for (const std::string& key : keys) client.Type(key);
    return ::testing::AssertionSuccess();
  }
  // How many new patients' forms have named their empty name box.
  int NewFormsNamed() const {
    const Texts spoken = Spoken();
    return static_cast<int>(std::count(spoken.begin(), spoken.end(), std::string("個人情報画面　名前　")));
  }
  // F2 twice and Return: a new patient's window, named.
  ::testing::AssertionResult OpenNewPatientWindow(ClientProcess& client) {
    const int before = NewFormsNamed();
    client.Type("F2");
    client.Type("F2");
    client.Type("Return");
    if (!WaitFor([&] { return NewFormsNamed() > before; }, 20s))
      return ::testing::AssertionFailure() << ::testing::PrintToString(Spoken());
    return ::testing::AssertionSuccess();
  }
  int Asked() const { return CountLines(ClientTrace(), "保存しますか？"); }
  int SaidCount(const std::string& text) const { return CountLines(Spoken(), text); }
  // Ctrl+S in the form that has the keyboard, heard as saved.
  ::testing::AssertionResult SaveByCtrlS(ClientProcess& client) {
    const int before = SaidCount(kSaved);
    client.Type("Ctrl+S");
    if (!WaitFor([&] { return SaidCount(kSaved) > before; }, 20s))
      return ::testing::AssertionFailure() << "not saved: " << ::testing::PrintToString(Spoken())
                                           << ::testing::PrintToString(ClientTrace());
    return ::testing::AssertionSuccess();
  }

  void Quit(ClientProcess& client) {
    EXPECT_EQ(client.ExitFromMenu(30s), 0) << ::testing::PrintToString(Spoken())
                                       << ::testing::PrintToString(ClientTrace());
  }
  std::string Pane(const std::string& kana) { return "1:" + std::to_string(ids[kana]); }

  std::map<std::string, int> ids;
};

TEST_F(PatientFormProcessTest, ANewPatientIsTypedLookedUpByPostalCodeAndSaved) {
  MakePostalData();
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  // On the server's computer the postal-code object is set up at start on
  // the server's postal folder, whose index files it finds.
  EXPECT_EQ(CountLines(ClientTrace(), "[CYubinUtil::Init] □ 郵便番号フォルダ = <" + PostalFolder() + ">"), 1)
      << ::testing::PrintToString(ClientTrace());
  EXPECT_EQ(CountLines(ClientTrace(), "[CYubinUtil::Init] ▲"), 0);
  // F2 names the command, the second press opens the template choice,
  // whose first line Return takes.
  client->Type("F2");
  client->Type("F2");
  client->Type("Return");
  ASSERT_TRUE(Said("個人情報画面　名前　")) << ::testing::PrintToString(Spoken())
                                            << ::testing::PrintToString(ClientTrace());
  client->Type("Tab");
  TypeText(*client, "山田");
  client->Type("Tab");
  TypeText(*client, "やまだ");
  client->Type("Tab");
  TypeText(*client, "1000001");
  // オプション > 郵便番号から住所を検索
  client->Type("Alt+O");
  client->Type("A");
  ASSERT_TRUE(Traced("コマンド 32838"));
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  EXPECT_EQ(CountLines(Spoken(), "個人情報画面　名前　"), 1) << "the form names itself once";

  const std::vector<CPerson> stored = StoredPatients();
  ASSERT_EQ(stored.size(), 1u);
  const CPerson& p = stored[0];
  EXPECT_EQ(p.ItemText("名前"), "山田");
  EXPECT_EQ(p.ItemText("フリガナ"), "ヤマダ") << "the reading is stored in katakana";
  EXPECT_EQ(p.ItemText("郵便番号"), "100-0001");
  EXPECT_EQ(p.ItemText("住所１"), "東京都千代田区千代田");

  // The appointment client asks for the patient; the client reads the text,
  // passes the selection on and is ready for the next one.
  const std::string id = IntToStr08(p.Find("ID")->GetInt());
  EXPECT_EQ(SendLink("PSEL,ID=" + id + ",日付=2026/12/17"), 0);
  EXPECT_TRUE(Traced("param[1] = <ID=" + id + ">"));
  EXPECT_EQ(SendLink("PSEL,住所１=東京"), 0) << "a refused item still leaves the link ready";
  EXPECT_TRUE(Traced("受け付けない項目または値"));

  // The tree took the new patient while the save's requests ran; the
  // program still ends from its menu.
  EXPECT_EQ(client->ExitFromMenu(30s), 0) << ::testing::PrintToString(Spoken())
                                      << ::testing::PrintToString(ClientTrace());
  EXPECT_EQ(CountLines(ClientTrace(), "応答待ち中の要求は送信できません"), 0) << ::testing::PrintToString(ClientTrace());
}

TEST_F(PatientFormProcessTest, AStoredPatientEditedInTheDataPaneIsSavedByCtrlS) {
  auto client = StartWithPatients();
  ASSERT_TRUE(TypePhoneInPane(*client, "0312345678"));
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  EXPECT_EQ(StoredText(ids["アオキイチロウ"], "電話番号"), "0312345678");
  EXPECT_EQ(StoredText(ids["アオキイチロウ"], "名前"), "青木一郎") << "the other fields travel back unchanged";
  EXPECT_EQ(StoredText(ids["イトウハナコ"], "電話番号"), "");
  EXPECT_EQ(StoredPatients().size(), 3u) << "saving a stored patient adds none";
  const Texts spoken = Spoken();
  EXPECT_EQ(CountLines(spoken, "個人情報画面　名前　青木一郎"), 1) << "the form names itself once";
  // The save hands the keyboard back to the tree, where Down moves on.
  client->Type("Down");
  EXPECT_TRUE(Said("イトウハナコ")) << ::testing::PrintToString(Spoken());
  Quit(*client);
}

TEST_F(PatientFormProcessTest, MovingTheCaretAwayFromAnEditedPatientAsksAndYesStoresTheEdit) {
  auto client = StartWithPatients();
  ASSERT_TRUE(TypePhoneInPane(*client, "0312345678"));
  // Back in the tree, Down leaves the patient and asks "保存しますか？":
  // Return takes the default answer, Yes (without the question the edit
  // would be lost).
  client->Type("F5");
  client->Type("Down");
  client->AnswerBox();
  EXPECT_TRUE(WaitFor([&] { return StoredText(ids["アオキイチロウ"], "電話番号") == "0312345678"; }, 20s))
      << ::testing::PrintToString(ClientTrace());
  EXPECT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("イトウハナコ"); }, 20s))
      << "the caret moves on once saved: " << ::testing::PrintToString(Shown());
  // The keyboard is still in the tree: Down walks on from where the user moved.
  client->Type("Down");
  EXPECT_TRUE(Said("ウエダジロウ")) << ::testing::PrintToString(Spoken());
  EXPECT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("ウエダジロウ"); }, 20s))
      << ::testing::PrintToString(Shown());
  Quit(*client);
}

TEST_F(PatientFormProcessTest, EnterOnATreeNodeReadsItsRecordAgainAndGoesToTheForm) {
  auto client = StartWithPatients();
  ASSERT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("アオキイチロウ"); }, 20s))
      << ::testing::PrintToString(Shown());
  const std::size_t shownBefore = Shown().size();
  client->Type("Return");
  EXPECT_TRUE(WaitFor([&] { return Shown().size() == shownBefore + 1 && Shown().back() == Pane("アオキイチロウ"); }, 20s))
      << "the record is read again: " << ::testing::PrintToString(Shown());
  EXPECT_TRUE(Said("個人情報画面　名前　青木一郎")) << "the form has the keyboard: " << ::testing::PrintToString(Spoken());
  Quit(*client);
}

TEST_F(PatientFormProcessTest, ANewPatientSavedFromItsWindowComesFirstInTheTree) {
  auto client = StartWithPatients();
  client->Type("F2");
  client->Type("F2");
  client->Type("Return");
  ASSERT_TRUE(Said("個人情報画面　名前　")) << ::testing::PrintToString(Spoken());
  client->Type("Tab");
  TypeText(*client, "山田");
  client->Type("Tab");
  TypeText(*client, "やまだ");
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  int newId = 0;
  for (const CPerson& p : StoredPatients())
    if (p.ItemText("名前") == "山田") newId = p.Find("ID")->GetInt();
  ASSERT_NE(newId, 0);
  ids["ヤマダ"] = newId;
  // The window closed; the tree shows the new patient before the others
  // (its reading sorts last), with the caret on it.
  EXPECT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("ヤマダ"); }, 20s))
      << ::testing::PrintToString(Shown());
  client->Type("Down");
  EXPECT_TRUE(WaitFor([&] { return Spoken().back() == "アオキイチロウ"; }, 10s)) << ::testing::PrintToString(Spoken());
  client->Type("Up");
  EXPECT_TRUE(WaitFor([&] { return Spoken().back() == "ヤマダ"; }, 10s)) << ::testing::PrintToString(Spoken());
  Quit(*client);
}

TEST_F(PatientFormProcessTest, ALinkTextSelectsThePatientItNamesAndTheLinkIsReadyAgain) {
  StartServer();
  AddPatients({{"上田次郎", "ウエダジロウ"}, {"青木一郎", "アオキイチロウ"}, {"伊藤花子", "イトウハナコ"}});
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  struct Case {
    std::string text;
    std::string selected;  // the reading of the patient selected; "" none
  } cases[] = {
      {"PSEL,ID=" + IntToStr08(ids["イトウハナコ"]) + ",日付=2026/12/17", "イトウハナコ"},
      {"PSEL,フリガナ=ウエダジロウ,日付=2026/12/18", "ウエダジロウ"},
      {"PSEL,名前=青木 一郎", "アオキイチロウ"},  // spaces of the value do not count
      {"PSEL", ""},
      {"APPT,ID=" + IntToStr08(ids["イトウハナコ"]), ""},
  };
  for (const Case& c : cases) {
    const std::size_t saidBefore = Spoken().size();
    // The sender's exit status 0: the client took the text and is ready again.
    ASSERT_EQ(SendLink(c.text), 0) << c.text;
    const auto listed = [&] {
      const Texts spoken = Spoken();
      return spoken.size() > saidBefore &&
             CountLines(Texts(spoken.begin() + static_cast<std::ptrdiff_t>(saidBefore), spoken.end()),
                        "個人情報該当件数は1件です。") > 0;
    };
    if (c.selected.empty()) {
      std::this_thread::sleep_for(1s);
      EXPECT_FALSE(listed()) << c.text << " changed the tree";
      continue;
    }
    // The tree lists that patient alone and has the keyboard: Down puts the
    // caret on it, and the data pane shows its record.
    ASSERT_TRUE(WaitFor(listed, 20s)) << c.text << ": " << ::testing::PrintToString(Spoken());
    std::this_thread::sleep_for(1s);  // the tree is built after the count is said
    client->Type("Down");
    EXPECT_TRUE(WaitFor([&] { return Spoken().back() == c.selected; }, 10s))
        << c.text << ": " << ::testing::PrintToString(Spoken());
    EXPECT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane(c.selected); }, 10s))
        << c.text << ": " << ::testing::PrintToString(Shown());
  }
  Quit(*client);
}

TEST_F(PatientFormProcessTest, ALinkForAnUnknownPatientOffersANewPatientWithThatItemFilledIn) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  // Nobody has the number.
  RegisterLinkedPatient(*client, "PSEL,電話番号=03 1234 5678,日付=2026/12/17");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  const std::vector<CPerson> stored = StoredPatients();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].ItemText("電話番号"), "0312345678") << "the link's value, without its spaces";
  EXPECT_EQ(stored[0].ItemText("名前"), "佐藤");
  EXPECT_EQ(stored[0].ItemText("フリガナ"), "サトウ");
  Quit(*client);
}

// A link naming a card number nobody has: the server gives the new patient
// the next free number, and the user is told which.
TEST_F(PatientFormProcessTest, ANewPatientFromALinkedCardNumberIsToldTheNumberItGot) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  RegisterLinkedPatient(*client, "PSEL,ID=00000500,日付=2026/12/17");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(WaitFor([&] { return StoredPatients().size() == 1; }, 20s)) << ::testing::PrintToString(ClientTrace());
  const std::vector<CPerson> stored = StoredPatients();
  const std::string got = IntToStr08(stored[0].Find("ID")->GetInt());
  ASSERT_NE(got, "00000500");
  EXPECT_TRUE(Traced("診察券番号00000500は使えないため、診察券番号" + got + "で登録しました。"))
      << ::testing::PrintToString(ClientTrace());
  client->AnswerBox();
  ASSERT_TRUE(Said("保存しました。")) << ::testing::PrintToString(Spoken());
  Quit(*client);
}

// The form names its name box as it takes the keyboard ("個人情報画面　名前
// …"): what is typed next goes into that box, in the data pane and in a new
// patient's window alike (the keys went nowhere until a Tab).
TEST_F(PatientFormProcessTest, KeysTypedAsTheFormNamesItsNameBoxGoIntoTheName) {
  auto client = StartWithPatients();
  client->Type("F5");
  ASSERT_TRUE(Said("個人情報画面　名前　青木一郎")) << ::testing::PrintToString(Spoken());
  TypeText(*client, "様");
  ASSERT_TRUE(SaveByCtrlS(*client));
  EXPECT_EQ(StoredText(ids["アオキイチロウ"], "名前"), "青木一郎様");

  // F2 twice and Return from the tree: the new patient's window names its
  // empty name box, and the name and (after a Tab) the reading are typed.
  ASSERT_TRUE(OpenNewPatientWindow(*client));
  TypeText(*client, "山田");
  client->Type("Tab");
  TypeText(*client, "やまだ");
  ASSERT_TRUE(SaveByCtrlS(*client));
  int found = 0;
  for (const CPerson& p : StoredPatients())
    if (p.ItemText("名前") == "山田" && p.ItemText("フリガナ") == "ヤマダ") ++found;
  EXPECT_EQ(found, 1) << "the first key reached the name";
  Quit(*client);
}

// An edit in the data pane, and a name search (F1) or a link from the
// appointment program that would rebuild the tree and take the record away:
// both ask "保存しますか？" first, as a move in the tree does. Cancel keeps the
// record and its edit, the keyboard back in the field; Yes saves and goes
// on; No goes on without the edit. (The edit was thrown away unasked.)
TEST_F(PatientFormProcessTest, ASearchOrALinkLeavingAnEditedPatientAsksFirst) {
  auto client = StartWithPatients();
  ASSERT_TRUE(TypePhoneInPane(*client, "111"));
  const int aoki = ids["アオキイチロウ"], ito = ids["イトウハナコ"];
  const std::string itoLink = "PSEL,フリガナ=イトウハナコ,日付=2026/12/17";
  const auto search = [&] {
    client->Type("F1");
    client->Type("F1");
    client->AnswerBox();  // the empty search: every patient
  };
  const auto listed = [&](const char* count, int before) {
    return WaitFor([&] { return SaidCount(count) > before; }, 20s);
  };

  // F1, Cancel: nothing is searched; the phone box still has the keyboard.
  int asked = Asked();
  int all = SaidCount(kAllThree);
  search();
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Escape"}));
  client->Type("2");
  ASSERT_TRUE(SaveByCtrlS(*client));
  EXPECT_EQ(StoredText(aoki, "電話番号"), "1112");
  EXPECT_EQ(SaidCount(kAllThree), all) << "no search ran";

  // A link, Cancel: the tree stays; the edit and the keyboard too.
  client->Type("F5");  // back to the phone box
  client->Type("3");
  asked = Asked();
  ASSERT_EQ(SendLink(itoLink), 0);
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Escape"}));
  client->Type("4");
  ASSERT_TRUE(SaveByCtrlS(*client));
  EXPECT_EQ(StoredText(aoki, "電話番号"), "111234");
  EXPECT_EQ(SaidCount("個人情報該当件数は1件です。"), 0) << "the link listed nobody";

  // A link, Yes: the edit is stored, then the tree lists the linked patient.
  client->Type("F5");
  client->Type("5");
  asked = Asked();
  ASSERT_EQ(SendLink(itoLink), 0);
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Return"}));
  EXPECT_TRUE(listed("個人情報該当件数は1件です。", 0)) << ::testing::PrintToString(Spoken());
  EXPECT_EQ(StoredText(aoki, "電話番号"), "1112345");

  // F1 over an edit of that patient, No: the search runs, the edit is dropped.
  std::this_thread::sleep_for(1s);
  client->Type("Down");
  ASSERT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("イトウハナコ"); }, 20s))
      << ::testing::PrintToString(Shown());
  client->Type("F5");
  ASSERT_TRUE(Said("個人情報画面　名前　伊藤花子")) << ::testing::PrintToString(Spoken());
  for (int i = 0; i < 6; ++i) client->Type("Tab");
  client->Type("6");
  asked = Asked();
  all = SaidCount(kAllThree);
  search();
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Tab", "Return"}));
  EXPECT_TRUE(listed(kAllThree, all)) << ::testing::PrintToString(Spoken());
  EXPECT_EQ(StoredText(ito, "電話番号"), "");
  Quit(*client);
}

// The server stops while the patient form in the data pane and a new
// patient's window both hold typed text: the message says the edits are not
// saved and how to save them; both stay, with their text (they were closed
// and emptied unasked). The window, asked to close, still asks to save; the
// form in the data pane is saved once the server is back and the client has
// connected again.
TEST_F(PatientFormProcessTest, EditsHeldWhenTheServerStopsStayAndAreSavedOnceItIsBack) {
  auto client = StartWithPatients();
  ASSERT_TRUE(TypePhoneInPane(*client, "0312"));
  ASSERT_TRUE(OpenNewPatientWindow(*client));
  client->Type("Tab");
  TypeText(*client, "山田");

  m_server.Stop();
  ASSERT_TRUE(Traced("サーバが停止しました。")) << Joined(ClientTrace());
  EXPECT_TRUE(Traced("サーバーに接続してから保存してください。")) << Joined(ClientTrace());
  client->AnswerBox();
  // The window is still there with its name: closing it asks, and Cancel
  // keeps it; then it is closed without saving (Tab to No).
  int asked = Asked();
  client->Type("Ctrl+C");
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Escape"}));
  asked = Asked();
  client->Type("Ctrl+C");
  ASSERT_TRUE(AnswerSaveQuestion(*client, asked, {"Tab", "Return"}));
  std::this_thread::sleep_for(1s);

  // The server again, on the settings and the database it left, and the
  // client connects from its menu (ファイル, its first item).
  {
    testsupport::ReaderScope scope;
    ASSERT_TRUE(m_server.Start(testsupport::binDir() + "/DovraServer4", m_root, m_port, testsupport::binDir() + "/data"));
    ASSERT_EQ(m_server.WaitUntilListening([this] { return testsupport::RawClient(m_port).Connected(); }, 100ms, 25s), "");
  }
  const int connected = SaidCount(kConnected);
  client->Type("Alt+F");
  client->Type("Return");
  ASSERT_TRUE(WaitFor([&] { return SaidCount(kConnected) > connected; }, 30s)) << Joined(ClientTrace());
  std::this_thread::sleep_for(1s);
  // The data pane kept the patient and the typed number: Ctrl+S saves it.
  ASSERT_TRUE(SaveByCtrlS(*client));
  EXPECT_EQ(StoredText(ids["アオキイチロウ"], "電話番号"), "0312");
  EXPECT_EQ(CountLines(ClientTrace(), "個人情報の変更に失敗しました。"), 0) << Joined(ClientTrace());
  Quit(*client);
}

// After a link has listed its patient, a menu opened and closed with Escape
// changes nothing: no patient is selected until the user moves the caret,
// and the tree keeps the keyboard, where Down takes the patient. (Opening
// the menu selected the patient, and Escape left the keyboard in the data
// pane, where the next key was lost.)
TEST_F(PatientFormProcessTest, AMenuOpenedAfterALinkLeavesTheTreeAsItWas) {
  StartServer();
  AddPatients({{"上田次郎", "ウエダジロウ"}, {"青木一郎", "アオキイチロウ"}, {"伊藤花子", "イトウハナコ"}});
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  ASSERT_EQ(SendLink("PSEL,フリガナ=イトウハナコ,日付=2026/12/17"), 0);
  ASSERT_TRUE(Said("個人情報該当件数は1件です。")) << ::testing::PrintToString(Spoken());
  std::this_thread::sleep_for(1s);
  client->Type("Alt+F");
  client->Type("Escape");
  client->Type("Escape");
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(Shown().empty()) << "nothing is selected yet: " << ::testing::PrintToString(Shown());
  client->Type("Down");
  EXPECT_TRUE(WaitFor([&] { return !Shown().empty() && Shown().back() == Pane("イトウハナコ"); }, 10s))
      << ::testing::PrintToString(Shown());
  EXPECT_TRUE(WaitFor([&] { return Spoken().back() == "イトウハナコ"; }, 10s)) << ::testing::PrintToString(Spoken());
  Quit(*client);
}

}  // namespace
