// The template managers end to end: the real client against the real
// server, a return-visit chart template and a patient-card print template
// made with keys only, and what the server then holds.
#include "ClientProcessFixture.h"
#include "PrintTemplateRequest.h"
#include "TemplateRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class TemplProcessTest : public ClientProcessFixture {
 protected:
  // The stored return-visit template of that display name, with its items.
  bool Stored(const std::string& name, CTemplate& found) {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(20000);
    if (socket.Connect() != 0) return false;
    CTemplateRequest request(socket);
    std::vector<CTemplate> list;
    if (request.GetAllByKind(CTemplate::kDovra, list) != 0) return false;
    for (const CTemplate& templ : list)
      if (templ.GetDisplayName() == name) return request.Get(templ.id, found) == 0;
    return false;
  }

  // The stored print template of that kind and name.
  bool StoredPrint(int kind, const std::string& name, DataItemMap& found) {
    CClientSocket socket;
    socket.SetServer("127.0.0.1", m_port);
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(20000);
    if (socket.Connect() != 0) return false;
    CPrintTemplateRequest request(socket);
    std::vector<DataItemMap> list;
    if (request.GetList(kind, list) != 0) return false;
    for (const DataItemMap& templ : list) {
      const DataItem* listed = templ.Find("名称");
      const DataItem* id = templ.Find("ID");
      if (listed && id && listed->GetText() == name) return request.GetData(id->GetInt(), found) == 0;
    }
    return false;
  }
};

TEST_F(TemplProcessTest, AReturnVisitTemplateIsMadeWithKeysAndStored) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  client->Type("Alt+A");
  client->Type("3");
  ASSERT_TRUE(Traced("コマンド 32915")) << ::testing::PrintToString(ClientTrace());
  ASSERT_TRUE(Traced("[CMainTemplManageDlg::OnInitDialog] kind = 3"));
  client->Type("Ctrl+N");
  ASSERT_TRUE(Traced("[CMainTemplEditDlg::OnInitDialog] 既存 = 0")) << ::testing::PrintToString(ClientTrace());
  for (const char* key : {"k", "o", "s", "h", "i"}) client->Type(key);
  client->Type("Alt+A");
  ASSERT_TRUE(Traced("[CTmplItemAttribDlg::OnInitDialog] 複数 = 1")) << ::testing::PrintToString(ClientTrace());
  for (const char* key : {"m", "y", "a", "k", "u"}) client->Type(key);
  client->Type("Tab");
  client->Type("Space");
  client->Type("Tab");
  for (const char* key : {"k", "a", "i"}) client->Type(key);
  client->Type("Alt+O");
  client->Type("Alt+O");

  CTemplate stored;
  ASSERT_TRUE(WaitFor([&] { return Stored("koshi", stored); }, 20s)) << ::testing::PrintToString(ClientTrace());
  EXPECT_EQ(stored.name, "R\\koshi");
  const DataItem* item = stored.items.Find("myaku");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, 3) << "numeric";
  EXPECT_EQ(item->unit, "kai");
  EXPECT_EQ(item->order, 1);
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box at all";
  // Each box and the new list line are read once as the focus reaches them.
  const Texts said = {"雛型の名前 ", "項目名（複数入力可）", "単位名 ", " 項目名 myaku 種類 数値 単位 kai", " 名称 koshi"};
  EXPECT_TRUE(InOrder(Spoken(), said)) << ::testing::PrintToString(Spoken());
  for (const std::string& text : {std::string("雛型の名前"), std::string("単位名")})
    EXPECT_EQ(CountLines(Spoken(), text), 1) << text;

  client->Type("Escape");
  EXPECT_EQ(client->ExitFromMenu(20s), 0);
}

TEST_F(TemplProcessTest, APatientCardTemplateIsMadeInThePrintTemplateEditorWithKeys) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  client->Type("Alt+A");
  client->Type("4");
  ASSERT_TRUE(Traced("コマンド")) << ::testing::PrintToString(ClientTrace());
  // The kind (the fourth, 診察券表面) and the name of the new template.
  client->Type("Ctrl+N");
  for (const char* key : {"Down", "Down", "Down", "Tab", "u", "k", "e", "Alt+O"}) client->Type(key);
  ASSERT_TRUE(Traced("[CPrintTemplEditDlg::CreateItems] m_controlList[0] = カード名称"))
      << ::testing::PrintToString(ClientTrace());
  // The card's name box has the focus, filled from the clinic's defaults;
  // its length is checked where it stands, then the clinic's name is left off.
  client->Type("End");
  client->Type("x");
  client->Type("Ctrl+C");
  ASSERT_TRUE(Said("カード名称 字数オーバーはありません。")) << ::testing::PrintToString(Spoken());
  client->Type("Tab");
  client->Type("Space");
  client->Type("Alt+O");

  DataItemMap stored;
  ASSERT_TRUE(WaitFor([&] { return StoredPrint(8, "uke", stored); }, 20s)) << ::testing::PrintToString(ClientTrace());
  ASSERT_NE(stored.Find("カード名称"), nullptr);
  EXPECT_EQ(stored.Find("カード名称")->GetText(), "診察券x");
  ASSERT_NE(stored.Find("診療所名_表示"), nullptr);
  EXPECT_EQ(stored.Find("診療所名_表示")->GetInt(), 0) << "unchecked: not printed";
  ASSERT_NE(stored.Find("施術者名_表示"), nullptr);
  EXPECT_NE(stored.Find("施術者名_表示")->GetInt(), 0) << "a new template prints every item";
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box at all";

  client->Type("Escape");
  EXPECT_EQ(client->ExitFromMenu(20s), 0);
}

}  // namespace
