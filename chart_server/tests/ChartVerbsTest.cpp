// The chart verbs answered by the data manager in this process, on a fresh
// copy of the shipped database template: what a request that the tables or
// the cash-book link refuse is answered, and what stays stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "ByteImage.h"
#include "tests/ChartDbFixture.h"
#include "ChartTestDb.h"
#include "DOV_SvrDataManager.h"
#include "DataManagerFixture.h"
#include "DbError.h"
#include "DovraSvrIniFile.h"
#include "ItemUpdateInfo.h"
#include "PrintFmtFile.h"
#include "RendoKey.h"
#include "tests/RendoTestDb.h"
#include "RequestBase.h"
#include "SearchConditions.h"
#include "Template.h"
#include "TestSupport.h"
#include "VerbTable.h"

namespace fs = std::filesystem;
using namespace chartdb;

namespace {

// Gives the four upper-case hex digits that follow "NG " in an answer, so 26 becomes "001A". The
// buffer has room for seven digits and the terminator; a longer result would be cut by snprintf.
std::string Hex(int code) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", code);
  return buf;
}

// A link whose database refuses every statement, as a locked file does.
struct RefusingLink : IFeeLink {
  // Says the link is on, so that the manager goes on to the update calls, which are the ones that
  // fail.
  bool IsLinked() const override { return true; }
  void ReloadSettings() override {}
  int UpdateIniDovra(const CIniDovraData&, int, const std::string&) override { return Refuse(); }
  int UpdateReDovra(const CDovraData&, int, int, const std::string&) override { return Refuse(); }
  // Counts the attempt before throwing, so calls also covers attempts that end in the exception.
  // It returns int only so that both overrides can hand it on as their own result.
  int Refuse() {
    ++calls;
    // 5 is SQLITE_BUSY, the code that SQLite reports with this text when another connection holds
    // the lock.
    throw CDbError(5, "database is locked");
  }
  int calls = 0;
};

std::string FileBytes(const std::string& path) { return testsupport::readFile(path); }

}  // namespace

// Googletest builds a new fixture object for each test, so the patient ID, the settings and the
// rows made by one test do not reach the next.
class ChartVerbs : public DataManagerFixture {
 protected:
  void SetUp() override {
    StartManager("verbs", chartdb::MakeChartDatabase);
    // A fatal assertion inside StartManager only leaves that function. Without this check SetUp
    // would go on to ask a manager that did not start.
    if (HasFatalFailure()) return;
    CPerson p = Patient("山田太郎", "ヤマダタロウ", 1980, 1);
    const Answer added = Ask("PERSON.ADD", LengthAndImage(p));
    ASSERT_EQ(added.head, "OK 0000");
    // The answer to an add starts with the new ID as a four-byte integer at offset 0. The visits
    // and charts of the tests refer to this ID.
    patientId = BytesToInt(added.body, 0);
  }
  // The link switched on in the settings file, posting into path.
  void LinkTo(const std::string& path) {
    // Writes straight into the settings file and not through RENDO.SETPARAM, because that verb
    // refuses some of the paths the tests need here. The next request is expected to work with the
    // new settings without a restart of the manager.
    RendoKey key;
    key.IsLinked = 1;
    key.bFlag = {1, 1, 1, 1};
    key.sDBFilePath = path;
    ini.SaveRendoSettings(key);
  }
  // Returns the ID from the answer whatever its head says, since a chart can be stored while the
  // cash book fails. A body that is not exactly four bytes gives 0, which callers take as "no
  // chart". Pass answer to see the head as well.
  int AddFirstVisit(Answer* answer = nullptr) {
    const Answer a = Ask("INIDOV.ADD 山田太郎", LengthAndImage(FirstVisit(patientId, 2024, 5, 3, "腰痛", 3000)));
    if (answer) *answer = a;
    return a.body.size() == 4 ? BytesToInt(a.body, 0) : 0;
  }

  int patientId = 0;
};

TEST_F(ChartVerbs, DeletingAVisitThatIsNotThere) {
  const int ini = AddFirstVisit();
  ASSERT_GT(ini, 0);
  // Without the link the one-row delete finds nothing to delete: no failure.
  EXPECT_EQ(Ask("REDOV.DEL 999 山田太郎").head, "OK 0000");
  // With the link the chart is read for its entries first; that it is not
  // there is reported.
  LinkTo(rendotest::CopyStandIn());
  // A visit that does exist is needed as the counterpart: its delete succeeds under the same link,
  // so the NG for 999 comes from the missing row and not from the link.
  const Answer visit = Ask("REDOV.ADD 山田太郎", LengthAndImage(Visit(patientId, ini, 2024, 5, 10, 2000)));
  ASSERT_EQ(visit.head, "OK 0000");
  EXPECT_EQ(Ask("REDOV.DEL 999 山田太郎").head, "NG 001A");
  EXPECT_EQ(Ask("REDOV.DEL " + std::to_string(BytesToInt(visit.body, 0)) + " 山田太郎").head, "OK 0000");
}

TEST_F(ChartVerbs, ACashBookThatFailsKeepsTheStoredChartAndItsId) {
  // The link is put in as an object and not through the settings, so the failure happens on each
  // call without a real locked file.
  RefusingLink locked;
  manager->SetFeeLink(&locked);
  Answer a;
  const int id = AddFirstVisit(&a);
  EXPECT_EQ(a.head, "NG " + Hex(DOV_SvrDataManager::kErrFeeLink)) << "the link's code, not a failed request";
  // The ID must come back although the head is NG. A client that got no ID could not tell that the
  // chart exists and might add it again.
  ASSERT_GT(id, 0) << "the new ID comes back";
  EXPECT_EQ(Ask("INIDOV.GETBYID " + std::to_string(id)).head, "OK 0000") << "the chart stays stored";
  const Answer visit = Ask("REDOV.ADD 山田太郎", LengthAndImage(Visit(patientId, id, 2024, 5, 10, 2000)));
  EXPECT_EQ(visit.head, "NG " + Hex(DOV_SvrDataManager::kErrFeeLink));
  // The same rule for a return visit: the NG answer still carries the four bytes of the new ID,
  // which the next lines use to read and delete the row.
  ASSERT_EQ(visit.body.size(), 4u);
  const int visitId = BytesToInt(visit.body, 0);
  EXPECT_EQ(Ask("REDOV.GETBYID " + std::to_string(visitId)).head, "OK 0000");
  CIniDovraData chart = FirstVisit(patientId, 2024, 5, 3, "腰痛", 3000);
  // The image names the stored row too, so that it agrees with the ID in the request text.
  chart["ID"] = Long("ID", id);
  EXPECT_EQ(Ask("INIDOV.UPD " + std::to_string(id) + " 山田太郎", LengthAndImage(chart)).head,
            "NG " + Hex(DOV_SvrDataManager::kErrFeeLink));
  EXPECT_EQ(Ask("REDOV.DEL " + std::to_string(visitId) + " 山田太郎").head,
            "NG " + Hex(DOV_SvrDataManager::kErrFeeLink));
  // Four attempts: the first visit, the return visit, the update and the delete. The two GETBYID
  // requests do not touch the link, and a refused call is not tried a second time.
  EXPECT_EQ(locked.calls, 4);
  // The manager holds the address of a local object, so it is taken back here before locked goes
  // out of scope.
  manager->SetFeeLink(nullptr);
}

TEST_F(ChartVerbs, TheLinkWritesOnlyIntoACashBookDatabase) {
  // Another program's database: an SQLite file with tables of its own.
  const std::string other = dir + "/other.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open_v2(other.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    const int rc = sqlite3_exec(db, "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
                                    "INSERT INTO notes (text) VALUES ('x');", nullptr, nullptr, nullptr);
    // Closed before rc is checked, because a failing ASSERT returns at once and would leave the
    // handle open.
    sqlite3_close(db);
    ASSERT_EQ(SQLITE_OK, rc);
  }
  const std::string empty = dir + "/empty.db";
  // SQLite accepts a file of zero bytes as a database without tables. Opening it succeeds, so a
  // refusal has to come from looking at what is inside.
  testsupport::writeFile(empty, "");
  // A cash book without one of the columns the link writes.
  const std::string partial = rendotest::CopyStandIn();
  {
    CDBConnection db;
    db.SetPassword("");
    // Without write-ahead logging the changes below go into the main file itself, which is the
    // file whose bytes are compared later.
    db.SetUseWriteAheadLog(false);
    ASSERT_EQ(0, db.Connect(partial));
    db.Execute("DROP VIEW \"View_出納簿\"");
    // The full table moves aside and a table of the same name with three columns takes its place.
    // A check that looked only for the table name would accept this file.
    db.Execute("ALTER TABLE \"出納簿\" RENAME TO \"old\"");
    db.Execute("CREATE TABLE \"出納簿\" (\"ID\" INTEGER PRIMARY KEY, \"日付\" DATE, \"金額\" LONG)");
  }
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {{"another program's database", other}, {"an empty file", empty}, {"a partial cash book", partial}};
  for (const Case& c : cases) {
    // Taken before the link is set, so the two comparisons below cover both the posting of a chart
    // and the attempt to set the path.
    const std::string before = FileBytes(c.path);
    LinkTo(c.path);
    Answer a;
    const int id = AddFirstVisit(&a);
    EXPECT_EQ(a.head, "NG " + Hex(DOV_SvrDataManager::kErrFeeLink)) << c.name;
    EXPECT_GT(id, 0) << c.name;
    EXPECT_EQ(FileBytes(c.path), before) << c.name << ": the file is untouched";
    // SQLite keeps a write-ahead log beside the database under this suffix. Finding one would mean
    // that the file had been switched over before it was recognised as foreign.
    EXPECT_FALSE(fs::exists(c.path + "-wal")) << c.name << ": no journal of ours";
    // Such a path is refused where it is set.
    RendoKey key;
    // A fresh key with only the path of interest. The code expected here differs from the one for
    // a failed posting, so a client can tell a bad setting from a failed entry.
    key.IsLinked = 1;
    key.sDBFilePath = c.path;
    EXPECT_EQ(Ask("RENDO.SETPARAM", Serialize(key)).head, "NG " + Hex(DOV_SvrDataManager::kErrNotCashBook))
        << c.name;
    EXPECT_EQ(FileBytes(c.path), before) << c.name << ": the file is untouched";
  }
  // The cash book itself keeps its journal mode.
  const std::string book = rendotest::CopyStandIn();
  LinkTo(book);
  Answer a;
  AddFirstVisit(&a);
  // The posting has to succeed first; otherwise the unchanged header below would prove nothing.
  EXPECT_EQ(a.head, "OK 0000");
  // Bytes 18 and 19 of an SQLite header are the write and read version: 1 stands for a rollback
  // journal, 2 for write-ahead logging. A switched file would show 02 02 here.
  const std::string header = FileBytes(book).substr(18, 2);
  EXPECT_EQ(header, std::string("\x01\x01", 2)) << "not switched to write-ahead logging";
}

TEST_F(ChartVerbs, LinkSettingsThatTheFileCannotHoldAreRefused) {
  // Each case changes one field of a default key, so the answer can be put down to that field. A
  // line feed would start a new line in the settings file, and its rest would read as a setting of
  // its own. The path limit is met from both sides: "/" plus 258 letters is 259 bytes and passes,
  // "/" plus 259 is 260 and does not. A path that does not exist yet is accepted, a folder is not.
  struct Case {
    const char* name;
    void (*change)(RendoKey&);
    const char* head;
  } cases[] = {
      {"plain values", [](RendoKey& k) { k.sItemName1 = "初診/痛み"; }, "OK 0000"},
      {"line feed in an item name", [](RendoKey& k) { k.sItemName1 = "a\nDBFilePath=/etc/passwd"; }, "NG 002C"},
      {"carriage return in the path", [](RendoKey& k) { k.sDBFilePath = "/tmp/x\r.vqm"; }, "NG 002C"},
      {"tab in a fee label", [](RendoKey& k) { k.sValueName[1] = "治療\t代"; }, "NG 002C"},
      {"blank at the end", [](RendoKey& k) { k.sItemName2 = "施術 "; }, "NG 002C"},
      {"wholly quoted", [](RendoKey& k) { k.sSyosinryoItem = "\"初診料\""; }, "NG 002C"},
      {"a path of 260 bytes", [](RendoKey& k) { k.sDBFilePath = "/" + std::string(259, 'p'); }, "NG 002C"},
      {"a path of 259 bytes", [](RendoKey& k) { k.sDBFilePath = "/" + std::string(258, 'p'); }, "OK 0000"},
      {"path not there yet", [](RendoKey& k) { k.sDBFilePath = "/nonexistent/book.vqm"; }, "OK 0000"},
      {"a folder", [](RendoKey& k) { k.sDBFilePath = "/tmp"; }, "NG 002B"},
  };
  for (const Case& c : cases) {
    RendoKey key;
    key.IsLinked = 1;
    c.change(key);
    // Loaded again for each case, because an accepted case changes the file. The folder case, for
    // example, is compared with the settings that "/nonexistent/book.vqm" left behind.
    const RendoKey before = ini.LoadRendoSettings();
    EXPECT_EQ(Ask("RENDO.SETPARAM", Serialize(key)).head, c.head) << c.name;
    const RendoKey stored = ini.LoadRendoSettings();
    if (std::string(c.head) == "OK 0000") {
      // These two fields are the ones that the accepted cases change; a new accepted case on
      // another field needs its own comparison here.
      EXPECT_EQ(stored.sItemName1, key.sItemName1) << c.name;
      EXPECT_EQ(stored.sDBFilePath, key.sDBFilePath) << c.name;
    } else {
      EXPECT_EQ(stored, before) << c.name << ": nothing of it stored";
    }
  }
}

TEST_F(ChartVerbs, TextThatIsNotUtf8IsRefusedAndNothingIsStored) {
  // Counted after SetUp, so the patient stored there is already included.
  int count = 0;
  CTableBase(&manager->Connection(), "個人情報").GetCount(&count);
  const std::string chart = LengthAndImage(FirstVisit(patientId, 2024, 5, 3, "腰痛"));
  auto patient = [](const std::string& name) { return LengthAndImage(Patient(name, "カナ")); };
  CTemplate stored;
  stored.id = 1;
  stored.kind = 1;
  stored.name = "P\\標準";
  ItemUpdateInfoMap changes;
  // The name of the added item starts with 0x8C, a continuation byte that cannot begin a UTF-8
  // character. It sits deep inside the block, so the check has to reach the change map and not
  // only the request text.
  changes[0] = CItemUpdateInfo(CItemUpdateInfo::kAdded, DataItem(), DataItem("\x8C\x8C\x88\xB3", kKindLong, "", 3));
  const std::string image = Serialize(stored);
  // The block is the length of the template image, the image, an integer 0 and then the change
  // map. The length must be that of the serialized bytes, or the reader would look for the map in
  // the wrong place.
  const std::string templateChange =
      IntToBytes(static_cast<int>(image.size())) + image + IntToBytes(0) + SerializeUpdInfoMap(changes);
  // The bad bytes differ in kind. C0 AF is a two-byte form of "/" (0x2F), which UTF-8 allows only
  // as one byte; ED A0 80 encodes U+D800, half of a surrogate pair; E7 94 lacks its third byte.
  // Some cases carry them in the request text, others in the block, and both must be checked.
  struct Case {
    const char* name;
    std::string text;
    std::string block;
  } cases[] = {
      {"code page 932 name", "PERSON.ADD", patient("\x8E\x52\x93\x63")},
      {"overlong slash", "PERSON.ADD", patient("a\xC0\xAF")},
      {"surrogate", "PERSON.ADD", patient("\xED\xA0\x80")},
      {"cut character", "PERSON.ADD", patient("山\xE7\x94")},
      {"search value", "PERSON.GETLIST 名前 \x8E\x52 フリガナ", std::string()},
      {"patient name for the cash book", "INIDOV.ADD \xFF\xFE", chart},
      {"an item change", "TEMPL.UPD", templateChange},
  };
  for (const Case& c : cases) {
    const Answer a = Ask(c.text, c.block);
    EXPECT_EQ(a.head, "NG " + Hex(CRequestRefused::kInvalidText)) << c.name;
    // Unlike the cash-book failures, which return the ID of a stored chart, these refusals come
    // with no body.
    EXPECT_TRUE(a.body.empty()) << c.name;
  }
  int after = 0;
  CTableBase(&manager->Connection(), "個人情報").GetCount(&after);
  EXPECT_EQ(after, count);
  // Valid text goes in and comes back as it was.
  CPerson p = Patient("𠮷田〜", "ヨシダ");
  // The first character of this name lies outside the basic plane and takes four bytes in UTF-8,
  // so a check that stopped at three-byte characters would refuse it.
  const Answer added = Ask("PERSON.ADD", LengthAndImage(p));
  ASSERT_EQ(added.head, "OK 0000");
  const Answer got = Ask("PERSON.GETBYID " + std::to_string(BytesToInt(added.body, 0)));
  ASSERT_EQ(got.head, "OK 0000");
  CPerson back;
  // The patient image begins after the four-byte number at the front of the body.
  Deserialize(std::string_view(got.body).substr(4), back);
  EXPECT_EQ(back.ItemText("名前"), "𠮷田〜");
}

TEST_F(ChartVerbs, SearchValuesAreBoundAndNeverCutTheStatement) {
  // With the patient from SetUp there are now three, which is the full result the last case below
  // expects.
  for (const char* name : {"山田花子", "x田'"}) ASSERT_EQ(Ask("PERSON.ADD", LengthAndImage(Patient(name, "カナ"))).head, "OK 0000");
  // Names of the patients in a list answer.
  auto names = [](const Answer& a) {
    // Walks the list answer: a count, then a length and an image for each patient. With a first
    // image of 100 bytes the length is at 4, the image at 8 to 107 and the next length at 108. A
    // body too short for the count gives an empty list.
    std::vector<std::string> out;
    if (a.body.size() < 4) return out;
    std::size_t at = 4;
    for (int i = 0, n = BytesToInt(a.body, 0); i < n; ++i) {
      const int len = BytesToInt(a.body, at);
      CPerson p;
      Deserialize(std::string_view(a.body).substr(at + 4, static_cast<std::size_t>(len)), p);
      out.push_back(p.ItemText("名前"));
      at += 4 + static_cast<std::size_t>(len);
    }
    return out;
  };
  // The values with a NUL are built with an explicit length, since a plain literal would end at
  // it. The pattern counts only up to the NUL: the second case searches for 花子 and finds one
  // patient, the third is left with an empty pattern and matches all three.
  struct Case {
    const char* name;
    std::string value;
    std::vector<std::string> found;
  } cases[] = {
      {"a quote is part of the value", "'", {"x田'"}},
      {"a NUL ends nothing but the pattern", std::string("花子\0'OR'1'='1", 15), {"山田花子"}},
      {"a NUL at the start", std::string("\0", 1), {"x田'", "山田太郎", "山田花子"}},
  };
  for (const Case& c : cases) {
    const Answer a = Ask("PERSON.GETLIST 名前 " + c.value + " 名前");
    EXPECT_EQ(a.head, "OK 0000") << c.name;
    std::vector<std::string> got = names(a);
    // The test does not depend on the order of the answer. Sorted by bytes, "x" comes first and 太
    // (E5) before 花 (E8), which is the order the expected lists are written in.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.found) << c.name;
  }
  // A condition search and a summary with such a value.
  CSearchConditions search;
  search.m_personConditions.Add(1, "", "名前", std::string("花子\0'", 7), CCondition::kText, CCondition::kLike);
  // Equal to a stored name except for what follows the NUL. Were the value cut there, it would
  // match 山田花子 and the count would be 1.
  search.m_personConditions.Add(1, "", "名前", std::string("山田花子\0'", 14), CCondition::kText, CCondition::kEqual);
  const Answer listed = Ask("SRCH.LIST 名前 ASC", Serialize(search));
  EXPECT_EQ(listed.head, "OK 0000");
  EXPECT_EQ(BytesToInt(listed.body, 0), 0) << "the = condition compares the whole value";
  // Takes the = condition away again. The remaining LIKE condition finds one patient, so the 0
  // before was the work of the = condition.
  search.m_personConditions.m_conditions.pop_back();
  const Answer liked = Ask("SRCH.LIST 名前 ASC", Serialize(search));
  EXPECT_EQ(liked.head, "OK 0000");
  EXPECT_EQ(BytesToInt(liked.body, 0), 1);
}

TEST_F(ChartVerbs, APrintLayoutWithNothingToSetChangesNothing) {
  // SQL has no UPDATE with an empty SET list, so a request without any column to write needs an
  // answer of its own.
  DataItemMap nothing;
  EXPECT_EQ(Ask("PRNTMPL.UPD 1", LengthAndImage(nothing)).head, "OK 0000");
  DataItemMap onlyId;
  // The ID and a name with a leading underscore count as nothing to set. The ID in the map also
  // differs from the 1 in the request.
  onlyId["ID"] = Long("ID", 5);
  onlyId["_note"] = Text("_note", "x");
  EXPECT_EQ(Ask("PRNTMPL.UPD 1", LengthAndImage(onlyId)).head, "OK 0000");
  // The row is still looked for when there is nothing to set: a layout that does not exist is
  // reported and not passed over.
  EXPECT_EQ(Ask("PRNTMPL.UPD 999", LengthAndImage(nothing)).head, "NG 001A");
}

TEST_F(ChartVerbs, TextsLongerThanTheirColumnsAreRefused) {
  // n counts units, not bytes: 255 times あ is 255 characters but 765 bytes.
  auto repeat = [](const std::string& unit, std::size_t n) {
    std::string s;
    s.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) s += unit;
    return s;
  };
  auto patient = [](const std::string& name, const std::string& remark) {
    CPerson p = Patient(name, "カナ");
    p["備考"] = Text("備考", remark);
    return LengthAndImage(p);
  };
  auto chart = [&](const std::string& complaint) {
    return LengthAndImage(FirstVisit(patientId, 2024, 5, 3, complaint));
  };
  const std::string tooLong = "NG " + Hex(CTableBase::ERR_TEXT_TOO_LONG);
  // The limits are in characters: 255 three-byte characters pass where 256 one-byte letters fail,
  // and a memo of 65,535 characters passes at 196,605 bytes. A check on byte length would turn
  // away text that fits.
  struct Case {
    const char* name;
    std::string text;
    std::string block;
    std::string head;
  } cases[] = {
      {"a name of 255 characters", "PERSON.ADD", patient(repeat("あ", 255), ""), "OK 0000"},
      {"a name of 256 characters", "PERSON.ADD", patient(repeat("a", 256), ""), tooLong},
      {"a name of a megabyte", "PERSON.ADD", patient(repeat("x", 1 << 20), ""), tooLong},
      {"a long remark", "PERSON.ADD", patient("山田", repeat("備", 300)), tooLong},
      {"a memo of 65,535 characters", "INIDOV.ADD 山田", chart(repeat("痛", 65535)), "OK 0000"},
      {"a memo of 65,536 characters", "INIDOV.ADD 山田", chart(repeat("痛", 65536)), tooLong},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, because the accepted cases before it have added rows.
    int persons = 0, charts = 0;
    CTableBase(&manager->Connection(), "個人情報").GetCount(&persons);
    CTableBase(&manager->Connection(), "初診カルテ").GetCount(&charts);
    const Answer a = Ask(c.text, c.block);
    EXPECT_EQ(a.head, c.head) << c.name;
    if (c.head == "OK 0000") continue;
    int personsAfter = 0, chartsAfter = 0;
    CTableBase(&manager->Connection(), "個人情報").GetCount(&personsAfter);
    CTableBase(&manager->Connection(), "初診カルテ").GetCount(&chartsAfter);
    EXPECT_EQ(personsAfter, persons) << c.name;
    EXPECT_EQ(chartsAfter, charts) << c.name;
  }
  // A change is refused the same way and leaves the stored patient as it was.
  CPerson p = Patient("山田", "カナ");
  // The ID makes this a change of the patient from SetUp, whose name is read back below.
  p["ID"] = Long("ID", patientId);
  p["名前"] = Text("名前", repeat("山", 256));
  EXPECT_EQ(Ask("PERSON.UPD", LengthAndImage(p)).head, tooLong);
  const Answer got = Ask("PERSON.GETBYID " + std::to_string(patientId));
  CPerson back;
  Deserialize(std::string_view(got.body).substr(4), back);
  EXPECT_EQ(back.ItemText("名前"), "山田太郎");
}

TEST_F(ChartVerbs, NamesTheClientWouldNotMakeAreRefused) {
  // Builds a new template with the parent column 親ID first at position 0 and the given items from
  // 1 on. Each item goes into both nameList and the map. For the first case メモ-1 gets position 3,
  // which the renames further down repeat.
  auto templ = [](int kind, const std::string& name, std::vector<std::string> items) {
    CTemplate t;
    t.kind = kind;
    t.name = name;
    t.items.nameList = {"親ID"};
    t.items["親ID"] = DataItem("親ID", kKindLong, "", 0);
    int order = 1;
    for (const std::string& item : items) {
      t.items.nameList.push_back(item);
      t.items[item] = DataItem(item, kKindLongText, "", order++);
    }
    return Serialize(t);
  };
  const std::string refused = "NG " + Hex(DOV_SvrDataManager::kErrBadName);
  struct Case {
    const char* name;
    std::string block;
    std::string head;
  } cases[] = {
      {"a plain name with items the client allows", templ(1, "P\\問診", {"血圧 (上)", "体重/kg", "メモ-1"}), "OK 0000"},
      {"a path up the tree", templ(1, "P\\../../x", {"a"}), refused},
      {"an absolute path", templ(1, "P\\/tmp/x", {"a"}), refused},
      {"a blank", templ(2, "I\\問診 (初回)", {"a"}), refused},
      {"a backslash in the name", templ(1, "P\\a\\b", {"a"}), refused},
      {"a quote", templ(3, "R\\x\"; DROP TABLE \"個人情報", {"a"}), refused},
      {"a data reference mark", templ(3, "R\\名前@Personal", {"a"}), refused},
      {"a letter that is not the kind's", templ(1, "I\\問診2", {"a"}), refused},
      {"no letter", templ(1, "問診3", {"a"}), refused},
      {"a kind no template has", templ(4, "\\問診4", {"a"}), refused},
      {"a leading digit", templ(1, "P\\１回目", {"a"}), refused},
      {"an item name with a forbidden character", templ(1, "P\\問診5", {"痛み?"}), refused},
      {"an item name too long", templ(1, "P\\問診6", {"二十一文字の全角文字で四十二バイトになるよ"}), refused},
      {"an item name with a line break", templ(1, "P\\問診7", {"a\nb"}), refused},
  };
  int before = 0;
  CTableBase(&manager->Connection(), "雛型一覧").GetCount(&before);
  // Counts the OK answers really given, so the comparison after the loop also catches a refused
  // request that left a row, or an accepted one that stored none.
  int made = 0;
  for (const Case& c : cases) {
    const Answer a = Ask("TEMPL.ADD", c.block);
    EXPECT_EQ(a.head, c.head) << c.name;
    if (a.head == "OK 0000") ++made;
  }
  int after = 0;
  CTableBase(&manager->Connection(), "雛型一覧").GetCount(&after);
  EXPECT_EQ(after, before + made);
  // The export leaves out no table of a stored template.
  const std::string folder = testsupport::makeTempDir("export");
  // Called on the manager directly, not as a request; 0 is success.
  EXPECT_EQ(manager->ExportDBFile(folder), 0);
  bool exported = false;
  for (const auto& entry : fs::directory_iterator(folder))
    exported = exported || entry.path().filename().string().find("問診") != std::string::npos;
  EXPECT_TRUE(exported) << "the template's table is in the export";

  // Changes of a stored template: names it makes are checked, names it keeps are not.
  std::vector<DataItemMap> rows;
  CTableBase(&manager->Connection(), "雛型一覧").Select("名称='P\\問診'", "", rows);
  ASSERT_EQ(rows.size(), 1u);
  CTemplate stored;
  // The ID given by the add is needed for the update and is read from the list, as the loop above
  // did not keep it.
  stored.id = rows[0]["ID"].GetInt();
  stored.kind = 1;
  stored.name = "P\\問診";
  // Sends the stored template unchanged with a single change, so the answer depends on that change
  // alone.
  auto update = [&](CItemUpdateInfo change) {
    ItemUpdateInfoMap changes;
    changes[0] = change;
    const std::string image = Serialize(stored);
    return Ask("TEMPL.UPD", IntToBytes(static_cast<int>(image.size())) + image + IntToBytes(0) +
                                SerializeUpdInfoMap(changes))
        .head;
  };
  // The refusals cover a quote in a new name, a line break in the text after the kind, and a
  // rename to a leading underscore. As nothing of them is applied, メモ-1 still exists for the last
  // rename, which succeeds with a blank in the new name.
  EXPECT_EQ(update({CItemUpdateInfo::kAdded, DataItem(), DataItem("a'b", kKindLong, "", 4)}), refused);
  EXPECT_EQ(update({CItemUpdateInfo::kAdded, DataItem(), DataItem("脈拍", kKindLong, "回\n分", 4)}), refused);
  EXPECT_EQ(update({CItemUpdateInfo::kNameChanged, DataItem("メモ-1", kKindLongText, "", 3),
                    DataItem("_メモ", kKindLongText, "", 3)}),
            refused);
  EXPECT_EQ(update({CItemUpdateInfo::kNameChanged, DataItem("メモ-1", kKindLongText, "", 3),
                    DataItem("メモ 2", kKindLongText, "", 3)}),
            "OK 0000");
}

// Print templates are rows, not tables or files: every name that is valid
// text without a control character and fits the column is stored exactly
// as sent, by add, copy and rename alike.
TEST_F(ChartVerbs, PrintTemplateNamesAreStoredAsSent) {
  const std::string prefixed = LengthAndImage(DataItemMap());
  // Reads the name from the table and not through a verb, so a change made on the way in cannot be
  // hidden by one on the way out. "(no row)" keeps a missing row apart from an empty name.
  auto storedName = [this](const std::string& id) {
    std::vector<DataItemMap> rows;
    CTableBase(&manager->Connection(), "印刷雛型一覧").Select("ID=" + id, "", rows);
    return rows.size() == 1 ? rows[0]["名称"].GetText() : std::string("(no row)");
  };
  // Quotes and percent signs would show if a name were pasted into a statement or used as a
  // format. The last name has a blank at each end, so the request text must be taken to its end
  // without trimming.
  const char* names[] = {"年賀状　2025", "Ｑ＆Ａ", "「秋」", "50%引き", "O'Brien", "a/b", "..\\x",
                         "\"x\"", "it's 50% off", " padded "};
  for (const std::string name : names) {
    const Answer added = Ask("PRNTMPL.ADD 7 " + name, prefixed);
    ASSERT_EQ(added.head, "OK 0000") << name;
    const std::string id = std::to_string(BytesToInt(added.body, 0));
    EXPECT_EQ(storedName(id), name) << name;
    EXPECT_EQ(Ask("PRNTMPL.REN " + id + " " + name + "2").head, "OK 0000") << name;
    EXPECT_EQ(storedName(id), name + "2") << name;
    int before = 0;
    CTableBase(&manager->Connection(), "印刷雛型一覧").GetCount(&before);
    EXPECT_EQ(Ask("PRNTMPL.DUP " + id + " " + name + "の複製").head, "OK 0000") << name;
    std::vector<DataItemMap> copies;
    // The copy is looked for among the rows above the one just added, as it gets an ID of its own.
    CTableBase(&manager->Connection(), "印刷雛型一覧").Select("ID>" + id, "", copies);
    ASSERT_FALSE(copies.empty()) << name;
    EXPECT_EQ(copies.back()["名称"].GetText(), name + "の複製") << name;
  }
  // What the column cannot hold, or a line of its own, is refused and stores nothing.
  int before = 0;
  CTableBase(&manager->Connection(), "印刷雛型一覧").GetCount(&before);
  // A control character, 256 letters and an empty name. Only the first two letters of the head are
  // compared, so the codes may differ between the cases.
  for (const std::string& name : {std::string("a\tb"), std::string(256, 'x'), std::string()}) {
    EXPECT_EQ(Ask("PRNTMPL.ADD 7 " + name, prefixed).head.substr(0, 2), "NG") << name;
    EXPECT_EQ(Ask("PRNTMPL.REN 1 " + name).head.substr(0, 2), "NG") << name;
  }
  int after = 0;
  CTableBase(&manager->Connection(), "印刷雛型一覧").GetCount(&after);
  EXPECT_EQ(after, before);
}
