// The document's commands: what each sends to the server, what the user is
// asked and told, which hint goes to the views; and the question before the
// program closes.
#include "../../records/tests/ScriptedServer.h"

#include "ClientSocket.h"
#include "ClientTestSupport.h"
#include "DovraIds.h"
#include "Person.h"
#include "RequestBase.h"

using clienttest::Answer;
using clienttest::HintRecorder;
using clienttest::ScriptedServer;
using namespace dovra;

namespace {

class DocumentTest : public clienttest::ContextFixture {
 protected:
  // The scripted server is a member and has its port by the time this runs. Connecting here keeps
  // the connection out of the tests' own steps; if it fails, gtest skips the test body.
  void SetUp() override {
    ContextFixture::SetUp();
    socket.SetServer("127.0.0.1", server.port());
    socket.SetConnectTimeout(3000);
    socket.SetResponseTimeout(3000);
    ASSERT_EQ(socket.Connect(), 0);
    doc.AddView(&views);
  }
  // views is declared after doc and so is destroyed first; it has to leave the document while both
  // still exist.
  void TearDown() override {
    doc.RemoveView(&views);
    ContextFixture::TearDown();
  }
  // Request texts of the frames received since the test began, cut out by the length at offset 4.
  // The list grows through a test, so loops look at its last entry or check once at the end that
  // it is empty.
  std::vector<std::string> Sent() const {
    std::vector<std::string> texts;
    for (const auto& f : server.frames()) texts.push_back(f.substr(8, static_cast<std::size_t>(BytesToInt(f, 4))));
    return texts;
  }

  ScriptedServer server;
  CClientSocket socket;
  clienttest::TestDocHost host;
  CDovraDoc doc{socket, host};
  HintRecorder views;
};

// A selected tree node for patient 12. recordId follows the kind: 0 for a patient, 5 for a first
// visit, 9 for a return visit. The comparison for iniDovraId relies on the order of the kind
// constants. Only a return visit gets a node date that differs from the first visit's.
TreeNodeInfo Node(int kind) {
  TreeNodeInfo n;
  n.kind = kind;
  n.personId = 12;
  n.name = "山田";
  n.iniDovraId = kind >= kKindIniDovra ? 5 : 0;
  n.recordId = kind == kKindIniDovra ? 5 : kind == kKindReDovra ? 9 : 0;
  n.firstDate = "2024年 4月 1日(月)";
  n.nodeDate = kind == kKindReDovra ? "2024年 5月 8日(水)" : n.firstDate;
  return n;
}

// request serves twice: as the text the document must send and as the text echoed in the scripted
// answer. failure is the box expected after the question when the server refuses.
struct DeleteCase {
  int kind;
  const char* question;
  const char* request;
  const char* failure;
  int hint;
};
const DeleteCase kDeletes[] = {
    {kKindPerson,
     "山田さんの個人情報を削除します。よろしいですか？\nなお、関連する初診カルテ、再診カルテも一緒に削除されます。",
     "PERSON.DEL 12", "データ削除に失敗しました。\n  顧客番号 = 12", ID_PERSON_DELETED},
    {kKindIniDovra,
     "山田さんの2024年 4月 1日(月)の初診カルテを削除します。よろしいですか？\nなお、関連する再診カルテも一緒に削除されます。",
     "INIDOV.DEL 5 山田", "データ削除に失敗しました。 \n  カルテ番号 = 5", ID_INIDOVRA_DELETED},
    {kKindReDovra, "2024年 5月 8日(水)の再診カルテを削除します。よろしいですか？", "REDOV.DEL 9 山田",
     "データ削除に失敗しました。 \n  カルテ番号 = 9", ID_REDOVRA_DELETED},
};

TEST_F(DocumentTest, DeleteAsksFirstAndCancelSendsNothing) {
  for (const DeleteCase& c : kDeletes) {
    host.selection = Node(c.kind);
    boxes.clear();
    answers = {IDCANCEL};
    doc.OnCommand(ID_DATA_DELETE);
    ASSERT_EQ(boxes.size(), 1u) << c.request;
    EXPECT_EQ(boxes[0], c.question);
  }
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(views.hints.empty());
  // The busy state must not begin before the user has confirmed.
  EXPECT_EQ(host.busyCount, 0);
}

TEST_F(DocumentTest, ConfirmedDeleteSendsItsRequestAndTellsTheViews) {
  for (const DeleteCase& c : kDeletes) {
    host.selection = Node(c.kind);
    server.Add(Answer(true, 0, c.request));
    views.hints.clear();
    boxes.clear();
    // No reply is set here; the fixture's own default has to confirm the question, or nothing
    // would be sent.
    doc.OnCommand(ID_DATA_DELETE);
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), c.request);
    EXPECT_EQ(boxes.size(), 1u) << c.request << ": only the question";
    ASSERT_EQ(views.hints.size(), 1u) << c.request;
    EXPECT_EQ(views.hints[0].code, c.hint);
    // The payload carries a pointer inside std::any, and any_cast needs the exact type: it throws
    // for a const TreeNodeInfo*. Comparing addresses shows that the views get the live selection,
    // not a copy.
    const auto* object = std::get_if<std::any>(&views.hints[0].payload);
    ASSERT_TRUE(object) << c.request;
    EXPECT_EQ(std::any_cast<TreeNodeInfo*>(*object), &host.selection) << "the current selection record";
    EXPECT_FALSE(host.busy);
  }
}

TEST_F(DocumentTest, AFailedDeleteShowsTheServersTextAndTheRecordNumber) {
  for (const DeleteCase& c : kDeletes) {
    host.selection = Node(c.kind);
    // A refusal in place of a success; the second box then names the number from the request, 12
    // for the patient and 5 or 9 for the charts.
    server.Add(Answer(false, 20, c.request));
    views.hints.clear();
    boxes.clear();
    doc.OnCommand(ID_DATA_DELETE);
    ASSERT_EQ(boxes.size(), 2u) << c.request;
    EXPECT_EQ(boxes[1], c.failure);
    EXPECT_TRUE(views.hints.empty()) << c.request << ": the tree keeps the node";
    EXPECT_FALSE(host.busy);
  }
}

TEST_F(DocumentTest, DeleteWithNothingSelectedDoesNothing) {
  host.selection = TreeNodeInfo();
  doc.OnCommand(ID_DATA_DELETE);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DocumentTest, SaveSortAndGuideCommandsSendTheirHints) {
  struct Case {
    const char* name;
    unsigned command;
    int shownKind;
    DataPaneView pane;
    int hint;  // 0: none
    HintPayload payload;
  };
  // The selection is a return visit in every row, so the save rows prove that the hint follows
  // what is shown, not what is selected. The chart guide rows go by the pane and take the matching
  // number from the selection, 5 or 9; the patient guide sends 12 even with the empty pane. A
  // descending sort carries 1, an ascending one no number.
  const Case cases[] = {
      {"save a shown patient", ID_DATA_SAVE, kKindPerson, DataPaneView::kPerson, ID_SAVE_PERSON_HINT, {}},
      {"save a shown first-visit chart", ID_DATA_SAVE, kKindIniDovra, DataPaneView::kIniDovra,
       ID_SAVE_INIDOVRA_HINT, {}},
      {"save a shown return-visit chart", ID_DATA_SAVE, kKindReDovra, DataPaneView::kReDovra,
       ID_SAVE_REDOVRA_HINT, {}},
      {"save with nothing shown", ID_DATA_SAVE, kKindNone, DataPaneView::kNull, 0, {}},
      {"save from the patient frame", ID_SAVE_PERSON, kKindPerson, DataPaneView::kPerson, ID_SAVE_PERSON_HINT, {}},
      {"furigana ascending", ID_SORT_FURIGANA_ASC, 0, DataPaneView::kNull, ID_SORT_BY_FURIGANA, {}},
      {"furigana descending", ID_SORT_FURIGANA_DESC, 0, DataPaneView::kNull, ID_SORT_BY_FURIGANA, 1},
      {"card number ascending", ID_SORT_CARD_ASC, 0, DataPaneView::kNull, ID_SORT_BY_CARD_NUMBER, {}},
      {"card number descending", ID_SORT_CARD_DESC, 0, DataPaneView::kNull, ID_SORT_BY_CARD_NUMBER, 1},
      {"guide to the patient", ID_GUIDE_PERSON, 0, DataPaneView::kNull, ID_READ_PERSON, 12},
      {"guide to a first-visit chart", ID_GUIDE_DATA, 0, DataPaneView::kIniDovra, ID_READ_INIDOVRA, 5},
      {"guide to a return-visit chart", ID_GUIDE_DATA, 0, DataPaneView::kReDovra, ID_READ_REDOVRA, 9},
      {"guide with the empty pane", ID_GUIDE_DATA, 0, DataPaneView::kNull, 0, {}},
  };
  for (const Case& c : cases) {
    host.selection = Node(kKindReDovra);
    host.selection.iniDovraId = 5;
    host.shown.kind = c.shownKind;
    host.pane = c.pane;
    views.hints.clear();
    EXPECT_TRUE(doc.OnCommand(c.command)) << c.name;
    if (c.hint == 0) {
      EXPECT_TRUE(views.hints.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(views.hints.size(), 1u) << c.name;
    EXPECT_EQ(views.hints[0].code, c.hint) << c.name;
    // std::any has no equality, so whole payloads cannot be compared; the alternative held is
    // checked first and the number only where one is expected.
    EXPECT_EQ(views.hints[0].payload.index(), c.payload.index()) << c.name;
    if (const int* number = std::get_if<int>(&c.payload)) {
      EXPECT_EQ(std::get<int>(views.hints[0].payload), *number) << c.name;
    }
  }
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DocumentTest, SendMailTakesTheClinicsAndThePatientsAddresses) {
  host.selection = Node(kKindPerson);
  // The value stands behind its 4-byte length and ends at a zero byte.
  const auto clinic = [](const std::string& address) {
    return Answer(true, 0, "CLINIC.GETVAL Ｅメール",
                  IntToBytes(static_cast<int>(address.size() + 1)) + address + std::string(1, '\0'));
  };
  const auto patient = [](const std::string& address) {
    CPerson p;
    EXPECT_TRUE(p.SetItemText("ID", "12"));
    EXPECT_TRUE(p.SetItemText("Ｅメール", address));
    return Answer(true, 0, "PERSON.GETBYID 12", LengthAndImage(p));
  };
  server.Add(clinic("clinic@example.jp"));
  server.Add(patient("yamada@example.jp"));
  doc.OnCommand(ID_SEND_MAIL);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"CLINIC.GETVAL Ｅメール", "PERSON.GETBYID 12"}));
  ASSERT_EQ(host.mails.size(), 1u);
  EXPECT_EQ(host.mails[0].to, "yamada@example.jp");
  EXPECT_EQ(host.mails[0].from, "clinic@example.jp");
  EXPECT_TRUE(boxes.empty());

  server.Add(clinic("clinic@example.jp"));
  server.Add(patient(""));
  doc.OnCommand(ID_SEND_MAIL);
  // mails still holds the one from the first round, so a count of 1 means that nothing was added.
  EXPECT_EQ(host.mails.size(), 1u) << "no mail program for a patient without an address";
  EXPECT_EQ(boxes, std::vector<std::string>{"Eメールアドレスが設定されていません。"});
}

// A record view whose save may fail.
struct RecordView : CZvView, IRecordView {
  // A save that fails leaves modified set, and that is the only sign the document gets, as
  // OnUpdate returns nothing.
  void OnUpdate(CZvView*, int hint, const HintPayload&) override {
    if (hint == ID_SAVE_BEFORE_CLOSE && saves) modified = false;
    if (hint == ID_SAVE_BEFORE_CLOSE) ++saveHints;
  }
  void CollectValues() override { ++collected; }
  bool IsModified() const override { return modified; }
  bool modified = false;
  bool saves = true;
  int collected = 0;
  int saveHints = 0;
};

TEST_F(DocumentTest, SaveBeforeCloseAsksOnlyWhenAViewIsModified) {
  struct Case {
    const char* name;
    bool modified;
    bool saves;
    int answer;
    bool closes;
    int saveHints;
  };
  // In the last row the user answers Yes, the hint arrives once, the view stays modified, and
  // SaveModified therefore refuses; with No the hint must not be sent at all.
  const Case cases[] = {
      {"nothing changed", false, true, IDYES, true, 0},
      {"Yes saves and closes", true, true, IDYES, true, 1},
      {"No closes without saving", true, true, IDNO, true, 0},
      {"Cancel keeps the program open", true, true, IDCANCEL, false, 0},
      {"a failed save keeps the program open", true, false, IDYES, false, 1},
  };
  for (const Case& c : cases) {
    // Each case has its own view on the stack, so it must leave the document before the iteration
    // ends. The checks are EXPECTs because an ASSERT would return and skip RemoveView.
    RecordView view;
    view.modified = c.modified;
    view.saves = c.saves;
    doc.AddView(&view);
    boxes.clear();
    answers = {c.answer};
    EXPECT_EQ(doc.SaveModified(), c.closes) << c.name;
    EXPECT_EQ(view.saveHints, c.saveHints) << c.name;
    EXPECT_GE(view.collected, 1) << c.name << ": the view's values are collected first";
    if (c.modified)
      EXPECT_EQ(boxes, std::vector<std::string>{"データが変更されています。保存して終了しますか？"}) << c.name;
    else
      EXPECT_TRUE(boxes.empty()) << c.name;
    doc.RemoveView(&view);
  }
}

}  // namespace
