// The template managers against the chart server program itself: what a
// user's new, changed, duplicated, renamed and deleted templates become on
// the server, the deletions the managers refuse, and print templates made
// and changed in the print template editor.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "../../chart_db/tests/ChartDbFixture.h"
#include "../../chart_server/tests/ServerProcess.h"
#include "ClientSocket.h"
#include "ClinicInfoRequest.h"
#include "MainTemplEditModel.h"
#include "MainTemplManageModel.h"
#include "PersonRequest.h"
#include "PrintRecordItems.h"
#include "PrintTemplateRequest.h"
#include "PrintTemplEditModel.h"
#include "PrintTemplManageModel.h"
#include "TemplateRequest.h"
#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// One chart server with its own folders, and a socket to it.
struct RunningServer {
  // Start returns an empty string on success and otherwise the reason, so SetUp can show it in its
  // failure text. The folders must exist before the program starts, and the socket connects last,
  // once the program listens.
  std::string Start() {
    servertest::App();
    const std::string bin = testsupport::binDir();
    root = testsupport::makeTempDir("templ");
    servertest::ServerProcess::MakeFolders(root);
    const int port = servertest::FreePortPair();
    if (port == 0) return "no free port";
    if (!server.Start(bin + "/DovraServer4", root, port, bin + "/data")) return "the program did not start";
    return server.ConnectWhenListening(socket, port);
  }
  // The client disconnects before the server stops. This also runs after a Start that failed
  // halfway and after tests that have stopped the server themselves, so both calls must bear being
  // made in those states.
  ~RunningServer() {
    socket.Disonnect();
    server.Stop();
  }
  std::string root;
  servertest::ServerProcess server;
  CClientSocket socket;
};

// GoogleTest makes a new fixture object for each test, so each one gets its own server and
// folders, and templates stored by one test are not seen by the next.
class TemplManageServer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(m_server.Start(), "") << "the server did not start"; }

  // The managers address templates by line number, and these numbers shift when lines are deleted
  // or moved, so the tests look a line up by name again after such changes.
  int LineOf(const std::vector<TemplateLine>& lines, const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // A new template of the kind made in the editor and stored by the manager.
  int AddTemplate(CMainTemplManageModel& manager, const std::string& name) {
    // The helper returns a value, and the ASSERT macros work just in functions without one. It
    // therefore uses EXPECT, and the callers must test the line it returns, which is -1 if the
    // template did not get into the list.
    CMainTemplEditModel editor(manager.kind);
    editor.AddItems({"脈拍", "所見"}, true, "回");
    std::string refusal;
    EXPECT_EQ(editor.Save(name, [&](const std::string& n) { return manager.IsListed(n); }, refusal),
              CMainTemplEditModel::Ending::kOk)
        << refusal;
    std::string error;
    EXPECT_TRUE(manager.Add(editor.Working(), error)) << error;
    return LineOf(manager.lines, name);
  }

  RunningServer m_server;
};

TEST_F(TemplManageServer, ChartTemplatesAreMadeChangedAndKeptWhenUnchanged) {
  CMainTemplManageModel manager(m_server.socket, CTemplate::kDovra);
  EXPECT_EQ(manager.Title(), "再診カルテ雛型の編集");
  EXPECT_EQ(manager.Heading(), "再診カルテの雛型");
  std::string error;
  ASSERT_TRUE(manager.Load(error)) << error;
  const int line = AddTemplate(manager, "腰痛");
  ASSERT_GE(line, 0);
  EXPECT_GT(manager.lines[line].id, CMainTemplManageModel::kLastBuiltInId);

  CTemplate stored;
  ASSERT_TRUE(manager.Fetch(line, stored, error)) << error;
  // The second editor works on the same fetched template, which shows that fetching and opening
  // alone do not count as a change, for instance through order numbers or a parent ID set anew.
  CMainTemplEditModel unchanged(manager.kind, stored);
  EXPECT_EQ(unchanged.DisplayName(), "腰痛");
  ASSERT_EQ(unchanged.Lines().size(), 2u);
  std::string refusal;
  EXPECT_EQ(unchanged.Save("腰痛", nullptr, refusal), CMainTemplEditModel::Ending::kCancel)
      << "a stored template opened and saved as it was sends nothing";

  // The template was made with both items numeric in 回. One gets another unit, the other becomes a
  // text and loses its unit, and a third is added, so a single update carries three sorts of
  // change.
  CMainTemplEditModel editor(manager.kind, stored);
  editor.ChangeItem(0, "脈拍", true, "拍/分");
  editor.ChangeItem(1, "所見", false, "");
  editor.AddItems({"体温"}, true, "度");
  ASSERT_EQ(editor.Save("腰痛", nullptr, refusal), CMainTemplEditModel::Ending::kOk);
  ASSERT_TRUE(manager.Update(editor.Working(), editor.Changes(), error)) << error;

  CTemplate after;
  ASSERT_TRUE(manager.Fetch(line, after, error)) << error;
  // These values are read back from the server and not from the editor. Kind 3 is the numeric item
  // and 13 the text, and the order numbers start at 1 behind the parent ID.
  struct Case {
    const char* name;
    int kind;
    const char* unit;
    int order;
  } cases[] = {{"脈拍", 3, "拍/分", 1}, {"所見", 13, "", 2}, {"体温", 3, "度", 3}};
  for (const Case& c : cases) {
    const DataItem* item = after.items.Find(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(item->kind, c.kind) << c.name;
    EXPECT_EQ(item->unit, c.unit) << c.name;
    EXPECT_EQ(item->order, c.order) << c.name;
  }

  // A second manager loads its own list from the server, so the check does not rest on what the
  // first one keeps in memory.
  CMainTemplManageModel again(m_server.socket, CTemplate::kDovra);
  ASSERT_TRUE(again.Load(error)) << error;
  EXPECT_GE(LineOf(again.lines, "腰痛"), 0);
  EXPECT_TRUE(again.IsListed("腰痛"));
}

TEST_F(TemplManageServer, UsedAndBuiltInTemplatesStay) {
  CMainTemplManageModel manager(m_server.socket, CTemplate::kPerson);
  std::string error;
  ASSERT_TRUE(manager.Load(error)) << error;
  // Each of these deletions must be refused, so the list keeps its length and the index stays
  // valid while the loop runs.
  for (std::size_t i = 0; i < manager.lines.size(); ++i) {
    if (manager.lines[i].id <= CMainTemplManageModel::kLastBuiltInId) {
      EXPECT_EQ(manager.Delete(static_cast<int>(i), error), CMainTemplManageModel::Deletion::kBuiltIn);
    }
  }

  // This line number is still used after the second template is added, so adding 予備 must not move
  // 問診票.
  const int used = AddTemplate(manager, "問診票");
  const int unused = AddTemplate(manager, "予備");
  ASSERT_GE(used, 0);
  ASSERT_GE(unused, 0);
  CPerson patient = chartdb::Patient("山田太郎", "ヤマダタロウ");
  // The patient record points to the template through its ID. This is what makes the template
  // count as used, while 予備 has no such record and can be deleted.
  chartdb::Put(patient, chartdb::Long("雛型ID", manager.lines[used].id));
  patient.templateName = "P\\問診票";
  CPersonRequest persons(m_server.socket);
  int patientId = 0;
  ASSERT_EQ(persons.Add(patient, patientId), 0);

  EXPECT_EQ(manager.Delete(used, error), CMainTemplManageModel::Deletion::kInUse);
  EXPECT_EQ(error, "この雛型はデータで使われているため削除できません。");
  EXPECT_EQ(LineOf(manager.lines, "問診票"), used) << "the line stays";
  EXPECT_EQ(manager.Delete(unused, error), CMainTemplManageModel::Deletion::kDeleted) << error;
  EXPECT_EQ(LineOf(manager.lines, "予備"), -1);

  CMainTemplManageModel again(m_server.socket, CTemplate::kPerson);
  ASSERT_TRUE(again.Load(error)) << error;
  EXPECT_GE(LineOf(again.lines, "問診票"), 0);
  EXPECT_EQ(LineOf(again.lines, "予備"), -1) << "deleted on the server";

  // With the server gone the check cannot tell: nothing is deleted.
  const int line = LineOf(manager.lines, "問診票");
  // The usage check needs the server's answer. Without it Delete must give kFailed, and not kInUse
  // or kDeleted, and the line has to stay in the list.
  m_server.server.Stop();
  EXPECT_EQ(manager.Delete(line, error), CMainTemplManageModel::Deletion::kFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LineOf(manager.lines, "問診票"), line);
}

TEST_F(TemplManageServer, PrintTemplatesAreNamedCopiedAndDeleted) {
  CPrintTemplManageModel manager(m_server.socket);
  std::string error;
  ASSERT_EQ(manager.Load(error), CPrintTemplManageModel::Loaded::kListed) << error;
  ASSERT_FALSE(manager.lines.empty());

  DataItemMap row;
  SetTextItem(row, "カード名称", "診察券");
  ASSERT_TRUE(manager.Add(8, "Card", row, error)) << error;
  const int card = LineOf(manager.lines, "Card");
  ASSERT_GE(card, 0);
  EXPECT_GT(manager.lines[card].id, 0);

  const std::string taken = "同じ名称の雛形が存在します。\n名前を変えて再度実行してください。";
  // The comparison with existing names ignores upper and lower case, so CARD clashes with Card.
  // The character rules are those of item names: a half-width space and a slash are refused.
  struct Case {
    const char* name;
    std::string refusal;
  } cases[] = {{"Card", taken},
               {"CARD", taken},
               {"Card 2", "名前に許されない文字が含まれています。"},
               {"a/b", "名前に許されない文字が含まれています。"},
               {"_card", "先頭をアンダーバーにすることはできません。"},
               {"Card2", ""}};
  for (const Case& c : cases) EXPECT_EQ(manager.NameRefusal(c.name), c.refusal) << c.name;

  // The copy goes to the end of the list and must get the ID the server gave it. If its line kept
  // the ID of the original, the deletion further down would hit the wrong template.
  ASSERT_TRUE(manager.Duplicate(card, "Cardの複製", error)) << error;
  const int copy = LineOf(manager.lines, "Cardの複製");
  ASSERT_EQ(copy, static_cast<int>(manager.lines.size()) - 1);
  EXPECT_GT(manager.lines[copy].id, 0);
  EXPECT_NE(manager.lines[copy].id, manager.lines[card].id) << "the copy's line carries the copy's ID";

  ASSERT_TRUE(manager.Rename(card, "診察券2", error)) << error;
  EXPECT_EQ(manager.lines.back().name, "診察券2") << "a renamed line moves to the end";
  // The copy was the last line. Renaming moves the line above it to the end, so the copy goes up
  // by one: with Card on 4 and the copy on 5, the copy is then on 4 and the renamed template on 5.
  // Using the old number would delete the renamed one.
  const int copyLine = LineOf(manager.lines, "Cardの複製");
  ASSERT_TRUE(manager.Delete(copyLine, error)) << error;

  CPrintTemplManageModel again(m_server.socket);
  ASSERT_EQ(again.Load(error), CPrintTemplManageModel::Loaded::kListed) << error;
  EXPECT_GE(LineOf(again.lines, "診察券2"), 0);
  EXPECT_EQ(LineOf(again.lines, "Card"), -1);
  EXPECT_EQ(LineOf(again.lines, "Cardの複製"), -1) << "the copy itself was deleted, not the original";
  DataItemMap stored;
  CPrintTemplateRequest request(m_server.socket);
  // The contents are read straight from the server, to show that neither the renaming nor the
  // deletion of the copy touched the stored text.
  ASSERT_EQ(request.GetData(again.lines[LineOf(again.lines, "診察券2")].id, stored), 0);
  ASSERT_NE(stored.Find("カード名称"), nullptr);
  EXPECT_EQ(stored.Find("カード名称")->GetText(), "診察券");
}

// The editor's window as the tests stand in for it.
struct EditorScreen : IPrintTemplEditScreen {
  int Message(const std::string& text, unsigned) override {
    messages.push_back(text);
    return 1;
  }
  void Speak(const std::string& text, bool) override { spoken.push_back(text); }
  void SelectText(int row, int, int) override { selectedRows.push_back(row); }
  std::vector<std::string> messages;
  std::vector<std::string> spoken;
  std::vector<int> selectedRows;
};

// The pointer leads into the editor's own rows, so writing through it acts like typing or ticking
// in the window. It is null for an unknown name, which is why the tests check some rows before
// they use them.
PrintTemplRow* RowNamed(CPrintTemplEditModel& editor, const std::string& name) {
  for (PrintTemplRow& row : editor.Rows())
    if (row.name == name) return &row;
  return nullptr;
}

TEST_F(TemplManageServer, PrintTemplatesAreMadeAndChangedInTheEditor) {
  DataItemMap clinic;
  CClinicInfoRequest clinicRequest(m_server.socket);
  // The whole record is fetched first and two items in it are replaced, so that the update sends
  // the other clinic items back as they were.
  ASSERT_EQ(clinicRequest.Get(clinic), 0);
  SetTextItem(clinic, "診療所名", "みどり鍼灸院");
  SetTextItem(clinic, "施術者名", "山田太郎");
  ASSERT_EQ(clinicRequest.Update(clinic), 0);

  CPrintTemplManageModel manager(m_server.socket);
  std::string error;
  ASSERT_EQ(manager.Load(error), CPrintTemplManageModel::Loaded::kListed) << error;
  CPrintTemplEditRequestSource source(m_server.socket);
  EditorScreen screen;

  // A new patient-card template starts from the clinic information, with
  // every item printed; the postal code is then left off.
  CPrintTemplEditModel fresh(source, screen, 8, "受付用");
  ASSERT_TRUE(fresh.Load());
  fresh.Start();
  ASSERT_NE(RowNamed(fresh, "診療所名"), nullptr);
  ASSERT_NE(RowNamed(fresh, "郵便番号"), nullptr);
  EXPECT_EQ(RowNamed(fresh, "カード名称")->text, "診察券");
  EXPECT_EQ(RowNamed(fresh, "診療所名")->text, "みどり鍼灸院");
  EXPECT_EQ(RowNamed(fresh, "施術者名")->text, "山田太郎");
  EXPECT_TRUE(RowNamed(fresh, "施術者名")->checked);
  RowNamed(fresh, "郵便番号")->checked = false;
  fresh.ScreenToRecord();
  // The record is taken after ScreenToRecord, as the cleared box of 郵便番号 would otherwise be
  // missing from what is stored.
  DataItemMap record = fresh.Record();
  ASSERT_EQ(manager.NameRefusal("受付用"), "");
  ASSERT_TRUE(manager.Add(8, "受付用", record, error)) << error;
  const int line = LineOf(manager.lines, "受付用");
  ASSERT_GE(line, 0);
  // The ID is kept because the editor and the direct requests below address the template by it,
  // while the manager goes by its line.
  const int id = manager.lines[static_cast<std::size_t>(line)].id;
  ASSERT_GT(id, 0);

  CPrintTemplateRequest request(m_server.socket);
  DataItemMap stored;
  ASSERT_EQ(request.GetData(id, stored), 0);
  struct Expect {
    const char* key;
    std::string value;
  } added[] = {{"カード名称", "診察券"}, {"診療所名", "みどり鍼灸院"}, {"施術者名_表示", "1"}, {"郵便番号_表示", "0"}};
  for (const Expect& e : added) {
    const DataItem* item = stored.Find(e.key);
    ASSERT_NE(item, nullptr) << e.key;
    // A flag is brought down to "1" or "0" before it is compared, so any value other than zero
    // counts as shown. Other items are compared by their text.
    EXPECT_EQ(item->kind == kKindBool ? std::to_string(item->GetInt() != 0 ? 1 : 0) : item->GetText(), e.value)
        << e.key;
  }

  // Opened again: the stored texts show, a text far too long for its box is
  // found by the check of all items, and the change reaches the server.
  CPrintTemplEditModel stored2(source, screen, id, "受付用", {});
  ASSERT_TRUE(stored2.Load());
  stored2.Start();
  EXPECT_EQ(stored2.Kind(), 8);
  EXPECT_EQ(RowNamed(stored2, "診療所名")->text, "みどり鍼灸院");
  EXPECT_FALSE(RowNamed(stored2, "郵便番号")->checked);
  // Forty full-width characters take 80 bytes, so the name is far beyond its box, and the test
  // need not know the exact width in the server's print format.
  std::string tooLong;
  for (int i = 0; i < 40; ++i) tooLong += "鍼";
  RowNamed(stored2, "施術者名")->text = tooLong;
  screen.messages.clear();
  stored2.CheckAllItems();
  // This must be an ASSERT, since front() of an empty list is undefined and the check further down
  // uses it.
  ASSERT_FALSE(stored2.Positions().empty()) << "the over-long name does not fit its box";
  EXPECT_EQ(screen.messages.size(), 1u);
  EXPECT_NE(screen.messages.front().find("字数オーバーは"), std::string::npos) << screen.messages.front();
  // A position holds the index of its item in the list of over-runs, not a row number, so the name
  // has to be looked up there.
  EXPECT_EQ(stored2.Overruns()[static_cast<std::size_t>(stored2.Positions().front().item)].name, "施術者名");
  // The long name is replaced in the row before the record is filled again, so what is sent is the
  // short name. The length check left the row as it was typed.
  RowNamed(stored2, "施術者名")->text = "山田花子";
  stored2.ScreenToRecord();
  ASSERT_TRUE(manager.Update(line, stored2.Record(), error)) << error;
  ASSERT_EQ(request.GetData(id, stored), 0);
  ASSERT_NE(stored.Find("施術者名"), nullptr);
  EXPECT_EQ(stored.Find("施術者名")->GetText(), "山田花子");

  // With the server gone the update fails and says why.
  m_server.server.Stop();
  // The failure must come back as false with a text in error, as the manager has no answer from
  // the server that it could show.
  EXPECT_FALSE(manager.Update(line, stored2.Record(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
