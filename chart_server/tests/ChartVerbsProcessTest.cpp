// Every chart verb, spoken to the chart server program itself through the
// client request classes: one server per suite, started on a free port with
// its own folders, the shipped database template, postal data and a copy of
// the stand-in cash-book database.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "ByteImage.h"
#include "tests/ChartDbFixture.h"
#include "ChartTestDb.h"
#include "ClientSocket.h"
#include "ClinicInfoRequest.h"
#include "Cp932.h"
#include "DataItemMapMap.h"
#include "DOV_SvrDataManager.h"
#include "DovraRequest.h"
#include "FixedChargeRequest.h"
#include "GeneralRequest.h"
#include "IniDovraRequest.h"
#include "KenAllLine.h"
#include "PersonRequest.h"
#include "PrintFormatRequest.h"
#include "PrintTemplateRequest.h"
#include "RendoHelperRequest.h"
#include "SearchRequest.h"
#include "ServerProcess.h"
#include "TemplateRequest.h"
#include "TestSupport.h"
#include "Yubin.h"

namespace fs = std::filesystem;
using namespace chartdb;

namespace {

// Runs one server for the whole suite: SetUpTestSuite prepares folders, postal data and a cash
// book, starts the program and keeps one connected socket in static members. Tests talk through
// the client request classes, which return decimal codes, or through Ask, whose raw heads carry
// the same codes in hexadecimal, so 26 is NG 001A. The database is not reset between tests. Rows
// left by one test are seen by the next, so tests search by names of their own, use lower bounds,
// or clean up what an exact count elsewhere depends on.
std::string Head(const std::string& answer) { return answer.substr(0, 7); }
// The body starts behind the 32-byte header. The size check matters because substr would throw on
// an answer shorter than that.
std::string Body(const std::string& answer) { return answer.size() > 32 ? answer.substr(32) : std::string(); }

}  // namespace

// What the tests share is static, since the suite's set-up runs before there is a fixture object.
class ChartVerbsServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    servertest::App();
    // A fatal gtest assertion needs a void function, so Start returns its problem as text and
    // SetUp asserts on it.
    s_problem = Start();
  }
  static void TearDownTestSuite() {
    // The client hangs up before the server it is connected to is taken down.
    s_socket.reset();
    s_server.reset();
  }
  // Also guards the tests from Socket, which would dereference an empty pointer after a failed
  // start.
  void SetUp() override { ASSERT_EQ(s_problem, "") << "the server did not start"; }

  // Returns an empty string once the client is connected, otherwise the first step that failed.
  // The order counts: folders, shipped data and postal index have to be in place before the
  // program starts.
  static std::string Start() {
    const std::string exe = ProgramFolder() + "/DovraServer4";
    if (!fs::exists(exe)) return "no program " + exe;
    s_root = testsupport::makeTempDir("verbs");
    servertest::ServerProcess::MakeFolders(s_root);
    fs::create_directories(s_root + "/shipped");
    // The shipped data with the real database template: a fresh database.
    fs::copy(ProgramFolder() + "/data", s_root + "/shipped", fs::copy_options::recursive);
    if (!fs::exists(s_root + "/shipped/DEFAULT_DOVRADB.dov")) return "no database template";
    const std::string yubin = s_root + "/data/Orlo/ソラベルサーバー Ver4/YubinData";
    fs::create_directories(yubin);
    // Three addresses in two prefectures. The postal test expects exactly these codes, so a change
    // here has to be made there too.
    testsupport::writeFile(yubin + "/KEN_ALL.csv",
                           KenAllLine("13101", "1000001", "東京都", "千代田区", "千代田") +
                               KenAllLine("13101", "1000002", "東京都", "千代田区", "皇居外苑") +
                               KenAllLine("02201", "0300801", "青森県", "青森市", "新町"));
    CYubin builder;
    builder.SetFolder(yubin);
    // The builder reports success as 1, not as the 0 of the request classes.
    if (builder.CreateIndexFiles() != 1) return "postal index files";
    s_rendoDb = s_root + "/rendo.db";
    // The link test posts into this copy, so the shipped cash book stays as it is.
    fs::copy_file(ProgramFolder() + "/data/RENDO_STANDIN.db", s_rendoDb);

    s_port = servertest::FreePortPair();
    if (s_port == 0) return "no free port";
    s_server = std::make_unique<servertest::ServerProcess>();
    if (!s_server->Start(exe, s_root, s_port, s_root + "/shipped")) return "the program did not start";
    s_socket = std::make_unique<CClientSocket>();
    // The text from the connection attempt becomes the result, so a server that never listens is
    // reported like the other failures.
    return s_server->ConnectWhenListening(*s_socket, s_port);
  }

  static CClientSocket& Socket() { return *s_socket; }
  // One raw request; the whole answer with its header.
  static std::string Ask(const std::string& text, const std::string* data = nullptr) {
    std::string answer;
    if (data)
      Socket().SendCommandDataWait(text, *data, answer);
    else
      Socket().SendCommandWait(text, answer);
    return answer;
  }

  // Returns the new ID for use in later requests. A failed add is recorded, but does not end the
  // calling test.
  static int AddPatient(const std::string& name, const std::string& kana) {
    CPersonRequest persons(Socket());
    CPerson p = Patient(name, kana, 1970, 1);
    int id = 0;
    EXPECT_EQ(0, persons.Add(p, id)) << name;
    return id;
  }

  // Empty means that the server is up and the socket connected.
  static std::string s_problem;
  static std::string s_root;
  // The cash book file that the server writes to and the link test reads directly.
  static std::string s_rendoDb;
  static int s_port;
  static std::unique_ptr<servertest::ServerProcess> s_server;
  static std::unique_ptr<CClientSocket> s_socket;
};

std::string ChartVerbsServer::s_problem;
std::string ChartVerbsServer::s_root;
std::string ChartVerbsServer::s_rendoDb;
int ChartVerbsServer::s_port = 0;
std::unique_ptr<servertest::ServerProcess> ChartVerbsServer::s_server;
std::unique_ptr<CClientSocket> ChartVerbsServer::s_socket;

TEST_F(ChartVerbsServer, PatientsAreStoredFetchedListedAndDeleted) {
  CPersonRequest persons(Socket());
  CPerson sato = Patient("佐藤花子", "サトウハナコ", 1980, 2);
  // The patient's own row holds the template's ID, while the template's name and values travel in
  // separate members and are stored along with it.
  sato["雛型ID"] = Long("雛型ID", 1);
  sato.templateName = "P\\標準";
  Put(sato.templateItems, Text("既往歴", "高血圧", kKindLongText));
  int satoId = 0;
  ASSERT_EQ(0, persons.Add(sato, satoId));
  const int yamada = AddPatient("山田一郎", "ヤマダイチロウ");
  const int yamaguchi = AddPatient("山口次郎", "ヤマグチジロウ");

  CPerson got;
  ASSERT_EQ(0, persons.GetById(satoId, got));
  EXPECT_EQ("佐藤花子", got.ItemText("名前"));
  EXPECT_EQ("高血圧", got.templateItems["既往歴"].GetText());

  got["電話番号"] = Text("電話番号", "03-1234-5678");
  ASSERT_EQ(0, persons.Update(got));
  // Read into a new object, so the changed number can only have come from the server.
  CPerson again;
  ASSERT_EQ(0, persons.GetById(satoId, again));
  EXPECT_EQ("03-1234-5678", again.ItemText("電話番号"));

  std::vector<int> ids;
  ASSERT_EQ(0, persons.GetIdList("フリガナ", ids));
  // Patients of other tests may be in the list too, hence a lower bound instead of an exact count.
  ASSERT_GE(ids.size(), 3u);
  std::vector<int> found;
  // 山 matches both 山田 and 山口, so this checks the filter and the order in one go.
  ASSERT_EQ(0, persons.GetIdList2("名前", "山", "フリガナ ASC", found));
  EXPECT_EQ((std::vector<int>{yamaguchi, yamada}), found) << "ヤマグチ sorts before ヤマダ";
  std::vector<CPerson> list;
  ASSERT_EQ(0, persons.GetList("名前", "山", "フリガナ DESC", list));
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("山田一郎", list[0].ItemText("名前"));
  ASSERT_EQ(0, persons.GetAll("ID DESC", list));
  ASSERT_GE(list.size(), 3u);
  // IDs grow with each add, so descending order puts the newer patient first.
  EXPECT_GT(list[0]["ID"].GetInt(), list[1]["ID"].GetInt());
  // No client class sends it; its answer is the list of PERSON.GETLIST.
  const std::string byName = Ask("PERSON.GETBYNAME 名前 佐藤 ID");
  EXPECT_EQ("OK 0000", Head(byName));
  EXPECT_EQ(1, BytesToInt(Body(byName), 0));

  // Names of the request that are not the table's own are refused unrun.
  struct Refused {
    const char* text;
  } refused[] = {
      {"PERSON.GETLIST 無い列 山 ID"},
      {"PERSON.GETLIST 名前 山 ID;DROP"},
      {"PERSON.GETLIST 名前 山 ID SIDEWAYS"},
      {"PERSON.GETIDLIST2 \"名前\" 山 ID"},
      {"PERSON.GETIDLIST 無い列"},
      {"PERSON.GETALL フリガナ,ID"},
      {"PERSON.GETBYNAME 名前 山 (SELECT"},
  };
  for (const Refused& r : refused) EXPECT_EQ("NG 0011", Head(Ask(r.text))) << r.text;
  EXPECT_EQ("NG 0001", Head(Ask("PERSON.GETLIST"))) << "missing arguments";
  EXPECT_EQ("NG 0001", Head(Ask("PERSON.ADD"))) << "missing block";
  // The length 3 fits the three bytes behind it, so the refusal comes from the image and not from
  // a short block.
  const std::string garbage = IntToBytes(3) + "abc";
  EXPECT_EQ("NG 0001", Head(Ask("PERSON.UPD", &garbage))) << "an image that does not load";

  ASSERT_EQ(0, persons.Delete(yamaguchi));
  // The client's 26 and the raw NG 001A below are the same code, once in decimal and once in
  // hexadecimal.
  EXPECT_EQ(26, persons.GetById(yamaguchi, got));
  EXPECT_EQ("NG 001A", Head(Ask("PERSON.GETBYID " + std::to_string(yamaguchi))));
}

TEST_F(ChartVerbsServer, FirstVisitAndReturnVisitCharts) {
  const int patient = AddPatient("鈴木三郎", "スズキサブロウ");
  CIniDovraRequest inis(Socket());
  CDovraRequest visits(Socket());
  int first = 0, second = 0;
  // The last argument becomes the fee item 治療代, which is read back below as 1000.
  CIniDovraData a = FirstVisit(patient, 2020, 4, 1, "腰痛", 1000);
  ASSERT_EQ(0, inis.Add("鈴木三郎", a, first));
  CIniDovraData b = FirstVisit(patient, 2021, 6, 1, "肩こり", 500);
  ASSERT_EQ(0, inis.Add("鈴木三郎", b, second));

  CIniDovraData got;
  ASSERT_EQ(0, inis.GetById(first, got));
  EXPECT_EQ("腰痛", got.ItemText("主訴・病名"));
  EXPECT_EQ(1000, got.feeItems["治療代"].GetInt());
  got["主訴・病名"] = Text("主訴・病名", "腰痛と坐骨神経痛", kKindLongText);
  ASSERT_EQ(0, inis.Update(first, "鈴木三郎", got));
  ASSERT_EQ(0, inis.GetById(first, got));
  EXPECT_EQ("腰痛と坐骨神経痛", got.ItemText("主訴・病名"));

  std::vector<CIniDovraData> charts;
  ASSERT_EQ(0, inis.GetAll(patient, "初診日 DESC", charts));
  ASSERT_EQ(2u, charts.size());
  // The chart of 2021 comes first in descending order; the list by IDs below turns it round with
  // ASC.
  EXPECT_EQ(second, charts[0]["ID"].GetInt());
  ASSERT_EQ(0, inis.GetList({first, second}, "初診日 ASC", charts));
  ASSERT_EQ(2u, charts.size());
  EXPECT_EQ(first, charts[0]["ID"].GetInt());
  // UP is no direction word, so the request is refused like an unknown column.
  EXPECT_EQ("NG 0011", Head(Ask("INIDOV.GETALL " + std::to_string(patient) + " 初診日 UP")));

  // Visits of the first course: April and May, one in May at the end of the day.
  int april = 0, may = 0, june = 0;
  CDovraData aprilVisit = Visit(patient, first, 2020, 4, 20, 3000);
  ASSERT_EQ(0, visits.Add("鈴木三郎", aprilVisit, april));
  CDovraData mayVisit = Visit(patient, first, 2020, 5, 31, 3000);
  // One minute before midnight: a range end taken as 0:00 on 31 May would leave this visit out.
  mayVisit["診療日"].SetDate(OleDateTime(2020, 5, 31, 23, 59, 0));
  ASSERT_EQ(0, visits.Add("鈴木三郎", mayVisit, may));
  CDovraData juneVisit = Visit(patient, first, 2020, 6, 1, 2000);
  ASSERT_EQ(0, visits.Add("鈴木三郎", juneVisit, june));

  CDovraData visit;
  ASSERT_EQ(0, visits.GetById(june, visit));
  EXPECT_EQ(2000, visit["治療代"].GetInt());
  visit["治療代"] = Long("治療代", 2500);
  ASSERT_EQ(0, visits.Update(june, "鈴木三郎", visit));
  ASSERT_EQ(0, visits.GetById(june, visit));
  EXPECT_EQ(2500, visit["治療代"].GetInt());

  std::vector<CDovraData> list;
  ASSERT_EQ(0, visits.GetAll(first, "診療日 DESC", list));
  // Only the three return visits belong to this list; the first visit's own chart is not counted
  // here, unlike in the date range below.
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ(june, list[0]["ID"].GetInt());
  // The IDs are sent with June first, yet the answer follows the date, so April leads.
  ASSERT_EQ(0, visits.GetList({june, april}, "診療日", list));
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(april, list[0]["ID"].GetInt());
  // A month, the last day up to its end; order words behind the dates do not count.
  ASSERT_EQ(0, visits.GetByDate(patient, "2020/05/01", "2020/05/31", list, "診療日 DESC"));
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ(may, list[0]["ID"].GetInt());
  // The range also holds the first visit's own row; the order stays by date.
  ASSERT_EQ(0, visits.GetByDate(patient, "2020/04/01", "2020/06/30", list, "診療日 DESC"));
  // The chart of 1 April and the visits of 20 April, 31 May and 1 June make four. Rows 1 and 3
  // being April and June shows ascending order although DESC was sent.
  ASSERT_EQ(4u, list.size());
  EXPECT_EQ(april, list[1]["ID"].GetInt());
  EXPECT_EQ(june, list[3]["ID"].GetInt());
  // Month 13 makes the date invalid, and the request fails instead of returning an empty list.
  EXPECT_EQ("NG 0011", Head(Ask("DOVRA.GETBYDATE " + std::to_string(patient) + " 2020/13/01 2020/05/31")));

  ASSERT_EQ(0, visits.Delete(may, "鈴木三郎"));
  EXPECT_EQ(26, visits.GetById(may, visit));
  // Without the cash-book link a visit that is not there is deleted as a no-op.
  EXPECT_EQ("OK 0000", Head(Ask("REDOV.DEL " + std::to_string(may) + " 鈴木三郎")));
  // A first-visit chart goes with its visits.
  ASSERT_EQ(0, inis.Delete(first, "鈴木三郎"));
  EXPECT_EQ(26, visits.GetById(april, visit));
  EXPECT_EQ(26, inis.GetById(first, got));
  // Unlike a visit, a first-visit chart that is already gone is reported as not found.
  EXPECT_EQ("NG 001A", Head(Ask("INIDOV.DEL " + std::to_string(first) + " 鈴木三郎")));
  // Deleting the patient takes the remaining chart along.
  CPersonRequest persons(Socket());
  ASSERT_EQ(0, persons.Delete(patient));
  // Only the second chart was left, so its absence shows that the patient's deletion reaches the
  // charts.
  EXPECT_EQ(26, inis.GetById(second, got));
}

TEST_F(ChartVerbsServer, TemplatesAreCreatedChangedListedAndDropped) {
  CTemplateRequest templates(Socket());
  CTemplate t;
  t.name = "R\\経過";
  t.kind = CTemplate::kDovra;
  // Names and items are two structures: nameList gives the order and the map the definitions, so a
  // new item has to go into both.
  t.items.nameList = {"親ID", "痛み"};
  t.items["親ID"] = DataItem("親ID", kKindLong, "", 0);
  t.items["痛み"] = DataItem("痛み", kKindLong, "点", 1);
  int id = 0;
  ASSERT_EQ(0, templates.Add(t, id));
  CTemplate got;
  ASSERT_EQ(0, templates.Get(id, got));
  EXPECT_EQ("R\\経過", got.name);
  EXPECT_EQ(1u, got.items.items.count("痛み"));

  got.id = id;
  got.items.nameList.push_back("所見");
  got.items["所見"] = DataItem("所見", kKindLongText, "", 2);
  ItemUpdateInfoMap changes;
  // The update gets the changes separately from the new template. An added item has an empty old
  // side and the full definition as its new side.
  changes[1] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("所見", kKindLongText, "", 2));
  ASSERT_EQ(0, templates.Update(got, changes));
  ASSERT_EQ(0, templates.Get(id, got));
  EXPECT_EQ(1u, got.items.items.count("所見"));

  struct Kinds {
    std::vector<int> kinds;
    std::size_t count;
  } kinds[] = {{{3}, 3}, {{1, 2}, 2}, {{1, 2, 3}, 5}, {{0}, 0}};
  // The shipped database holds two templates of kind 3 and two of kinds 1 and 2 together. With the
  // one added here that makes 3, 2 and 5. A template left behind by another test would break these
  // exact numbers.
  for (const Kinds& k : kinds) {
    std::vector<CTemplate> list;
    ASSERT_EQ(0, templates.GetAll(k.kinds, list));
    EXPECT_EQ(k.count, list.size()) << JoinNumbers(k.kinds);
  }
  EXPECT_FALSE(templates.IsUsed(3, id));
  // A return visit on the template: the in-use check counts it.
  const int patient = AddPatient("雛型花子", "ヒナガタハナコ");
  CIniDovraRequest inis(Socket());
  CDovraRequest visits(Socket());
  CIniDovraData ini = FirstVisit(patient, 2022, 3, 1, "膝");
  int iniId = 0;
  ASSERT_EQ(0, inis.Add("雛型花子", ini, iniId));
  CDovraData visit = Visit(patient, iniId, 2022, 3, 8);
  // Ties the visit to the new template, which is what the in-use check looks for.
  visit["雛型ID"] = Long("雛型ID", id);
  int visitId = 0;
  ASSERT_EQ(0, visits.Add("雛型花子", visit, visitId));
  EXPECT_TRUE(templates.IsUsed(3, id));
  // The same ID under kind 2 is not in use, so the kind decides which charts are searched.
  EXPECT_FALSE(templates.IsUsed(2, id));
  ASSERT_EQ(0, visits.Delete(visitId, "雛型花子"));
  EXPECT_FALSE(templates.IsUsed(3, id));
  // The general test counts two templates of kind 3, so this one must not be left in the shared
  // database.
  ASSERT_EQ(0, templates.Delete(id));
  EXPECT_EQ(26, templates.Get(id, got));
  // A template name with quotes is not one the client makes: refused.
  CTemplate forged = t;
  // The quote would end a quoted table name, and the rest would become a statement of its own.
  forged.name = "R\\x\"; DROP TABLE \"個人情報";
  int forgedId = 0;
  EXPECT_EQ(DOV_SvrDataManager::kErrBadName, templates.Add(forged, forgedId));
  // The patient table still answers, so nothing of the forged name was run.
  EXPECT_EQ("OK 0000", Head(Ask("GEN.GETCOUNT 個人情報")));
}

TEST_F(ChartVerbsServer, PrintTemplatesAndPrintFormats) {
  CPrintTemplateRequest prints(Socket());
  std::vector<DataItemMap> defs;
  ASSERT_EQ(0, prints.GetDefault(5, defs));
  ASSERT_EQ(4u, defs.size());
  EXPECT_EQ("差出人郵便番号", defs[0]["名称"].GetText());
  DataItemMap row;
  Put(row, Text("差出人氏名", "山田鍼灸院", kKindLongText));
  int id = 0;
  ASSERT_EQ(0, prints.Add(5, "年賀状", row, id));
  ASSERT_GT(id, 0);
  DataItemMap data;
  ASSERT_EQ(0, prints.GetData(id, data));
  EXPECT_EQ("山田鍼灸院", data["差出人氏名"].GetText());
  DataItemMap change;
  // Only the changed item is sent, not the whole row.
  Put(change, Text("差出人氏名", "山田治療院", kKindLongText));
  ASSERT_EQ(0, prints.Update(id, change));
  ASSERT_EQ(0, prints.GetData(id, data));
  EXPECT_EQ("山田治療院", data["差出人氏名"].GetText());
  ASSERT_EQ(0, prints.Get(id, defs));
  EXPECT_EQ(4u, defs.size());
  ASSERT_EQ(0, prints.Duplicate(id, "暑中見舞い"));
  std::vector<DataItemMap> list;
  ASSERT_EQ(0, prints.GetList(5, list));
  // The database comes with templates of its own; ours are the newest.
  ASSERT_GE(list.size(), 2u);
  int copy = 0;
  // Duplicate returns no ID, so the copy is looked up by its new name. If it is missing, copy
  // stays 0 and the comparison with id fails.
  for (DataItemMap& r : list)
    if (r["名称"].GetText() == "暑中見舞い") copy = r["ID"].GetInt();
  ASSERT_GT(copy, id);
  // Taken while both the original and its copy exist, so after one deletion the list must be
  // exactly one shorter.
  const std::size_t ofKind5 = list.size();
  ASSERT_EQ(0, prints.Rename(copy, "寒中見舞い"));
  ASSERT_EQ(0, prints.GetData(copy, data));
  EXPECT_EQ("山田治療院", data["差出人氏名"].GetText()) << "the copy has the layout";
  // With -1 as the kind the list covers all kinds, so it has to be longer than that of kind 5
  // alone.
  ASSERT_EQ(0, prints.GetList(-1, list));
  ASSERT_GT(list.size(), ofKind5);
  for (std::size_t i = 1; i < list.size(); ++i)
    EXPECT_LE(list[i - 1]["種類"].GetInt(), list[i]["種類"].GetInt()) << "by kind, then name";
  ASSERT_EQ(0, prints.Delete(copy));
  ASSERT_EQ(0, prints.GetList(5, list));
  EXPECT_EQ(ofKind5 - 1, list.size());
  EXPECT_EQ(26, prints.GetData(copy, data));

  CPrintFormatRequest formats(Socket());
  DataItemMapMap items;
  ASSERT_EQ(0, formats.GetItemDef(8, items));
  EXPECT_EQ(7u, items.nameList.size());
  // For a kind without items this verb answers OK and a count of zero, while the format and sheet
  // verbs below report errors 001E and 001F.
  const std::string noItems = Ask("PRNFMT.GETITEM 99");
  EXPECT_EQ("OK 0000", Head(noItems));
  EXPECT_EQ(IntToBytes(0), Body(noItems));
  DataItemMapMap format;
  EXPECT_EQ(0, formats.GetFormatDef(8, format));
  EXPECT_FALSE(format.nameList.empty());
  DataItemMap sheet;
  EXPECT_EQ(0, formats.GetSheetDef(8, sheet));
  EXPECT_EQ("NG 001E", Head(Ask("PRNFMT.GETFMT 99")));
  EXPECT_EQ("NG 001F", Head(Ask("PRNFMT.GETSHT 99")));
}

TEST_F(ChartVerbsServer, ClinicInformationAndFixedCharges) {
  CClinicInfoRequest clinic(Socket());
  DataItemMapMap definitions;
  ASSERT_EQ(0, clinic.GetList(definitions));
  EXPECT_EQ(15u, definitions.nameList.size());
  DataItemMap row;
  // The update below sends back the whole row as fetched, with one value changed.
  ASSERT_EQ(0, clinic.Get(row));
  row["診療所名"] = Text("診療所名", "やまだ鍼灸院");
  ASSERT_EQ(0, clinic.Update(row));
  std::string value;
  ASSERT_EQ(0, clinic.GetValue("診療所名", value));
  EXPECT_EQ("やまだ鍼灸院", value);
  EXPECT_EQ("NG 0011", Head(Ask("CLINIC.GETVAL 無い列")));
  // The forged item is added to a valid row, so the bad name alone has to cause the refusal. 21 is
  // 0x15, the code of a failed write.
  DataItemMap forged = row;
  forged["x\"=1; --"] = Text("x\"=1; --", "y");
  EXPECT_EQ(21, clinic.Update(forged)) << "an item that is no column is refused";

  const int patient = AddPatient("田中四郎", "タナカシロウ");
  CFixedChargeRequest charges(Socket());
  // Starts with a value in it, so a client that left the list untouched would not pass as empty.
  std::vector<int> values{9};
  ASSERT_EQ(0, charges.Get(patient, 1, values));
  EXPECT_TRUE(values.empty()) << "a patient without a row has empty lists";
  // The patient has no row yet, and the update makes one; Add, used for the other patient below,
  // makes a row whose lists are empty.
  ASSERT_EQ(0, charges.UpdateAdd(patient, 2, {1000, 2000}));
  ASSERT_EQ(0, charges.Get(patient, 2, values));
  EXPECT_EQ((std::vector<int>{1000, 2000}), values);
  ASSERT_EQ(0, charges.UpdateAdd(patient, 3, {300}));
  ASSERT_EQ(0, charges.Get(patient, 2, values));
  EXPECT_EQ((std::vector<int>{1000, 2000}), values) << "one kind does not touch another";
  const int other = AddPatient("田中五郎", "タナカゴロウ");
  ASSERT_EQ(0, charges.Add(other));
  ASSERT_EQ(0, charges.Get(other, 3, values));
  EXPECT_TRUE(values.empty());
  // The length 8 covers the two integers behind it, so the block is whole and the refusal is about
  // kind 4. Kinds 1 to 3 are accepted above; 4 fails as a write and 0 as a search, with different
  // codes.
  const std::string list = IntToBytes(8) + IntToBytes(1) + IntToBytes(5);
  EXPECT_EQ("NG 0015", Head(Ask("FIXCHRG.UPDADD " + std::to_string(patient) + " 4", &list)));
  EXPECT_EQ("NG 0011", Head(Ask("FIXCHRG.GET " + std::to_string(patient) + " 0")));
}

TEST_F(ChartVerbsServer, SearchesAndSummaries) {
  const int patient = AddPatient("検索花子", "ケンサクハナコ");
  CIniDovraRequest inis(Socket());
  CDovraRequest visits(Socket());
  int ini = 0, visit = 0;
  CIniDovraData chart = FirstVisit(patient, 2019, 3, 1, "頭痛", 800);
  ASSERT_EQ(0, inis.Add("検索花子", chart, ini));
  CDovraData v = Visit(patient, ini, 2019, 3, 15, 1500);
  // This visit feeds the summary case on R\標準 below; without its template name and value there
  // would be no row to report.
  v["雛型ID"] = Long("雛型ID", 3);
  v.templateName = "R\\標準";
  Put(v.templateItems, Text("施術内容", "鍼", kKindLongText));
  ASSERT_EQ(0, visits.Add("検索花子", v, visit));

  CSearchRequest search(Socket());
  CSearchConditions conditions;
  // 検索 is only the start of the stored name 検索花子, so the text condition matches part of a value.
  conditions.m_personConditions.Add(CCondition(1, "", "名前", "検索", CCondition::kText, 0));
  std::vector<CPersonTreeElem> found;
  ASSERT_EQ(0, search.GetSearchList(conditions, "フリガナ", found));
  ASSERT_EQ(1u, found.size());
  EXPECT_EQ(patient, found[0].person["ID"].GetInt());
  CSearchConditions none;
  none.m_iniDovraConditions.Add(CCondition(1, "", "主訴・病名", "存在しない病名", CCondition::kText, 0));
  // A search that finds nobody is a success with an empty list, not an error.
  ASSERT_EQ(0, search.GetSearchList(none, "", found));
  EXPECT_TRUE(found.empty());
  // 17 is NG 0011: a sort column that does not exist fails, and so does the forged column name
  // below.
  EXPECT_EQ(17, search.GetSearchList(conditions, "無い列", found));
  CSearchConditions forged;
  forged.m_personConditions.Add(CCondition(1, "", "名前\" OR 1=1 --", "x", CCondition::kText, 0));
  EXPECT_EQ(17, search.GetSearchList(forged, "", found));

  struct Case {
    const char* what;
    const char* templ;
    const char* name;
    int keyType;
    int code;
  } cases[] = {
      {"visits per month", "", "来院数", -1, 0},
      {"a template item summed", "R\\標準", "施術内容", 0, 0},
      {"an unknown template", "R\\無い", "施術内容", 0, 17},
      {"a template name that breaks out", "R\\標準] x", "施術内容", 0, 17},
  };
  for (const Case& c : cases) {
    CSummaryInfo query;
    query.nVert = 0;
    query.nHorz = 1;
    query.infoKind = 2;
    query.sName = c.name;
    query.keyType = c.keyType;
    query.sTemplate = c.templ;
    CSummaryResult result;
    EXPECT_EQ(c.code, search.GetSummary(query, CSearchConditions(), result)) << c.what;
    // A refused query has no result to look at, so the row count is checked only for code 0.
    if (c.code == 0) {
      EXPECT_GE(result.nRows, 1) << c.what;
    }
  }
  EXPECT_EQ("OK 0000", Head(Ask("SRCH.IDLIST フリガナ"))) << "no handling: OK and no body";
}

TEST_F(ChartVerbsServer, GeneralAndPostalRequests) {
  CGeneralRequest general(Socket());
  int status = 0;
  ASSERT_EQ(0, general.GetStatus(status));
  EXPECT_EQ(2, status);
  std::string version;
  ASSERT_EQ(0, general.GetVersion(version));
  EXPECT_FALSE(version.empty());
  CPersonRequest persons(Socket());
  // GetCount counts the table set here, so this call has to come first.
  persons.SetTable("個人情報");
  int count = -1;
  ASSERT_EQ(0, persons.GetCount(count));
  // How many patients there are depends on the tests run before, so only a real count is asked
  // for; -1 would mean that none was delivered.
  EXPECT_GE(count, 0);
  std::vector<DataItem> columns;
  ASSERT_EQ(0, persons.GetColumns("個人情報", columns));
  EXPECT_EQ(16u, columns.size());

  // The condition ends at the space: "種類=3 OR 1=1" still counts the two templates of kind 3, where
  // an OR that took effect would count all four. Verbs without handling, among them the lower-case
  // one, answer OK with no body.
  struct Case {
    const char* text;
    const char* head;
    std::string body;
  } cases[] = {
      {"GEN.GETCOUNT 雛型一覧 種類=3", "OK 0000", " 2"},
      {"GEN.GETCOUNT 雛型一覧 種類=3 OR 1=1", "OK 0000", " 2"},
      {"GEN.GETCOUNT 無い表", "NG 0011", " 0"},
      {"GEN.GETCOUNT 雛型一覧 種類=x", "NG 0011", " 0"},
      {"GEN.DBEXISTS Dovra", "OK 0000", ""},
      {"REQ.TERMINATE 500", "OK 0000", ""},
      {"PERSON.SELECT a b", "OK 0000", ""},
      {"PERSON.GETPLIST a", "OK 0000", ""},
      {"FIXCHRG.DEL 1", "OK 0000", ""},
      {"DB.EXISTS Dovra", "OK 0000", ""},
      {"person.getbyid 1", "OK 0000", ""},
  };
  for (const Case& c : cases) {
    const std::string answer = Ask(c.text);
    EXPECT_EQ(c.head, Head(answer)) << c.text;
    EXPECT_EQ(c.body, Body(answer)) << c.text;
  }

  // The third request shows that a second word behind the address is ignored. A number and an
  // address that are not found have codes of their own, 0021 and 0022.
  struct Postal {
    const char* text;
    const char* head;
    std::vector<std::string> codes;
    std::vector<std::string> addresses;
  } postal[] = {
      {"YUBIN.GETADDR 0300801", "OK 0000", {"0300801"}, {"青森県青森市新町"}},
      {"YUBIN.GETNUMB 東京都千代田区千代田", "OK 0000", {"1000001"}, {"東京都千代田区千代田"}},
      {"YUBIN.GETNUMB 青森県青森市新町 以下", "OK 0000", {"0300801"}, {"青森県青森市新町"}},
      {"YUBIN.GETADDR 9999999", "NG 0021", {}, {}},
      {"YUBIN.GETNUMB 火星", "NG 0022", {}, {}},
  };
  for (const Postal& p : postal) {
    const std::string answer = Ask(p.text);
    ASSERT_EQ(p.head, Head(answer)) << p.text;
    // A refused lookup has no lists to unpack.
    if (p.codes.empty()) continue;
    const std::string body = Body(answer);
    ASSERT_GE(body.size(), 8u) << p.text;
    // The first integer counts all that follows it, so it is four less than the body's size.
    EXPECT_EQ(static_cast<int>(body.size()) - 4, BytesToInt(body, 0)) << p.text;
    // The second integer is the size of the image with the codes, which starts at offset 8.
    Archive codes(std::string_view(body).substr(8, static_cast<std::size_t>(BytesToInt(body, 4))));
    const std::vector<std::string> gotCodes = codes.ReadStringArray();
    EXPECT_EQ(p.codes, gotCodes) << p.text;
  }
}

TEST_F(ChartVerbsServer, ThreeHundredPatientsComeInOneAnswer) {
  CPersonRequest persons(Socket());
  for (int i = 0; i < 300; ++i) AddPatient("多数" + std::to_string(i), "タスウ" + std::to_string(i));
  std::vector<CPerson> all;
  ASSERT_EQ(0, persons.GetAll("ID", all));
  // The full list may hold patients of other tests; the search for 多数 below matches only the 300
  // made here and can be exact.
  EXPECT_GE(all.size(), 300u);
  std::vector<CPerson> many;
  ASSERT_EQ(0, persons.GetList("名前", "多数", "ID", many));
  ASSERT_EQ(300u, many.size());
  // Sorted by ID, the patient added last must come last, so a list cut short would show here.
  EXPECT_EQ("多数299", many.back().ItemText("名前"));
}

// The cash-book link: settings from this computer, fees posted after each
// chart change, a failed posting reported with the chart kept.
TEST_F(ChartVerbsServer, CashBookLinkPostsTheFeesOfCharts) {
  CRendoHelperRequest rendo(Socket());
  RendoKey key;
  key.IsLinked = 1;
  // Names and flags go together by position: with 1, 1, 0, 0 only 初診料 and 治療代 are linked.
  key.sValueName = {"初診料", "治療代", "往診料", "雑費"};
  key.bFlag = {1, 1, 0, 0};
  key.sDBFilePath = s_rendoDb;
  // The calls that set and get the link settings return 1 for success, unlike the 0 of the other
  // requests.
  ASSERT_EQ(1, rendo.SetParam(key));
  RendoKey stored;
  ASSERT_EQ(1, rendo.GetParam(stored));
  EXPECT_EQ(s_rendoDb, stored.sDBFilePath);
  EXPECT_EQ(1, stored.IsLinked);

  // Reads the cash book file itself with a new connection per call, so it sees what was really
  // posted. A file that does not open gives an empty list, which fails the comparisons below.
  auto entries = [](int chartId) {
    CDBConnection db;
    db.SetPassword("");
    std::vector<int> amounts;
    if (db.Connect(s_rendoDb) != 0) return amounts;
    CRecordset rs =
        db.Execute("SELECT \"金額\" FROM \"出納簿\" WHERE \"カルテID\" = ?1 ORDER BY \"ID\"", {std::int64_t{chartId}});
    for (; !rs.IsEOF(); rs.MoveNext()) amounts.push_back(static_cast<int>(rs.GetInt64(0)));
    return amounts;
  };

  const int patient = AddPatient("連携太郎", "レンケイタロウ");
  CIniDovraRequest inis(Socket());
  CDovraRequest visits(Socket());
  CIniDovraData chart = FirstVisit(patient, 2022, 1, 10, "腰痛", 1200);
  chart.feeItems["初診料"] = Long("初診料", 3000);
  int ini = 0;
  ASSERT_EQ(0, inis.Add("連携太郎", chart, ini));
  // The entries follow the order of the linked names: 初診料 3000, then the 1200 given to FirstVisit
  // as 治療代.
  EXPECT_EQ((std::vector<int>{3000, 1200}), entries(ini));
  CIniDovraData got;
  ASSERT_EQ(0, inis.GetById(ini, got));
  got.feeItems["初診料"] = Long("初診料", 3000);
  got.feeItems["治療代"] = Long("治療代", 1500);
  ASSERT_EQ(0, inis.Update(ini, "連携太郎", got));
  // Still two entries: the update replaces the old postings. Adding to them would leave four.
  EXPECT_EQ((std::vector<int>{3000, 1500}), entries(ini));

  CDovraData v = Visit(patient, ini, 2022, 1, 20, 2500);
  int visit = 0;
  ASSERT_EQ(0, visits.Add("連携太郎", v, visit));
  // With the link on, deleting a visit has to succeed through the cash book as well.
  ASSERT_EQ(0, visits.Delete(visit, "連携太郎"));

  // A cash book that cannot be opened: the chart is stored all the same,
  // the answer names the failure and still carries the new ID.
  key.sDBFilePath = s_root + "/no-such-book.db";
  ASSERT_EQ(1, rendo.SetParam(key));
  const std::string block = LengthAndImage(FirstVisit(patient, 2022, 2, 1, "肩", 100));
  const std::string answer = Ask("INIDOV.ADD 連携太郎", &block);
  EXPECT_EQ("NG 0023", Head(answer));
  // An NG answer usually stops a reader, but here the four bytes behind the header are the new
  // chart's ID and have to be read.
  ASSERT_EQ(4u, Body(answer).size());
  EXPECT_EQ(0, inis.GetById(BytesToInt(Body(answer), 0), got)) << "the chart stays stored";
  // Through the client: the failure comes back and so does the chart's ID.
  CIniDovraData again = FirstVisit(patient, 2022, 2, 2, "肩", 100);
  int againId = 0;
  EXPECT_EQ(DOV_SvrDataManager::kErrFeeLink, inis.Add("連携太郎", again, againId));
  EXPECT_GT(againId, 0);
  // Add writes the new ID into the caller's chart too, even when the posting failed.
  EXPECT_EQ(againId, again["ID"].GetInt());
  CDovraData lateVisit = Visit(patient, ini, 2022, 2, 3, 900);
  int lateId = 0;
  EXPECT_EQ(DOV_SvrDataManager::kErrFeeLink, visits.Add("連携太郎", lateVisit, lateId));
  EXPECT_GT(lateId, 0);
  CDovraData lateGot;
  EXPECT_EQ(0, visits.GetById(lateId, lateGot)) << "the visit stays stored";
  // The settings live in the shared server. Left on, with a book that cannot be opened, the link
  // would make chart changes in the other tests fail.
  key.IsLinked = 0;
  ASSERT_EQ(1, rendo.SetParam(key));
}
