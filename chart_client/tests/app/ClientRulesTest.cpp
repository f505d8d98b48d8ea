// The chart client's result texts, the rules that enable its commands, and
// its two menu bars.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ClientSocket.h"
#include "CommandRules.h"
#include "DovraErrorText.h"
#include "DovraIds.h"
#include "MainMenu.h"

using namespace dovra;

namespace {

TEST(DovraErrorText, FixedTextsAndTheFallback) {
  // Code 0 means no error and gives an empty text. Codes 3, 99 and 115 have no text of their own
  // and get the general sentence with the number filled in. Code 122 is returned with its %d still
  // in place, so the caller has to put in the HTTP status, as in "ステータスエラー(500)です。".
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, ""},
      {3, "コード 3 のエラーが発生しました。"},
      {99, "コード 99 のエラーが発生しました。"},
      {115, "コード 115 のエラーが発生しました。"},
      {26, "該当レコード取得に失敗しました。"},
      {101, "ソケットの生成に失敗しました。"},
      {108, "サーバが停止したため、データ受信を中断しました。"},
      {109, "ソラベルサーバーに接続できません。サーバー設定を確認してください。"},
      {113, "クライアントのバージョンがサーバーのバージョンに合致しません。\nインストールを確認してください。"},
      {122, "ステータスエラー(%d)です。"},
      {128, "例外が発生しました。"},
      {36, "この設定はサーバーのパソコンでのみ変更できます。"},
  };
  for (const auto& c : cases) EXPECT_EQ(DovraErrorText(c.code), c.text) << c.code;
  // The codes the servers' shared layers answer: read-only file, file lost,
  // file in use, text not UTF-8, text too long.
  for (const int code : {37, 38, 39, 40, 41})
    EXPECT_FALSE(DovraErrorText(code).starts_with("コード ")) << code;
}

TEST(DovraErrorText, EveryCodeOfTheServerConnectionAndDownloadHasItsOwnText) {
  // This is the tail of the general sentence, the part after the number, so one search finds it
  // for any code.
  const std::string fallback = "のエラーが発生しました。";
  std::set<int> codes;
  for (int code = 1; code <= 34; ++code) codes.insert(code);
  for (int code = 101; code <= 128; ++code) codes.insert(code);
  // These three are left out of the ranges; 3 and 115 are expected to give the general sentence in
  // the test above. What remains is 59 codes, 33 from the first range and 26 from the second.
  for (int code : {3, 115, 116}) codes.erase(code);
  for (int code : codes) {
    const std::string text = DovraErrorText(code);
    EXPECT_EQ(text.find(fallback), std::string::npos) << code << ": " << text;
  }
}

// The base state: connected admin client, a first-visit chart selected and
// shown in the data pane.
DovraAppState Base() {
  // Fields not set here keep their defaults, and the tables below rely on them: no password, exit
  // allowed, tree prefix 0, address off, expand level 1, and sorting by furigana ascending. A
  // changed default in DovraAppState would show up as failures in those rows.
  DovraAppState s;
  s.socketState = CClientSocket::kConnected;
  s.admin = true;
  s.serverKnown = true;
  s.selection.kind = kKindIniDovra;
  s.selection.personId = 7;
  s.selection.iniDovraId = 3;
  // For a first-visit chart the record selected is the chart itself, so both ids are the same.
  s.selection.recordId = 3;
  s.shownKind = kKindIniDovra;
  s.dataPane = DataPaneView::kIniDovra;
  return s;
}

using Change = std::function<void(DovraAppState&)>;
// Each of these functions changes one aspect of the base state, so that a row in the tables fails
// for one reason. They can be chained, as the mail row does with a patient and a lost connection.
void Disconnected(DovraAppState& s) { s.socketState = CClientSocket::kNotConnected; }
void NotAdmin(DovraAppState& s) { s.admin = false; }
// The shown record stays as it is: selection and data pane are separate parts of the state, and
// delete commands follow the first while save commands follow the second.
void NothingSelected(DovraAppState& s) { s.selection.Clear(); }
void PatientSelected(DovraAppState& s) {
  s.selection.kind = kKindPerson;
  // The person id stays, since a patient is still selected; the chart and record ids have to go
  // with the change of kind.
  s.selection.iniDovraId = s.selection.recordId = 0;
}
void NothingShown(DovraAppState& s) { s.shownKind = kKindNone; }

TEST(CommandRules, EnablingFollowsConnectionRoleSelectionAndShownRecord) {
  // The text in what is used just for the failure message; change turns the base state into the
  // one described.
  struct Case {
    unsigned id;
    const char* what;
    Change change;
    bool enabled;
  };
  const Change none = [](DovraAppState&) {};
  // The general delete and save commands need something selected or shown and work offline, while
  // those for one record type also need a connection and the matching kind: with a first-visit
  // chart selected, ID_DELETE_INIDOVRA is on and ID_DELETE_PERSON is off. Administration commands
  // such as ID_CLINIC_INFO need both the admin role and a connection, whereas the print commands
  // listed need the role but work offline. Leaving is blocked while connecting and while
  // exitAllowed is false.
  const Case cases[] = {
      {ID_SEARCH_NAME, "connected", none, true},
      {ID_SEARCH_NAME, "not connected", Disconnected, false},
      {ID_SEARCH_CONDITION, "not connected", Disconnected, false},
      {ID_NEW_PERSON, "connected, nothing selected", NothingSelected, true},
      {ID_NEW_PERSON, "not connected", Disconnected, false},
      {ID_NEW_INIDOVRA, "a patient selected", PatientSelected, true},
      {ID_NEW_INIDOVRA, "nothing selected", NothingSelected, false},
      {ID_NEW_REDOVRA, "a first-visit chart selected", none, true},
      {ID_NEW_REDOVRA, "a patient selected", PatientSelected, false},
      {ID_DATA_DELETE, "something selected, even offline", Disconnected, true},
      {ID_DATA_DELETE, "nothing selected", NothingSelected, false},
      {ID_DELETE_PERSON, "a chart selected", none, false},
      {ID_DELETE_PERSON, "a patient selected", PatientSelected, true},
      {ID_DELETE_INIDOVRA, "a first-visit chart selected", none, true},
      {ID_DELETE_INIDOVRA, "not connected", Disconnected, false},
      {ID_DELETE_REDOVRA, "a first-visit chart selected", none, false},
      {ID_DATA_SAVE, "a record shown, even offline", Disconnected, true},
      {ID_DATA_SAVE, "nothing shown", NothingShown, false},
      {ID_SAVE_INIDOVRA, "a first-visit chart shown", none, true},
      {ID_SAVE_PERSON, "a first-visit chart shown", none, false},
      {ID_SAVE_INIDOVRA, "not connected", Disconnected, false},
      {ID_CLINIC_INFO, "admin, connected", none, true},
      {ID_CLINIC_INFO, "not admin", NotAdmin, false},
      {ID_CLINIC_INFO, "admin, not connected", Disconnected, false},
      {ID_YUBIN_UPDATE, "not admin", NotAdmin, false},
      {ID_RENDO_SETTING, "admin, connected", none, true},
      {ID_TEMPLATE_REDOVRA, "not admin", NotAdmin, false},
      {ID_FIXED_CHARGE, "a patient's record selected, offline", Disconnected, true},
      {ID_FIXED_CHARGE, "nothing selected", NothingSelected, false},
      {ID_GUIDE_PERSON, "nothing selected", NothingSelected, false},
      {ID_GUIDE_DATA, "a chart selected", none, true},
      {ID_GUIDE_DATA, "a patient selected", PatientSelected, false},
      {ID_SEND_MAIL, "a patient selected, offline", [](DovraAppState& s) { PatientSelected(s); Disconnected(s); }, true},
      {ID_SEND_MAIL, "a chart selected", none, false},
      {ID_PRINT_ISSUED, "admin, a chart selected, offline", Disconnected, true},
      {ID_PRINT_ISSUED, "not admin", NotAdmin, false},
      {ID_PRINT_POSTCARD, "not admin", NotAdmin, false},
      {ID_PRINT_CARD_BACK, "admin, offline", Disconnected, true},
      {ID_PASSWORD_CHANGE, "no password set", none, false},
      {ID_PASSWORD_CHANGE, "a password set", [](DovraAppState& s) { s.passwordSet = true; }, true},
      {ID_APP_EXIT, "connected", none, true},
      {ID_APP_EXIT, "while connecting", [](DovraAppState& s) { s.socketState = CClientSocket::kConnecting; }, false},
      {ID_APP_EXIT, "while the tree speaks", [](DovraAppState& s) { s.exitAllowed = false; }, false},
      {ID_SERVER_CONNECT, "no server known", [](DovraAppState& s) { s.serverKnown = false; }, false},
      {ID_SERVER_CONNECT, "while disconnecting",
       [](DovraAppState& s) { s.socketState = CClientSocket::kDisconnecting; }, false},
      {ID_SORT_CARD_ASC, "not connected", Disconnected, false},
      {ID_EXPAND_REDOVRA, "connected", none, true},
  };
  for (const Case& c : cases) {
    // A fresh state for each row keeps one row's change from leaking into the next.
    DovraAppState s = Base();
    c.change(s);
    CommandUi ui;
    // The return value says whether the command has a rule at all; without one, ui would hold its
    // defaults and the comparison would mean nothing.
    ASSERT_TRUE(UpdateCommand(c.id, s, ui)) << c.id;
    EXPECT_EQ(ui.enabled, c.enabled) << c.id << " " << c.what;
  }
}

TEST(CommandRules, MarksAndTextsFollowTheState) {
  struct Case {
    unsigned id;
    const char* what;
    Change change;
    int check;
    std::string text;
  };
  // A check of -1 is expected where the rule sets no mark, 0 and 1 where it clears or sets one,
  // and an empty text where the rule supplies none. Marks in a group exclude each other: at expand
  // level 2, ID_EXPAND_INIDOVRA is marked and ID_EXPAND_REDOVRA is not. For sorting, kind 1 with
  // direction 1 stands for card number descending, so both fields have to match.
  const Case cases[] = {
      {ID_SERVER_CONNECT, "not connected", Disconnected, -1, "サーバーに接続"},
      {ID_SERVER_CONNECT, "connecting", [](DovraAppState& s) { s.socketState = CClientSocket::kConnecting; }, -1,
       "接続を中止"},
      {ID_SERVER_CONNECT, "connected", [](DovraAppState&) {}, -1, "サーバから切断"},
      {ID_PASSWORD_SETTING, "no password", [](DovraAppState&) {}, -1, "パスワード設定(&P)..."},
      {ID_PASSWORD_SETTING, "a password", [](DovraAppState& s) { s.passwordSet = true; }, -1, "パスワード解除(&P)..."},
      {ID_TREE_LABEL_NAME, "prefix 0", [](DovraAppState&) {}, 1, ""},
      {ID_TREE_LABEL_NUMBER, "prefix 0", [](DovraAppState&) {}, 0, ""},
      {ID_TREE_LABEL_NUMBER, "prefix 2", [](DovraAppState& s) { s.treePrefix = 2; }, 1, ""},
      {ID_TREE_LABEL_CARD, "prefix 1", [](DovraAppState& s) { s.treePrefix = 1; }, 1, ""},
      {ID_TREE_ADDRESS, "address on", [](DovraAppState& s) { s.treeAddress = 1; }, 1, ""},
      {ID_TREE_ADDRESS, "address off", [](DovraAppState&) {}, 0, ""},
      {ID_EXPAND_PERSON, "level 1", [](DovraAppState&) {}, 1, ""},
      {ID_EXPAND_INIDOVRA, "level 2", [](DovraAppState& s) { s.expandLevel = 2; }, 1, ""},
      {ID_EXPAND_REDOVRA, "level 2", [](DovraAppState& s) { s.expandLevel = 2; }, 0, ""},
      {ID_SORT_FURIGANA_ASC, "furigana ascending", [](DovraAppState&) {}, 1, ""},
      {ID_SORT_FURIGANA_DESC, "furigana ascending", [](DovraAppState&) {}, 0, ""},
      {ID_SORT_CARD_DESC, "card descending", [](DovraAppState& s) { s.sortKind = s.sortDirection = 1; }, 1, ""},
      {ID_SORT_CARD_ASC, "card descending", [](DovraAppState& s) { s.sortKind = s.sortDirection = 1; }, 0, ""},
  };
  for (const Case& c : cases) {
    // The rows with an empty change test the defaults that Base leaves alone.
    DovraAppState s = Base();
    c.change(s);
    CommandUi ui;
    ASSERT_TRUE(UpdateCommand(c.id, s, ui)) << c.id;
    EXPECT_EQ(ui.check, c.check) << c.id << " " << c.what;
    EXPECT_EQ(ui.text, c.text) << c.id << " " << c.what;
  }
}

TEST(CommandRules, CommandsWithoutARuleAreAlwaysOn) {
  for (unsigned id : {ID_COLOR_SETTING, ID_MAILER_SETTING, ID_START_ACUPOINT, ID_START_APPOINTMENT, ID_OPEN_SERVER,
                      ID_HELP_VIEW, ID_APP_ABOUT, ID_FILE_PRINT_SETUP, ID_WINDOW_TILE}) {
    // A default state has no connection set up and nothing selected, so it gives a rule every
    // reason to switch a command off. A false result means that no rule exists and the caller
    // leaves the command as it is.
    DovraAppState offline;
    CommandUi ui;
    EXPECT_FALSE(UpdateCommand(id, offline, ui)) << id;
  }
}

// Walks the menu tree depth first. An entry with id 0 adds nothing itself, but the items below it
// are still visited. The set drops repeats, so a command found in two popups counts once.
void CollectIds(const std::vector<MenuEntry>& entries, std::set<unsigned>& ids) {
  for (const MenuEntry& e : entries) {
    if (e.id) ids.insert(e.id);
    CollectIds(e.items, ids);
  }
}

TEST(MainMenu, TheAdminMenuAddsPrinterSetupServerAndAdministration) {
  const auto admin = MainMenuDefinition(true);
  const auto client = MainMenuDefinition(false);
  std::set<unsigned> adminIds, clientIds;
  CollectIds(admin, adminIds);
  CollectIds(client, clientIds);
  // The difference is taken in one direction here, and the loop further down covers the other:
  // together they say that the admin menu is the client menu plus exactly these 13 commands. A new
  // command for admins has to be added to the expected set.
  std::set<unsigned> onlyAdmin;
  for (unsigned id : adminIds)
    if (!clientIds.count(id)) onlyAdmin.insert(id);
  const std::set<unsigned> expected = {ID_FILE_PRINT_SETUP, ID_OPEN_SERVER,     ID_PRINT_ISSUED,     ID_PRINT_POSTCARD,
                                       ID_PRINT_CARD_FRONT, ID_PRINT_CARD_BACK, ID_TEMPLATE_PERSON,  ID_TEMPLATE_INIDOVRA,
                                       ID_TEMPLATE_REDOVRA, ID_PRINT_TEMPLATES, ID_CLINIC_INFO,      ID_RENDO_SETTING,
                                       ID_YUBIN_UPDATE};
  EXPECT_EQ(onlyAdmin, expected);
  for (unsigned id : clientIds) EXPECT_TRUE(adminIds.count(id)) << id << " is in both menus";
  // The sizes are asserted first because the lines below index into the list; positions count from
  // 0, so 7 is the eighth popup and 4 the fifth.
  ASSERT_EQ(admin.size(), 9u);
  ASSERT_EQ(client.size(), 8u);
  EXPECT_EQ(admin[7].text, "管理(&A)");
  EXPECT_EQ(admin[4].text, "設定(&S)") << "the password item lives in the fifth popup";
}

TEST(MainMenu, TextsThatDifferBetweenTheTwoMenus) {
  const auto admin = MainMenuDefinition(true);
  const auto client = MainMenuDefinition(false);
  // The first two rows differ in wording or in the access key after the ampersand, F against E,
  // while the last two must stay equal in both menus. The part after the tab is the shortcut shown
  // at the right. These are the texts of the definition; for ID_SERVER_CONNECT, UpdateCommand
  // supplies others that follow the connection state.
  const struct {
    unsigned id;
    const char* admin;
    const char* client;
  } cases[] = {
      {ID_SERVER_CONNECT, "サーバに接続(&C)", "サーバーに接続(&C)"},
      {ID_SEARCH_CONDITION, "条件検索(&F)...\tF7", "条件検索(&E)...\tF7"},
      {ID_NEW_PERSON, "個人情報(&1)\tF2", "個人情報(&1)\tF2"},
      {ID_SUMMARY, "カルテ集計(&S)...\tF8", "カルテ集計(&S)...\tF8"},
  };
  for (const auto& c : cases) {
    // FindMenuEntry returns a pointer, so both results are checked before they are dereferenced.
    ASSERT_TRUE(FindMenuEntry(admin, c.id) && FindMenuEntry(client, c.id)) << c.id;
    EXPECT_EQ(FindMenuEntry(admin, c.id)->text, c.admin) << c.id;
    EXPECT_EQ(FindMenuEntry(client, c.id)->text, c.client) << c.id;
  }
}

}  // namespace
