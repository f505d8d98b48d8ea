/*
 * Runs the client's request classes against a scripted server on the loopback address and checks
 * both directions of the exchange. A test queues prepared answers, calls a method, then compares
 * the return value, the outputs and, where sending matters, the frames the server collected.
 * Queueing comes first, because the server gives a request the next queued answer and sends
 * nothing when none is left. Refusals, short bodies and damaged counts get their own cases, since
 * methods differ in whether an output is then kept, emptied or reset. Splitting a body is tested
 * without a server.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "AppContext.h"
#include "ClinicInfoRequest.h"
#include "DovraRequest.h"
#include "FixedChargeRequest.h"
#include "GeneralRequest.h"
#include "IniDovraRequest.h"
#include "MessageBoxService.h"
#include "PersonIDTree.h"
#include "PersonRequest.h"
#include "PrintFormatRequest.h"
#include "PrintTemplateRequest.h"
#include "RendoHelperRequest.h"
#include "ScriptedServer.h"
#include "SearchRequest.h"
#include "TemplateRequest.h"

using clienttest::Answer;
using clienttest::Frame;
using clienttest::Reply;
using clienttest::ScriptedServer;

namespace {

std::string Image(Serializable& record) { return ::Serialize(record); }

// [count] then [length][image] per element.
template <typename T>
std::string ListBody(std::vector<T> elements) {
  // The elements come by value, so a caller can pass a temporary and Image still gets the
  // non-const reference it needs. An empty list gives just the four count bytes.
  std::string body = IntToBytes(static_cast<int>(elements.size()));
  for (T& e : elements) {
    const std::string image = Image(e);
    body += IntToBytes(static_cast<int>(image.size())) + image;
  }
  return body;
}

CPerson Patient(int id, const std::string& name) {
  CPerson p;
  p["ID"].SetValue(kKindLong, id);
  p["名前"].SetValueFromText(kKindText, name);
  return p;
}

// The text under 名称 is the name by which GetFormat files a definition, so the print format test
// builds its definitions with this helper.
DataItemMap Row(const std::string& name) {
  DataItemMap row;
  row.items["名称"] = DataItem("名称", kKindText);
  row["名称"].SetValueFromText(kKindText, name);
  row.nameList.push_back("名称");
  return row;
}

// Answers the boxes of the program's one message service while it lives,
// keeping what they said.
class AnsweredMessages {
 public:
  // Puts in a handler that answers IDOK at once, so no box waits for a user, and keeps the earlier
  // handler for the destructor. The lambda holds this, so the object must stay in place while it
  // is installed.
  AnsweredMessages() {
    m_previous = AppContext().MessageBoxes().SetHandler([this](const MessageBoxRequest& request) {
      shown.push_back(request.text);
      EXPECT_EQ(request.parent, nullptr);
      EXPECT_EQ(request.caption, AppContext().ProductName());
      return IDOK;
    });
  }
  // Puts the earlier handler back. Objects that overlap must end in reverse order of creation, or
  // a handler pointing at a dead object would be reinstalled.
  ~AnsweredMessages() { AppContext().MessageBoxes().SetHandler(std::move(m_previous)); }
  // A copy would restore the earlier handler a second time, while the installed lambda went on
  // filling the first object's list.
  AnsweredMessages(const AnsweredMessages&) = delete;
  AnsweredMessages& operator=(const AnsweredMessages&) = delete;

  std::vector<std::string> shown;

 private:
  CZvMessageBoxService::Handler m_previous;
};

class RequestsTest : public ::testing::Test {
 protected:
  // The server listens from its constructor on, so its port is known here. A failed connect is a
  // fatal failure in SetUp, and GoogleTest then skips the test body.
  void SetUp() override {
    socket.SetServer("127.0.0.1", server.port());
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(2000);
    ASSERT_EQ(socket.Connect(), 0);
  }
  // Answers the next request "OK" with the body.
  void Ok(const std::string& text, const std::string& body = {}) { server.Add(Answer(true, 0, text, body)); }

  // Declared before the socket and so destroyed after it: the client's end goes away while the
  // server still exists.
  ScriptedServer server;
  CClientSocket socket;
};

// The exact frame of one request of every verb family.
TEST_F(RequestsTest, FramesOfEveryVerbFamily) {
  // The request objects share one socket, so the frames of all the families reach one server in
  // the order of the calls.
  CGeneralRequest general(socket);
  CPersonRequest person(socket);
  CIniDovraRequest iniDovra(socket);
  CDovraRequest dovra(socket);
  CTemplateRequest templ(socket);
  CPrintTemplateRequest printTemplate(socket);
  CPrintFormatRequest printFormat(socket);
  CClinicInfoRequest clinic(socket);
  CFixedChargeRequest fixedCharge(socket);
  CRendoHelperRequest rendo(socket);
  CSearchRequest search(socket);

  CPerson patient = Patient(0, "山田");
  CDovraData visit;
  CTemplate aTemplate;
  aTemplate.name = "I\\初診";
  ItemUpdateInfoMap changes;
  changes[1] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("部位", kKindText));
  DataItemMap layout = Row("名刺");
  std::vector<CIniDovraData> iniList;
  std::vector<CDovraData> visits;
  std::vector<int> ids;
  std::vector<CTemplate> templates;
  DataItemMap sheet;
  std::string version;
  int value = 0;
  RendoKey key;
  CSearchConditions conditions;
  conditions.m_personConditions.Add(1, "", "名前", "山", 0, 0);
  CSummaryInfo summary;
  CSummaryResult result;
  std::vector<CPersonTreeElem> found;

  // The update frame carries the changes as a second part behind a length of its own, so their
  // bytes are made separately here.
  const std::string changeBytes = SerializeUpdInfoMap(changes);
  struct Case {
    const char* name;
    std::string text;
    // What follows the text in the frame: nothing, a bare image, or parts that each stand behind a
    // four-byte length.
    std::string data;
    // Returns 0 on success. SetParam answers 1 for success, so its case turns that into 0 to fit
    // the common check.
    std::function<int()> run;
  } cases[] = {
      {"REQ", "REQ.VERSION", "", [&] { return general.GetVersion(version); }},
      {"GEN", "GEN.GETCOUNT 個人情報 雛型ID=3", "", [&] { return person.GetCount("雛型ID=3", value); }},
      {"PERSON with data", "PERSON.ADD", LengthAndImage(patient), [&] { return person.Add(patient, value); }},
      {"PERSON words", "PERSON.GETIDLIST2 ID 12 フリガナ ASC", "",
       [&] { return person.GetIdList2("ID", "12", "フリガナ ASC", ids); }},
      {"INIDOV", "INIDOV.GETLIST 3,5,9 初診日 DESC", "",
       [&] { return iniDovra.GetList({3, 5, 9}, "初診日 DESC", iniList); }},
      {"INIDOV no IDs", "INIDOV.GETLIST  初診日 DESC", "", [&] { return iniDovra.GetList({}, "初診日 DESC", iniList); }},
      {"REDOV", "REDOV.UPD 7 山田", LengthAndImage(visit), [&] { return dovra.Update(7, "山田", visit); }},
      {"DOVRA", "DOVRA.GETBYDATE 12 2024/05/01 2024/05/31 診療日 ASC", "",
       [&] { return dovra.GetByDate(12, "2024/05/01", "2024/05/31", visits, "診療日 ASC"); }},
      {"TEMPL add (bare image)", "TEMPL.ADD", ImageOf(aTemplate), [&] { return templ.Add(aTemplate, value); }},
      {"TEMPL update (two parts)", "TEMPL.UPD",
       LengthAndImage(aTemplate) + IntToBytes(static_cast<int>(changeBytes.size())) + changeBytes,
       [&] { return templ.Update(aTemplate, changes); }},
      {"TEMPL no kinds", "TEMPL.GETALL ", "", [&] { return templ.GetAll({}, templates); }},
      {"PRNTMPL", "PRNTMPL.ADD 8 名刺", LengthAndImage(layout),
       [&] { return printTemplate.Add(8, "名刺", layout, value); }},
      {"PRNFMT", "PRNFMT.GETSHT 8", "", [&] { return printFormat.GetSheetDef(8, sheet); }},
      {"CLINIC (bare image)", "CLINIC.UPD", ImageOf(layout), [&] { return clinic.Update(layout); }},
      {"FIXCHRG empty list", "FIXCHRG.UPDADD 12 2", IntToBytes(4) + IntToBytes(0),
       [&] { return fixedCharge.UpdateAdd(12, 2, {}); }},
      {"FIXCHRG list", "FIXCHRG.UPDADD 12 1", IntToBytes(12) + IntToBytes(2) + IntToBytes(3) + IntToBytes(-4),
       [&] { return fixedCharge.UpdateAdd(12, 1, {3, -4}); }},
      {"FIXCHRG add", "FIXCHRG.ADD 12", "", [&] { return fixedCharge.Add(12); }},
      {"RENDO (bare image)", "RENDO.SETPARAM", ImageOf(key), [&] { return rendo.SetParam(key) == 1 ? 0 : -1; }},
      {"SRCH list (bare image)", "SRCH.LIST フリガナ ASC", ImageOf(conditions),
       [&] { return search.GetSearchList(conditions, "フリガナ ASC", found); }},
      {"SRCH summary (query first)", "SRCH.SUMMARY", LengthAndImage(summary) + LengthAndImage(conditions),
       [&] { return search.GetSummary(summary, conditions, result); }},
  };
  for (const Case& c : cases) {
    Ok(c.text);
    const std::size_t before = server.frames().size();
    EXPECT_EQ(c.run(), 0) << c.name;
    // Exactly one new frame may arrive per call. The check is fatal because back() below would
    // otherwise show the frame of an earlier case, or read an empty vector.
    ASSERT_EQ(server.frames().size(), before + 1) << c.name;
    // Frame puts the total size, counting its own 8 header bytes, and the text size in front. For
    // "FIXCHRG.UPDADD 12 1" the text has 19 bytes and the data 16, so the frame starts with 43 and
    // 19; the data's own length is 12, a count and two amounts.
    EXPECT_EQ(server.frames().back(), Frame(c.text, c.data)) << c.name;
  }
}

// The value -5 marks an ID that was not written, both in the variable and in the record. Three
// body bytes cannot hold a number, so that call still returns 0 but leaves both at -5.
TEST_F(RequestsTest, AddWritesTheNewIdOnlyFromAWholeAnswer) {
  CPersonRequest person(socket);
  // Held by pointer so that the handler can be removed in the middle of the test.
  auto messages = std::make_unique<AnsweredMessages>();
  struct Case {
    const char* name;
    std::string answer;
    int result;
    int id;
  } cases[] = {
      {"new ID", Answer(true, 0, "PERSON.ADD", IntToBytes(41)), 0, 41},
      {"short answer", Answer(true, 0, "PERSON.ADD", std::string(3, '\x29')), 0, -5},
      {"refused", Answer(false, 0x13, "PERSON.ADD"), 19, -5},
  };
  for (const Case& c : cases) {
    CPerson patient = Patient(-5, "佐藤");
    int id = -5;
    server.Add(c.answer);
    EXPECT_EQ(person.Add(patient, id), c.result) << c.name;
    EXPECT_EQ(id, c.id) << c.name;
    EXPECT_EQ(patient["ID"].GetInt(), c.id) << c.name;
  }
  // Of the three cases the refusal alone brings up a message (0x13 is 19); the short answer passes
  // silently.
  ASSERT_EQ(messages->shown.size(), 1u);
  EXPECT_EQ(messages->shown[0], AppContext().GetErrorText(19));

  // Unanswered in a program without widgets, the message is traced and
  // the request goes on.
  messages.reset();
  int id = -5;
  CPerson patient = Patient(-5, "佐藤");
  server.Add(Answer(false, 0x13, "PERSON.ADD"));
  EXPECT_EQ(person.Add(patient, id), 19);
}

// A chart add whose cash-book posting failed is refused with the chart
// stored: the caller gets the failure and the chart's ID.
TEST_F(RequestsTest, ChartAddKeepsTheIdOfARefusalThatCarriesOne) {
  CIniDovraRequest inis(socket);
  CDovraRequest visits(socket);
  struct Case {
    const char* name;
    int code;
    std::string body;
    int id;
  } cases[] = {
      {"posting failed", 0x23, IntToBytes(52), 52},
      {"add failed", 0x13, std::string(), -5},
  };
  // Both chart classes must treat the body of a refusal alike: four bytes are taken as the ID
  // although the call returns the error code, and an empty body leaves -5 in the variable and the
  // record.
  for (const Case& c : cases) {
    CIniDovraData ini;
    ini["ID"].SetValue(kKindLong, -5);
    int id = -5;
    server.Add(Answer(false, c.code, "INIDOV.ADD 佐藤", c.body));
    EXPECT_EQ(inis.Add("佐藤", ini, id), c.code) << "first visit, " << c.name;
    EXPECT_EQ(id, c.id) << "first visit, " << c.name;
    EXPECT_EQ(ini["ID"].GetInt(), c.id) << "first visit, " << c.name;

    CDovraData visit;
    visit["ID"].SetValue(kKindLong, -5);
    // Set back because the first-visit half may have left 52 here, which would satisfy the check
    // below without the second Add writing anything.
    id = -5;
    server.Add(Answer(false, c.code, "REDOV.ADD 佐藤", c.body));
    EXPECT_EQ(visits.Add("佐藤", visit, id), c.code) << "return visit, " << c.name;
    EXPECT_EQ(id, c.id) << "return visit, " << c.name;
    EXPECT_EQ(visit["ID"].GetInt(), c.id) << "return visit, " << c.name;
  }
}

TEST_F(RequestsTest, GetByIdLoadsInPlaceOrLeavesTheRecord) {
  CPersonRequest person(socket);
  CPerson stored = Patient(12, "鈴木");
  server.Add(Answer(true, 0, "PERSON.GETBYID 12", LengthAndImage(stored)));
  CPerson patient;
  ASSERT_EQ(person.GetById(12, patient), 0);
  EXPECT_EQ(patient["名前"].GetText(), "鈴木");
  // Patient sets just the ID and the name, so the 12 under 親ID has to be filled in on the way to
  // the loaded record. Find gives null for a missing item, hence the fatal check before the
  // pointer is used.
  ASSERT_NE(patient.templateItems.Find("親ID"), nullptr);
  EXPECT_EQ(patient.templateItems.Find("親ID")->GetInt(), 12);

  server.Add(Answer(false, 26, "PERSON.GETBYID 13"));
  // The copy shows that a refused load changes nothing in the record, not just that the name
  // survives.
  CPerson before = patient;
  EXPECT_EQ(person.GetById(13, patient), 26);
  EXPECT_EQ(person.GetResult(), 26);
  EXPECT_EQ(patient, before);
  std::string text;
  // With kLastResult the text is looked up from the code that the failed GetById left behind, here
  // 26.
  EXPECT_EQ(person.GetErrorText(text, CRequestBase::kLastResult), AppContext().GetErrorText(26));
}

TEST_F(RequestsTest, ListsAreEmptiedAndFilled) {
  CPersonRequest person(socket);
  // Three patients are there at the start, so the first case must end with two; appending would
  // give five. An answer without a body counts as an empty list, not as an error.
  std::vector<CPerson> patients{Patient(1, "a"), Patient(2, "b"), Patient(3, "c")};
  struct Case {
    const char* name;
    std::string body;
    std::size_t size;
  } cases[] = {
      {"two patients", ListBody(std::vector<CPerson>{Patient(7, "一"), Patient(8, "二")}), 2},
      {"count 0", IntToBytes(0), 0},
      {"no body", "", 0},
  };
  for (const Case& c : cases) {
    Ok("PERSON.GETALL フリガナ ASC", c.body);
    EXPECT_EQ(person.GetAll("フリガナ ASC", patients), 0) << c.name;
    EXPECT_EQ(patients.size(), c.size) << c.name;
  }
  Ok("PERSON.GETALL ID", ListBody(std::vector<CPerson>{Patient(7, "一"), Patient(8, "二")}));
  ASSERT_EQ(person.GetAll("ID", patients), 0);
  EXPECT_EQ(patients[1]["名前"].GetText(), "二");

  std::vector<int> ids{9};
  // IDs follow the count directly, with no length before each one as patients have. The 9 already
  // in the list must be gone afterwards.
  Ok("PERSON.GETIDLIST ID", IntToBytes(3) + IntToBytes(4) + IntToBytes(5) + IntToBytes(6));
  EXPECT_EQ(person.GetIdList("ID", ids), 0);
  EXPECT_EQ(ids, (std::vector<int>{4, 5, 6}));
}

// Counts and lengths that the bytes received cannot hold are refused before
// anything is allocated, and a list grows only by the elements actually read.
TEST_F(RequestsTest, DamagedListsThrowWithoutAllocating) {
  CPersonRequest person(socket);
  std::vector<int> ids;
  const std::string one = ListBody(std::vector<CPerson>{Patient(7, "一")});
  // Zeros to pad the bodies. In the last case one.substr(4) drops the count of 1 and the padding
  // is shortened by one.size(), so the whole body comes to 1,048,576 bytes, its own count
  // included.
  const std::string megabyte(1 << 20, '\0');
  // A count the megabyte could hold at the smallest patient image, behind
  // which one real patient stands and then zeros.
  const int plausible = static_cast<int>(megabyte.size() / (4 + CPerson::kMinImageBytes));
  struct Case {
    const char* name;
    std::string body;
    std::size_t mostElements;  // ever held by the list
  } cases[] = {
      {"huge count", IntToBytes(0x7FFFFFFF) + std::string(8, '\0'), 0},
      {"negative count", IntToBytes(-1) + std::string(8, '\0'), 0},
      {"element length past the end", IntToBytes(1) + IntToBytes(0x100000) + std::string(8, '\0'), 1},
      {"cut image", one.substr(0, one.size() - 3), 1},
      {"250,000 patients claimed with 1 MB behind", IntToBytes(250000) + megabyte, 0},
      {"a count the bytes could hold, then one patient and zeros",
       IntToBytes(plausible) + one.substr(4) + megabyte.substr(one.size()), 2},
  };
  // The 250,000 patients need 1,000,000 bytes for their lengths alone, which one megabyte would
  // hold. Refusing that count before the list grows therefore takes the smallest patient image
  // into account, as plausible does in its divisor.
  for (const Case& c : cases) {
    std::vector<CPerson> patients;
    Ok("PERSON.GETALL ID", c.body);
    EXPECT_THROW(person.GetAll("ID", patients), ArchiveError) << c.name;
    // Capacity is checked rather than size because a vector keeps its storage when it is cleared,
    // so this shows room that was reserved and given up again. In the last case one patient loads
    // and the second meets a zero length, hence room for two at most.
    EXPECT_LE(patients.capacity(), c.mostElements) << c.name;
  }
  // A million IDs would need 4,000,000 bytes, and four are there.
  Ok("PERSON.GETIDLIST ID", IntToBytes(1000000) + IntToBytes(1));
  EXPECT_THROW(person.GetIdList("ID", ids), ArchiveError);

  // A count that only empty lengths follow: each patient would hold its
  // default items, kilobytes, so the list must not grow ahead of the images.
  std::vector<CPerson> grown{Patient(1, "a")};
  EXPECT_THROW(Deserialize(IntToBytes(1000) + std::string(4000, '\0'), grown), ArchiveError);
  EXPECT_EQ(grown.size(), 1u) << "the list grew to the count before its elements loaded";
}

TEST_F(RequestsTest, CountsReadTheDecimalBody) {
  CTemplateRequest templ(socket);
  int count = 9;
  // The body is decimal text, not a four-byte number, and may start with a space. Without a body
  // the count becomes 0 instead of keeping the 125 read before.
  Ok("GEN.GETCOUNT カルテ", " 125");
  EXPECT_EQ(templ.GetCount(count), 0);
  EXPECT_EQ(count, 125);
  Ok("GEN.GETCOUNT カルテ");
  EXPECT_EQ(templ.GetCount(count), 0);
  EXPECT_EQ(count, 0);

  // The in-use check counts the kind's table.
  Ok("GEN.GETCOUNT 初診カルテ 雛型ID=5", " 3");
  // The kind picks the table named in the request: 2 asks for 初診カルテ and 1 for 個人情報. Any other
  // table name here would count the wrong records.
  EXPECT_TRUE(templ.IsUsed(2, 5));
  EXPECT_EQ(server.frames().back(), Frame("GEN.GETCOUNT 初診カルテ 雛型ID=5"));
  server.Add(Answer(false, 0, "GEN.GETCOUNT 個人情報 雛型ID=5", " 0"));
  EXPECT_FALSE(templ.IsUsed(1, 5));
  // Kind 4 must answer false without asking the server, so the number of frames stays the same. No
  // answer is queued for it either.
  const std::size_t sent = server.frames().size();
  EXPECT_FALSE(templ.IsUsed(4, 5));
  EXPECT_EQ(server.frames().size(), sent);
}

TEST(RequestBaseSplit, SplitDataStopsAtLengthsBelowOne) {
  // Never connected, since SplitData works on the bytes it is given.
  CClientSocket socket;
  CGeneralRequest request(socket);
  struct Case {
    const char* name;
    std::string body;
    std::vector<std::string> parts;
  } cases[] = {
      {"zero-length segment ends", IntToBytes(3) + "abc" + IntToBytes(0) + IntToBytes(2) + "de" + IntToBytes(-1),
       {"abc"}},
      {"two segments", IntToBytes(1) + "a" + IntToBytes(2) + "bc" + IntToBytes(-1), {"a", "bc"}},
      {"short last segment", IntToBytes(5) + "ab", {"ab"}},
      {"no whole length", std::string("\x01\x00", 2), {}},
  };
  // Each part is a four-byte length and its bytes. In the first case "abc" is taken, the length 0
  // ends the split, and "de" behind it is not reached. Damage does not throw here, unlike in the
  // record lists: a length of 5 with two bytes left gives those two, and two bytes that cannot
  // form a length give no part.
  for (const Case& c : cases) {
    // The old entry must vanish even when the body yields no parts.
    std::vector<std::string> parts{"old"};
    request.SplitData(c.body, parts);
    EXPECT_EQ(parts, c.parts) << c.name;
  }
}

TEST_F(RequestsTest, ChartRecordsAreReadFromTheirBodies) {
  CIniDovraRequest iniDovra(socket);
  CDovraRequest dovra(socket);
  CIniDovraData ini;
  ini["ID"].SetValue(kKindLong, 30);
  CDovraData visit;
  visit["ID"].SetValue(kKindLong, 31);

  Ok("INIDOV.GETBYID 30", LengthAndImage(ini));
  CIniDovraData gotIni;
  EXPECT_EQ(iniDovra.GetById(30, gotIni), 0);
  EXPECT_EQ(gotIni["ID"].GetInt(), 30);

  Ok("REDOV.GETBYID 31", LengthAndImage(visit));
  CDovraData gotVisit;
  EXPECT_EQ(dovra.GetById(31, gotVisit), 0);
  EXPECT_EQ(gotVisit["ID"].GetInt(), 31);

  // An answer without an image leaves the record.
  Ok("REDOV.GETBYID 32");
  EXPECT_EQ(dovra.GetById(32, gotVisit), 0);
  EXPECT_EQ(gotVisit["ID"].GetInt(), 31);

  // One visit is there beforehand, so a result of two shows that the list was replaced and not
  // added to.
  std::vector<CDovraData> visits{visit};
  Ok("REDOV.GETALL 30 診療日 DESC", ListBody(std::vector<CDovraData>{visit, visit}));
  EXPECT_EQ(dovra.GetAll(30, "診療日 DESC", visits), 0);
  EXPECT_EQ(visits.size(), 2u);
  // A refused list call empties the list, whereas a refused GetById of a person leaves the record
  // as it was. A caller cannot go on showing the earlier visits after this.
  server.Add(Answer(false, 17, "REDOV.GETALL 30 診療日 DESC"));
  EXPECT_EQ(dovra.GetAll(30, "診療日 DESC", visits), 17);
  EXPECT_TRUE(visits.empty());
}

TEST_F(RequestsTest, PrintFormatChainStopsAtTheFirstFailure) {
  CPrintFormatRequest request(socket);
  AnsweredMessages messages;

  DataItemMap first = Row("氏名");
  DataItemMap second = Row("住所");
  DataItemMap again = Row("氏名");
  // The width is set in the last definition alone, so finding 99 under 氏名 later shows which of the
  // two was kept.
  again["幅"].SetValue(kKindLong, 99);
  DataItemMap sheet;
  sheet["SheetNumX"].SetValue(kKindLong, 2);

  PrintFormatSet set;
  Ok("PRNFMT.GETITEM 8", ListBody(std::vector<DataItemMap>{first, second, again}));
  // GetFormat asks for items, formats and the sheet in that order. This refusal carries code 0,
  // which would read as success if passed on, so the call returns kErrFormatDef and shows no
  // message.
  server.Add(Answer(false, 0, "PRNFMT.GETFMT 8"));
  set.sheet = sheet;
  EXPECT_EQ(request.GetFormat(8, set), CPrintFormatRequest::kErrFormatDef);
  EXPECT_EQ(request.GetResult(), CPrintFormatRequest::kErrFormatDef);
  EXPECT_TRUE(messages.shown.empty());
  // Later definitions with the same name replace earlier ones; the name list keeps both.
  EXPECT_EQ(set.items.nameList, (std::vector<std::string>{"氏名", "住所", "氏名"}));
  EXPECT_EQ(set.items.maps["氏名"]["幅"].GetInt(), 99);
  // The sheet is never asked for after the second step failed, so the one set beforehand remains
  // and just two frames were sent.
  EXPECT_EQ(set.sheet, sheet);
  EXPECT_EQ(server.frames().size(), 2u);

  // Now the first step fails, which adds a single frame. Its code 0x1D, or 29, is returned
  // unchanged and its text is shown.
  server.Add(Answer(false, 0x1D, "PRNFMT.GETITEM 9"));
  EXPECT_EQ(request.GetFormat(9, set), 29);
  EXPECT_EQ(server.frames().size(), 3u);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0], AppContext().GetErrorText(29));

  // Counts of 0 are good answers, so the chain runs to its end and the items left from the first
  // call are cleared.
  Ok("PRNFMT.GETITEM 5", IntToBytes(0));
  Ok("PRNFMT.GETFMT 5", IntToBytes(0));
  Ok("PRNFMT.GETSHT 5", LengthAndImage(sheet));
  EXPECT_EQ(request.GetFormat(5, set), 0);
  EXPECT_TRUE(set.items.nameList.empty());
  EXPECT_TRUE(set.format.maps.empty());
  EXPECT_EQ(set.sheet["SheetNumX"].GetInt(), 2);
}

TEST_F(RequestsTest, ClinicValueEndsAtAZeroByte) {
  CClinicInfoRequest clinic(socket);
  struct Case {
    const char* name;
    std::string body;
    std::string expected;
  } cases[] = {
      {"value", IntToBytes(9) + "オルロ", "オルロ"},
      {"zero byte inside", IntToBytes(5) + std::string("ab\0cd", 5), "ab"},
      {"empty value", IntToBytes(0), "before"},
  };
  // The length counts bytes: the three characters of the first value take 9 in UTF-8. A value
  // stops at a zero byte even when its length reaches further, so 5 bytes give "ab", and a length
  // of 0 leaves "before" in place.
  for (const Case& c : cases) {
    std::string value = "before";
    Ok("CLINIC.GETVAL 診療所名", c.body);
    EXPECT_EQ(clinic.GetValue("診療所名", value), 0) << c.name;
    EXPECT_EQ(value, c.expected) << c.name;
  }
}

TEST_F(RequestsTest, PrintTemplateAddAndData) {
  CPrintTemplateRequest request(socket);
  DataItemMap row = Row("年賀状");
  // Unlike the person's Add, which leaves the caller's ID alone on a refusal, this one sets it to
  // 0. The row gets an "ID" item only once the server has given a number.
  int id = 5;
  server.Add(Answer(false, 19, "PRNTMPL.ADD 7 年賀状"));
  EXPECT_EQ(request.Add(7, "年賀状", row, id), 19);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(row.Find("ID"), nullptr);

  Ok("PRNTMPL.ADD 7 年賀状", IntToBytes(12));
  EXPECT_EQ(request.Add(7, "年賀状", row, id), 0);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(row["ID"].GetInt(), 12);

  // Four zero bytes are an answer with an empty record, so the row loses its items, the "ID" just
  // stored included.
  Ok("PRNTMPL.GETDATA 12", IntToBytes(0));
  EXPECT_EQ(request.GetData(12, row), 0);
  EXPECT_TRUE(row.items.empty());
}

TEST_F(RequestsTest, FixedChargeListsBehindTheirLength) {
  CFixedChargeRequest request(socket);
  struct Case {
    const char* name;
    std::string body;
    std::vector<int> expected;
  } cases[] = {
      {"two amounts", IntToBytes(12) + IntToBytes(2) + IntToBytes(1500) + IntToBytes(300), {1500, 300}},
      {"empty list", IntToBytes(4) + IntToBytes(0), {}},
      {"length only", IntToBytes(0), {}},
      {"35 bytes", std::string(3, '\0'), {}},
  };
  // The first number is the byte length of the list behind it: 12 covers a count and two amounts.
  // A length of 0, or too few bytes for a length, gives an empty list and still returns 0; the two
  // nines show that old values go in each case.
  for (const Case& c : cases) {
    std::vector<int> values{9, 9};
    Ok("FIXCHRG.GET 12 3", c.body);
    EXPECT_EQ(request.Get(12, 3, values), 0) << c.name;
    EXPECT_EQ(values, c.expected) << c.name;
  }
}

TEST_F(RequestsTest, RendoParamsAnswerOneOrZero) {
  CRendoHelperRequest request(socket);
  RendoKey stored;
  stored.IsLinked = 1;
  stored.sDBFilePath = "/srv/rendo.db";
  EXPECT_EQ(ImageOf(RendoKey()).substr(0, 4), std::string(4, '\0'));

  RendoKey key;
  Ok("RENDO.GETPARAM", LengthAndImage(stored));
  // These two calls return 1 for success and 0 for failure, the reverse of the other requests; the
  // error code is had from GetResult.
  EXPECT_EQ(request.GetParam(key), 1);
  EXPECT_EQ(key, stored);

  RendoKey untouched;
  // A field off its default, so that a key reset to its defaults would be noticed. An answer of
  // length 0 succeeds and leaves the key alone.
  untouched.sItemName1 = "売上";
  RendoKey copy = untouched;
  Ok("RENDO.GETPARAM", IntToBytes(0));
  EXPECT_EQ(request.GetParam(copy), 1);
  EXPECT_EQ(copy, untouched);

  server.Add(Answer(false, 1, "RENDO.GETPARAM"));
  EXPECT_EQ(request.GetParam(copy), 0);
  EXPECT_EQ(request.GetResult(), 1);
  // Refused with code 0: the result must still become nonzero, or GetResult would report success
  // for a failed call.
  server.Add(Answer(false, 0, "RENDO.SETPARAM"));
  EXPECT_EQ(request.SetParam(stored), 0);
  EXPECT_NE(request.GetResult(), 0);

  // GetKey hands out a reference to the key kept in the request, so the assignment changes that
  // key and ClearKey has something to reset.
  request.GetKey() = stored;
  request.ClearKey();
  EXPECT_EQ(request.GetKey(), RendoKey());
}

TEST_F(RequestsTest, SearchAnswersFillTheirOutputs) {
  CSearchRequest request(socket);
  CSearchConditions none;
  EXPECT_EQ(ImageOf(none).size(), 28u);

  // IDs become records that hold only their "ID".
  CPersonIDTree tree(12);
  CDovraIDTree chart(30);
  chart.childIds = {31, 32};
  tree.charts.push_back(chart);
  std::vector<CPersonTreeElem> list;
  Ok("SRCH.IDLIST ID ASC", ListBody(std::vector<CPersonIDTree>{tree}));
  ASSERT_EQ(request.GetSearchIdList(none, "ID ASC", list), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].person["ID"].GetInt(), 12);
  ASSERT_EQ(list[0].charts.size(), 1u);
  EXPECT_EQ(list[0].charts[0].iniData["ID"].GetInt(), 30);
  ASSERT_EQ(list[0].charts[0].visits.size(), 2u);
  EXPECT_EQ(list[0].charts[0].visits[1]["ID"].GetInt(), 32);

  // The list still holds person 12 from the ID search, so a size of one after this call means it
  // was replaced.
  CPersonTreeElem element(Patient(5, "田中"));
  Ok("SRCH.LIST ID ASC", ListBody(std::vector<CPersonTreeElem>{element}));
  ASSERT_EQ(request.GetSearchList(none, "ID ASC", list), 0);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].person["名前"].GetText(), "田中");
  Ok("SRCH.LIST ID ASC", IntToBytes(0));
  EXPECT_EQ(request.GetSearchList(none, "ID ASC", list), 0);
  EXPECT_TRUE(list.empty());

  CSummaryResult sent;
  sent.Allocate(3, 15);
  // A cell off the first row and column, so a grid that came back with its rows or columns shifted
  // would not show the 7 here.
  sent.Cell(1, 2) = 7;
  sent.nYMin = 2020;
  CSummaryResult got;
  Ok("SRCH.SUMMARY", LengthAndImage(sent));
  ASSERT_EQ(request.GetSummary(CSummaryInfo(), none, got), 0);
  EXPECT_EQ(got.nRows, 3);
  EXPECT_EQ(got.Cell(1, 2), 7);
  EXPECT_EQ(got.nYMin, 2020);
  // A length of 0 resets the result, where the link settings above keep their key: the three rows
  // from the previous answer must not remain.
  Ok("SRCH.SUMMARY", IntToBytes(0));
  ASSERT_EQ(request.GetSummary(CSummaryInfo(), none, got), 0);
  EXPECT_EQ(got.nRows, 0);
  EXPECT_TRUE(got.pData.empty());
}

}  // namespace
