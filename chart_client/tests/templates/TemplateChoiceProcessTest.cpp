// The template choice, end to end: the real client and server driven by
// keys. Before a new patient, Escape in the choice makes nothing and the
// second template chosen with the arrow keys is the one the stored patient
// names; before a card print, a print template opened from the choice's menu
// is saved and then printed.
#include "ClientProcessFixture.h"

#include "MainTemplEditModel.h"
#include "MainTemplManageModel.h"
#include "PersonRequest.h"
#include "PrintTemplateRequest.h"
#include "TemplateRequest.h"

namespace {

using namespace clienttest;
using namespace std::chrono_literals;

class TemplateChoiceProcessTest : public ClientProcessFixture {
 protected:
  // A second patient template, stored as another client stores it; its ID.
  int AddPatientTemplate(const std::string& name) {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    CMainTemplManageModel manager(socket, CTemplate::kPerson);
    std::string error;
    EXPECT_TRUE(manager.Load(error)) << error;
    CMainTemplEditModel editor(CTemplate::kPerson);
    editor.AddItems({"往診先"}, false, "");
    std::string refusal;
    EXPECT_EQ(editor.Save(name, [&](const std::string& n) { return manager.IsListed(n); }, refusal),
              CMainTemplEditModel::Ending::kOk)
        << refusal;
    EXPECT_TRUE(manager.Add(editor.Working(), error)) << error;
    return manager.lines.empty() ? 0 : manager.lines.back().id;
  }
  std::vector<CPerson> StoredPatients() {
    CClientSocket socket;
    ConnectAsAnotherClient(socket);
    std::vector<CPerson> patients;
    CPersonRequest(socket).GetAll("ID", patients);
    return patients;
  }
};

TEST_F(TemplateChoiceProcessTest, EscapeMakesNothingAndTheSecondTemplateChosenIsTheNewPatients) {
  StartServer();
  const int second = AddPatientTemplate("往診");
  ASSERT_GT(second, 0);
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));

  // F2 names the command, the second press opens the choice.
  client->Type("F2");
  client->Type("F2");
  ASSERT_TRUE(Traced("[CSelectTemplateDlg::OnInitDialog] kind = 1")) << Joined(ClientTrace());
  client->Type("Escape");
  client->Type("F2");
  client->Type("F2");
  ASSERT_TRUE(WaitFor([&] { return CountLines(ClientTrace(), "[CSelectTemplateDlg::OnInitDialog] kind = 1") == 2; }, 20s))
      << Joined(ClientTrace());
  EXPECT_EQ(CountLines(Spoken(), "個人情報画面"), 0) << "Escape opened no form";

  client->Type("Down");
  EXPECT_TRUE(Said(" 名称 往診")) << Joined(Spoken());
  client->Type("Return");
  ASSERT_TRUE(Said("個人情報画面　名前　")) << Joined(Spoken());
  EXPECT_EQ(CountLines(Spoken(), "個人情報画面　名前　"), 1) << "the form names itself once\n" << Joined(Spoken());
  // The name and its reading, which a patient needs.
  for (const char* key : {"Tab", "山", "Tab", "や", "ま"}) client->Type(key);
  client->Type("Ctrl+S");
  ASSERT_TRUE(Said("保存しました。")) << Joined(Spoken()) << Joined(ClientTrace());

  const std::vector<CPerson> stored = StoredPatients();
  ASSERT_EQ(stored.size(), 1u) << "one patient, from the second choice only";
  const DataItem* templ = stored[0].Find("雛型ID");
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->GetInt(), second);
  EXPECT_EQ(CountLines(ClientTrace(), "[CDovraApp::Message]"), 0) << "no box at all";

  EXPECT_EQ(client->ExitFromMenu(30s), 0);
}

TEST_F(TemplateChoiceProcessTest, APrintTemplateOpenedFromTheChoiceIsSavedAndChosen) {
  StartServer();
  auto client = StartClient(m_port);
  ASSERT_TRUE(Said(kConnected));
  // 管理 > 印刷 > 診察券表面印刷: the choice of a card template, where Enter
  // on the list opens the chosen one in the editor.
  for (const char* key : {"Alt+A", "P", "3"}) client->Type(key);
  ASSERT_TRUE(Traced("[CSelectTemplateDlg::OnInitDialog] kind = 8")) << Joined(ClientTrace());
  client->Type("Return");
  ASSERT_TRUE(Traced("[CPrintTemplEditDlg::CreateItems] m_controlList[0] = カード名称")) << Joined(ClientTrace());
  for (const char* key : {"End", "z", "Alt+O"}) client->Type(key);
  // Saved, the template is the choice: the card print opens with it.
  ASSERT_TRUE(Traced("[CPrintCardDlg::OnInitDialog] kind = 8")) << Joined(ClientTrace());

  CClientSocket socket;
  ConnectAsAnotherClient(socket);
  CPrintTemplateRequest request(socket);
  std::vector<DataItemMap> cards;
  ASSERT_EQ(request.GetList(8, cards), 0);
  ASSERT_FALSE(cards.empty());
  DataItemMap stored;
  ASSERT_EQ(request.GetData(cards.front().Find("ID")->GetInt(), stored), 0);
  ASSERT_NE(stored.Find("カード名称"), nullptr);
  const std::string text = stored.Find("カード名称")->GetText();
  EXPECT_EQ(text.substr(text.size() - 1), "z") << text;
  EXPECT_EQ(CountLines(ClientTrace(), "[CSelectTemplateDlg::OnPrintTemplOpen]"), 0) << "no failed update";

  client->Type("Escape");
  EXPECT_EQ(client->ExitFromMenu(30s), 0);
}

}  // namespace
