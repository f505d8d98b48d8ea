// The appointment protocol answered by the data manager in this process:
// request frames over loopback to its ResponseProc, and the exact bytes of
// every answer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "Archive.h"
#include "ByteImage.h"
#include "HolidayInfo.h"
#include "Person.h"
#include "PlanTestDb.h"
#include "TestSupport.h"
#include "ZvDate.h"

using namespace plantest;

namespace {

// The body's own length goes into the header, so the two cannot disagree: "REQ.VERSION" with body
// "4.0.0" gives a header made for 5 bytes and then those 5 bytes.
std::string Ok(const std::string& text, const std::string& body = std::string()) {
  return Header(true, 0, text, body.size()) + body;
}
// A refusal is a header alone, made for size 0. Comparing a whole answer with it also proves that
// no body follows the error code.
std::string Ng(const std::string& text, int code) { return Header(false, code, text, 0); }

OleDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return OleDateTime(y, mo, d, h, mi, s); }

// The names of a patient list body, in its order.
std::vector<std::string> PatientNames(const std::string& answer) {
  std::vector<std::string> names;
  // A list needs the 32 header bytes and a 4-byte count. A shorter answer yields no names, the
  // same result as an empty list, so a caller has to check the header apart from this.
  if (answer.size() < 36) return names;
  const std::string body = answer.substr(32);
  const int count = BytesToInt(body, 0);
  std::size_t at = 4;
  // The count comes from the answer itself. The second condition stops the loop when the body ends
  // early, so the length is read inside the body and the substr below starts no later than its
  // end.
  for (int i = 0; i < count && at + 4 <= body.size(); ++i) {
    const std::size_t length = static_cast<std::size_t>(BytesToInt(body, at));
    CPerson person;
    Deserialize(std::string_view(body).substr(at + 4, length), person);
    names.push_back(person["名前"].GetText());
    // Steps over the record and its own length field: a 50-byte record whose length stands at 4
    // puts the next length at 58.
    at += 4 + length;
  }
  return names;
}

}  // namespace

// A day of appointments around 2026-03-04 ("today"), closed-day rules of
// March and April and a holiday file of 2026.
class PlanVerbs : public PlanServerFixture {
 protected:
  void SetUp() override {
    // The date is fixed before the server starts. APPOINT.GETPSNALL divides appointments at today,
    // so its expected lists hold on no other date.
    CZvDate::SetTodayFunction([] { return At(2026, 3, 4); });
    StartServer();
    // A fatal assertion inside StartServer returns from StartServer alone. Without this check the
    // lines below would go on with a manager that may not be there.
    if (HasFatalFailure()) return;
    // Entered out of time order on purpose of the lists: index 0 is 10:30 and index 1 is 9:00 of
    // the same day, so an answer in ID order differs from one in time order. Midnight of 5 March,
    // the last second of March and the first of April test the edges of a day and a month.
    appointments = {
        Appointment(At(2026, 3, 4, 10, 30), "山田太郎", 1, "O'Neil's"),
        Appointment(At(2026, 3, 4, 9, 0), "小山花子", 2),
        Appointment(At(2026, 3, 5), "佐藤一郎", 4),
        Appointment(At(2026, 3, 31, 23, 59, 59), "月末", 1),
        Appointment(At(2026, 4, 1), "翌月", 1),
        Appointment(At(2026, 3, 3, 14, 0), "昨日", 1),
    };
    // Add writes the new ID back into the element. The expected images are made from these
    // elements, so they have to carry the stored IDs; index 0 becomes ID 1, index 5 becomes ID 6.
    for (CAppointData& a : appointments) ASSERT_EQ(manager->AppointTable().Add(a, &a.nID), 0);
    CKyusinTable& rules = manager->KyusinTable();
    // Indexes 1 and 2 are tied to one date each and are expected in the list of that month alone,
    // 31 March and 2 April. Index 4 also names a date, 1 April, but with kind 2, and is expected
    // in both months.
    kyusin = {Rule(1, 0, 0, 1),
              Rule(4, 0, rules.DayNumber(At(2026, 3, 31)), 0),
              Rule(4, 1, rules.DayNumber(At(2026, 4, 2)), 0),
              Rule(2, 0, 0, 0),
              Rule(4, 2, rules.DayNumber(At(2026, 4, 1)), 0),
              Rule(3, 2, 15, 0)};
    for (CKyusinData& r : kyusin) ASSERT_EQ(rules.AddRule(r), 0);
    const std::string file = dir + "/Holiday_2026.txt";
    // The blank line and month 13 must leave no entry: the year's answer is expected to hold three
    // days. "1/2w2" is the second Monday of January, which in 2026 is the 12th.
    ASSERT_TRUE(testsupport::writeFile(file, "1/1=元日\n1/2w2=成人の日\n\n3/20=春分の日\n13/1=無い月\n"));
    ASSERT_EQ(manager->HolidayTable().AddData(2026, file), 0);
  }
  void TearDown() override {
    PlanServerFixture::TearDown();
    // The today function belongs to the process, not to the fixture, so later tests would still
    // see 4 March. It is reset after the base teardown, which therefore still runs under the fixed
    // date.
    CZvDate::SetTodayFunction(nullptr);
  }
  // The appointments of those indexes, in that order.
  std::string Appointments(std::initializer_list<int> which) {
    // The numbers are positions in the vector, one less than the IDs: Appointments({1, 0}) is ID 2
    // followed by ID 1. The order given is the order expected in the answer.
    std::vector<CAppointData> list;
    for (int i : which) list.push_back(appointments[static_cast<std::size_t>(i)]);
    return ListBody(list);
  }
  std::string Rules(std::initializer_list<int> which) {
    std::vector<CKyusinData> list;
    for (int i : which) list.push_back(kyusin[static_cast<std::size_t>(i)]);
    return ListBody(list);
  }
  // Filled by SetUp with the stored IDs. A test that adds a record of its own must set the ID
  // itself before comparing.
  std::vector<CAppointData> appointments;
  std::vector<CKyusinData> kyusin;
};

TEST_F(PlanVerbs, ReadingVerbsAnswerTheseBytes) {
  // Builds the expected holiday body: the archive's length, then a count, then a date and a record
  // for each day. With no days the archive is the 4-byte count, hence the 4 and 0 expected for
  // 2027.
  auto holidays = [](std::vector<std::tuple<int, int, int, const char*>> days) {
    Archive ar;
    ar << static_cast<std::int32_t>(days.size());
    for (const auto& [month, day, week, name] : days) {
      CHolidayInfo h;
      // A nonzero week marks a day given by week and weekday. {1, 12, 2} becomes kind 1, day 0,
      // week 2, weekday 2, while the date written before the record is still 12 January.
      h.nKind = week ? 1 : 0;
      h.nYear = 2026;
      h.nMonth = month;
      h.nDay = week ? 0 : day;
      h.nWeek = week;
      h.nDayOfWeek = week ? 2 : 0;
      h.sName = name;
      At(2026, month, day).Write(ar);
      h.Serialize(ar);
    }
    return IntToBytes(static_cast<int>(ar.buffer().size())) + ar.buffer();
  };
  CAppointData first = appointments[0];
  const std::string firstImage = Serialize(first);
  CKyusinData rule = kyusin[1];
  const std::string ruleImage = Serialize(rule);
  // GETDAYALL lists by time, so ID 2 at 9:00 precedes ID 1 at 10:30; a date that does not read
  // gives an empty list, not an error. The last number of GETPSNALL selects today and later (0),
  // earlier days (1) or both (2), and with 2 the latest comes first. Verbs match by case:
  // "appoint.get 1" is answered like an unknown verb, OK without a body.
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"REQ.VERSION", Ok("REQ.VERSION", "4.0.0")},
      {"REQ.STATUS", Ok("REQ.STATUS", IntToBytes(2))},
      {"REQ.TERMINATE 3000", Ok("REQ.TERMINATE 3000")},
      {"DB.EXISTS Zezidiru", Ok("DB.EXISTS Zezidiru")},
      {"DB.EXISTS Dovra", Ok("DB.EXISTS Dovra")},
      {"DB.EXISTS Other", Ok("DB.EXISTS Other")},
      {"APPOINT.GET 1", Ok("APPOINT.GET 1", IntToBytes(static_cast<int>(firstImage.size())) + firstImage)},
      {"APPOINT.GET 99", Ng("APPOINT.GET 99", 26)},
      {"APPOINT.GETDAYALL 2026/03/04", Ok("APPOINT.GETDAYALL 2026/03/04", Appointments({1, 0}))},
      {"APPOINT.GETDAYALL 2026/3/5", Ok("APPOINT.GETDAYALL 2026/3/5", Appointments({2}))},
      {"APPOINT.GETDAYALL 今日", Ok("APPOINT.GETDAYALL 今日", IntToBytes(0))},
      {"APPOINT.GETDAYALL", Ok("APPOINT.GETDAYALL", IntToBytes(0))},
      {"APPOINT.GETMONALL 2026 3", Ok("APPOINT.GETMONALL 2026 3", Appointments({5, 1, 0, 2, 3}))},
      {"APPOINT.GETMONALL 2026 13", Ok("APPOINT.GETMONALL 2026 13", IntToBytes(0))},
      {"APPOINT.GETPSNALL 1 0", Ok("APPOINT.GETPSNALL 1 0", Appointments({0, 3, 4}))},
      {"APPOINT.GETPSNALL 1 1", Ok("APPOINT.GETPSNALL 1 1", Appointments({5}))},
      {"APPOINT.GETPSNALL 1 2", Ok("APPOINT.GETPSNALL 1 2", Appointments({4, 3, 0, 5}))},
      {"KYUSIN.GET 2", Ok("KYUSIN.GET 2", IntToBytes(static_cast<int>(ruleImage.size())) + ruleImage)},
      {"KYUSIN.GET 99", Ng("KYUSIN.GET 99", 26)},
      {"KYUSIN.GETMONALL 2026 3", Ok("KYUSIN.GETMONALL 2026 3", Rules({0, 1, 3, 4, 5}))},
      {"KYUSIN.GETMONALL 2026 4", Ok("KYUSIN.GETMONALL 2026 4", Rules({0, 2, 3, 4, 5}))},
      {"HOLYDAY.GETYEARALL 2026",
       Ok("HOLYDAY.GETYEARALL 2026", holidays({{1, 1, 0, "元日"}, {1, 12, 2, "成人の日"}, {3, 20, 0, "春分の日"}}))},
      {"HOLYDAY.GETYEARALL 2027", Ok("HOLYDAY.GETYEARALL 2027", IntToBytes(4) + IntToBytes(0))},
      {"PERSON.GETALL 存在しない列", Ng("PERSON.GETALL 存在しない列", 1)},
      {"PERSON.GETALL", Ng("PERSON.GETALL", 1)},
      {"PERSON.GETALL ", Ng("PERSON.GETALL ", 1)},
      {"PERSON.GETALL 名前,ID", Ng("PERSON.GETALL 名前,ID", 1)},
      {"appoint.get 1", Ok("appoint.get 1")},
      {"NO.SUCH.VERB 1 2", Ok("NO.SUCH.VERB 1 2")},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.text), c.expected) << c.text;
}

TEST_F(PlanVerbs, EchoIsTheFirstTwentyBytesPadded) {
  // The cut counts bytes, not characters. "PERSON.GETPLIST " takes 16 and 山 three more, so one
  // byte of 田 is left for the twentieth. "REQ.STATUS" has 10 and gets 10 spaces.
  struct Case {
    std::string text;
    std::string echo;
  } cases[] = {
      {"REQ.STATUS", "REQ.STATUS          "},
      {"APPOINT.GETMONALL 2026 3", "APPOINT.GETMONALL 20"},
      // Cut inside the last character, as the bytes fall.
      {"PERSON.GETPLIST 山田", "PERSON.GETPLIST 山\xE7"},
  };
  for (const Case& c : cases) {
    const std::string answer = Ask(c.text);
    // Fatal, because substr(8, 20) throws on an answer shorter than 8 bytes.
    ASSERT_GE(answer.size(), 32u) << c.text;
    EXPECT_EQ(answer.substr(8, 20), c.echo) << c.text;
  }
}

TEST_F(PlanVerbs, PatientsComeFromTheChartDatabaseInReadingOrder) {
  // GETPLIST finds the text anywhere in the name, and 小山 comes before 山田 by reading. The two
  // GETALL cases differ in the sort column: by 名前 the characters' codes decide, so 佐 (U+4F50)
  // precedes 小 (U+5C0F), while by reading it follows.
  struct Case {
    std::string text;
    std::vector<std::string> names;
  } cases[] = {
      {"PERSON.GETPLIST 山", {"小山花子", "山田太郎"}},
      {"PERSON.GETPLIST O'Neil", {"O'Neil"}},
      {"PERSON.GETPLIST 該当なし", {}},
      {"PERSON.GETALL フリガナ", {"O'Neil", "小山花子", "佐藤一郎", "山田太郎"}},
      {"PERSON.GETALL 名前", {"O'Neil", "佐藤一郎", "小山花子", "山田太郎"}},
  };
  for (const Case& c : cases) {
    const std::string answer = Ask(c.text);
    // Checked separately because PatientNames also returns an empty list for a bare error header,
    // which would satisfy the case that expects no patients.
    EXPECT_EQ(answer.substr(0, 7), "OK 0000") << c.text;
    EXPECT_EQ(PatientNames(answer), c.names) << c.text;
  }
}

TEST_F(PlanVerbs, AppointmentsAreAddedChangedAndDeleted) {
  CAppointData added = Appointment(At(2026, 5, 6, 11, 15), "O'Brien 'quoted'", 3, "memo's");
  const std::string image = Serialize(added);
  // SetUp stored six appointments, so the new one gets ID 7. Fatal on a mismatch, since the steps
  // below address row 7 by number.
  ASSERT_EQ(Ask("APPOINT.ADD", image), Ok("APPOINT.ADD", IntToBytes(7)));
  added.nID = 7;
  const std::string stored = Serialize(added);
  EXPECT_EQ(Ask("APPOINT.GET 7"), Ok("APPOINT.GET 7", IntToBytes(static_cast<int>(stored.size())) + stored))
      << "stored as typed, quotes and all";

  // Added and changed dates are stored in the one form every query compares.
  auto storedText = [this] {
    // Reads the column as text through the manager's own connection, past the protocol, so the
    // exact spelling of the stored date is seen. A missing row gives an empty string.
    CRecordset rs = manager->Connection().Execute("SELECT \"予約日時\" FROM \"予約\" WHERE ID=7");
    return rs.IsEOF() ? std::string() : rs.GetText(0);
  };
  EXPECT_EQ(storedText(), "2026-05-06 11:15:00");
  CAppointData changed = Appointment(At(2026, 5, 7, 8, 0), "変更後", 2);
  // The row to change is named by the request, not by the record: nID becomes 7 only after
  // sending, for the comparison with the list.
  EXPECT_EQ(Ask("APPOINT.UPD 7", Serialize(changed)), Ok("APPOINT.UPD 7"));
  EXPECT_EQ(storedText(), "2026-05-07 08:00:00");
  changed.nID = 7;
  EXPECT_EQ(Ask("APPOINT.GETDAYALL 2026/05/07"), Ok("APPOINT.GETDAYALL 2026/05/07", ListBody<CAppointData>({changed})));

  // A date that is not valid is stored as the null date, not as NULL.
  CAppointData noDate = changed;
  noDate.date.SetStatus(OleDateTime::invalid);
  // An update takes the invalid date, whereas APPOINT.ADD refuses one with code 1.
  EXPECT_EQ(Ask("APPOINT.UPD 7", Serialize(noDate)), Ok("APPOINT.UPD 7"));
  CAppointData back;
  ASSERT_EQ(manager->AppointTable().Get(7, back), 0);
  EXPECT_EQ(back.date.ToIsoText(), "1900-01-01 00:00:00");

  EXPECT_EQ(Ask("APPOINT.DEL 7"), Ok("APPOINT.DEL 7"));
  EXPECT_EQ(Ask("APPOINT.DEL 7"), Ok("APPOINT.DEL 7")) << "deleting what is gone is no failure";
  EXPECT_EQ(Ask("APPOINT.GET 7"), Ng("APPOINT.GET 7", 26));
  // Row 7 was the highest and is gone, so taking the highest ID plus one would give 7 again. The
  // expected 8 shows that the database remembers IDs already used.
  EXPECT_EQ(Ask("APPOINT.ADD", image), Ok("APPOINT.ADD", IntToBytes(8))) << "an ID is never handed out twice";
}

// Every date the record can carry is stored as sent and listed on its day,
// those before 1900 (whose serial values the database layer elsewhere
// reads as "no date") included.
TEST_F(PlanVerbs, AppointmentDatesAreStoredAsSentAndListedOnTheirDay) {
  // 30 December 1899 is day zero of OLE dates, so the cases lie on both sides of serial value 0.
  // The years 100 and 9999 are the ends of the range such a date can hold.
  const struct Case {
    OleDateTime when;
    const char* day;
  } cases[] = {
      {At(1850, 6, 15, 10, 30), "1850/06/15"}, {At(1899, 12, 30), "1899/12/30"},
      {At(1899, 12, 31, 9, 0), "1899/12/31"},  {At(100, 1, 2), "0100/01/02"},
      {At(1900, 1, 1), "1900/01/01"},          {At(9999, 12, 31, 23, 59), "9999/12/31"},
  };
  // Follows the six appointments of SetUp and must keep step with the server's numbering. The
  // assertion on ADD is fatal because one missed insert would shift the IDs of all later cases.
  int id = 7;
  for (const Case& c : cases) {
    CAppointData sent = Appointment(c.when, "日付", 0);
    ASSERT_EQ(Ask("APPOINT.ADD", Serialize(sent)), Ok("APPOINT.ADD", IntToBytes(id))) << c.day;
    sent.nID = id++;
    const std::string image = Serialize(sent);
    EXPECT_EQ(Ask("APPOINT.GET " + std::to_string(sent.nID)),
              Ok("APPOINT.GET " + std::to_string(sent.nID), IntToBytes(static_cast<int>(image.size())) + image))
        << c.day;
    const std::string list = std::string("APPOINT.GETDAYALL ") + c.day;
    // No two cases share a day, so each list holds exactly the one record just sent.
    EXPECT_EQ(Ask(list), Ok(list, ListBody<CAppointData>({sent}))) << c.day;
    // Changed to another time of the same day, and read back as changed.
    sent.date.SetDateTime(c.when.GetYear(), c.when.GetMonth(), c.when.GetDay(), 12, 0, 0);
    const std::string upd = "APPOINT.UPD " + std::to_string(sent.nID);
    EXPECT_EQ(Ask(upd, Serialize(sent)), Ok(upd)) << c.day;
    EXPECT_EQ(Ask(list), Ok(list, ListBody<CAppointData>({sent}))) << c.day << " changed";
  }
}

// Requests that must change nothing: an ID below 1 (which would name every
// row), a missing row, a date that is not valid, a text longer than its
// column, a block that is missing or does not read as the record.
TEST_F(PlanVerbs, RefusedWritesChangeNothingAndTheConnectionGoesOn) {
  // Taken before the first request and compared at the end. The valid record is dated 10 March, so
  // a write wrongly accepted with it would show in this month's list.
  const std::string before = Ask("APPOINT.GETMONALL 2026 3");
  CAppointData valid = Appointment(At(2026, 3, 10, 10, 0), "誰か", 0);
  CAppointData noDate = valid;
  noDate.date.SetStatus(OleDateTime::invalid);
  CAppointData longName = valid;
  longName.sName = std::string(256, 'x');
  CKyusinData rule = Rule(1, 0, 0, 2);
  const std::string ruleImage = Serialize(rule);
  struct Case {
    std::string text;
    // Null sends the request without a block, which is a different case from a block that is too
    // short.
    const std::string* block;
    std::string expected;
  };
  // These strings must outlive the table below, which keeps pointers to them.
  const std::string validImage = Serialize(valid), noDateImage = Serialize(noDate),
                    longImage = Serialize(longName), shortBlock = validImage.substr(0, 10),
                    shortRule = ruleImage.substr(0, 19);
  // Code 23 stands for an ID below 1, a missing ID or a row that is not there; 41 for the text
  // that is too long; 1 for an invalid date on ADD and for a block that is missing or cut short.
  const Case cases[] = {
      {"APPOINT.UPD 0", &validImage, Ng("APPOINT.UPD 0", 23)},
      {"APPOINT.UPD -3", &validImage, Ng("APPOINT.UPD -3", 23)},
      {"APPOINT.UPD", &validImage, Ng("APPOINT.UPD", 23)},
      {"APPOINT.UPD 99", &validImage, Ng("APPOINT.UPD 99", 23)},
      {"APPOINT.ADD", &noDateImage, Ng("APPOINT.ADD", 1)},
      {"APPOINT.ADD", &longImage, Ng("APPOINT.ADD", 41)},
      {"APPOINT.UPD 1", &longImage, Ng("APPOINT.UPD 1", 41)},
      {"APPOINT.ADD", nullptr, Ng("APPOINT.ADD", 1)},
      {"APPOINT.ADD", &shortBlock, Ng("APPOINT.ADD", 1)},
      {"APPOINT.UPD 1", nullptr, Ng("APPOINT.UPD 1", 1)},
      {"KYUSIN.ADD", nullptr, Ng("KYUSIN.ADD", 1)},
      {"KYUSIN.ADD", &shortRule, Ng("KYUSIN.ADD", 1)},
      {"KYUSIN.DEL", nullptr, Ng("KYUSIN.DEL", 1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(c.text, c.block), c.expected) << c.text;
    // Asked after each refusal: bytes of a refused block left unread would be taken for the next
    // request and spoil this answer.
    EXPECT_EQ(Ask("REQ.STATUS"), Ok("REQ.STATUS", IntToBytes(2))) << "after " << c.text;
  }
  EXPECT_EQ(Ask("APPOINT.GETMONALL 2026 3"), before);
  EXPECT_EQ(Ask("KYUSIN.GETMONALL 2026 3"), Ok("KYUSIN.GETMONALL 2026 3", Rules({0, 1, 3, 4, 5})));
}

TEST_F(PlanVerbs, ClosedDayRulesAreAddedAndDeletedByTheirDays) {
  CKyusinData added = Rule(4, 1, manager->KyusinTable().DayNumber(At(2026, 3, 20)), 0);
  CKyusinData stored = added;
  // Six rules are stored already, so the new one is number 7. KYUSIN.ADD answers with the whole
  // stored record, where APPOINT.ADD answers with the ID alone.
  stored.nID = 7;
  const std::string storedImage = Serialize(stored);
  EXPECT_EQ(Ask("KYUSIN.ADD", Serialize(added)),
            Ok("KYUSIN.ADD", IntToBytes(static_cast<int>(storedImage.size())) + storedImage));
  // Gives the new rule index 6, so that Rules() can name it.
  kyusin.push_back(stored);
  EXPECT_EQ(Ask("KYUSIN.GETMONALL 2026 3"), Ok("KYUSIN.GETMONALL 2026 3", Rules({0, 1, 3, 4, 5, 6})));

  // The kind and ID are no part of a rule's key.
  CKyusinData key = added;
  // Pattern and both values stay those of the stored rule, while kind goes from 1 to 3 and the ID
  // matches no row. The deletion must still find it.
  key.nKind = 3;
  key.nID = 555;
  EXPECT_EQ(Ask("KYUSIN.DEL", Serialize(key)), Ok("KYUSIN.DEL"));
  EXPECT_EQ(Ask("KYUSIN.GETMONALL 2026 3"), Ok("KYUSIN.GETMONALL 2026 3", Rules({0, 1, 3, 4, 5})));
  EXPECT_EQ(Ask("KYUSIN.DEL", Serialize(key)), Ok("KYUSIN.DEL")) << "no match is no failure";
}

// The databases the server works without: their requests are answered
// without touching them.
class PlanVerbsWithoutDatabases : public PlanServerFixture {
 protected:
  void SetUp() override { StartServer(Databases{false, false, false}); }
};

TEST_F(PlanVerbsWithoutDatabases, AnswersTellWhatIsMissing) {
  CAppointData a = Appointment(OleDateTime(2026, 3, 4, 9, 0, 0), "誰か", 0);
  CKyusinData r = Rule(1, 0, 0, 1);
  const std::string appointImage = Serialize(a), ruleImage = Serialize(r);
  // The missing databases are reported in different ways. DB.EXISTS answers OK with code 6, the
  // patient verbs OK with no body, not even a count, and the holiday verb a length of 0. The
  // appointment and closed-day verbs fail with code 6.
  struct Case {
    std::string text;
    const std::string* block;
    std::string expected;
  } cases[] = {
      {"DB.EXISTS Zezidiru", nullptr, Header(true, 6, "DB.EXISTS Zezidiru", 0)},
      {"DB.EXISTS Dovra", nullptr, Header(true, 6, "DB.EXISTS Dovra", 0)},
      {"DB.EXISTS Other", nullptr, Ok("DB.EXISTS Other")},
      {"HOLYDAY.GETYEARALL 2026", nullptr, Ok("HOLYDAY.GETYEARALL 2026", IntToBytes(0))},
      {"PERSON.GETPLIST 山", nullptr, Ok("PERSON.GETPLIST 山")},
      {"PERSON.GETALL 名前", nullptr, Ok("PERSON.GETALL 名前")},
      {"APPOINT.GET 1", nullptr, Ng("APPOINT.GET 1", 6)},
      {"APPOINT.ADD", &appointImage, Ng("APPOINT.ADD", 6)},
      {"APPOINT.GETMONALL 2026 3", nullptr, Ng("APPOINT.GETMONALL 2026 3", 6)},
      {"KYUSIN.ADD", &ruleImage, Ng("KYUSIN.ADD", 6)},
      {"KYUSIN.GETMONALL 2026 3", nullptr, Ng("KYUSIN.GETMONALL 2026 3", 6)},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.text, c.block), c.expected) << c.text;
}

// The chart server holds its database locked (a long write of its own):
// the patients are an error meanwhile, never an empty list, and are read
// once the lock is gone, without a restart.
TEST_F(PlanVerbsWithoutDatabases, LockedChartDatabaseIsAnErrorUntilTheLockEnds) {
  const std::string chart = dir + "/locked.dov";
  ASSERT_TRUE(MakeChartDatabase(chart, {{1, "山田太郎", "ヤマダタロウ"}}));
  sqlite3* owner = nullptr;
  ASSERT_EQ(sqlite3_open_v2(chart.c_str(), &owner, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  const std::string key = CPlanSvrIniFile::kDefaultDBPassword;
  // The key has to be given before the first statement that reads the file. It is the one
  // MakeChartDatabase used.
  sqlite3_key(owner, key.data(), static_cast<int>(key.size()));
  // The update sets each name to itself: it makes the transaction a real write, yet the patients
  // read later are those stored above.
  ASSERT_EQ(sqlite3_exec(owner, "BEGIN EXCLUSIVE; UPDATE \"個人情報\" SET \"名前\"=\"名前\"", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The connection fails now, but the manager has to remember the path: after the COMMIT below
  // nothing calls ConnectToDovraDB again, and the next request is expected to succeed.
  EXPECT_FALSE(manager->ConnectToDovraDB(chart));
  EXPECT_TRUE(messages.empty()) << "a lock is no reason to stop the start with a message";
  // Code 1 keeps a locked database apart from an absent one, for which the same request is
  // answered OK with no body.
  EXPECT_EQ(Ask("PERSON.GETALL 名前"), Ng("PERSON.GETALL 名前", 1));
  sqlite3_exec(owner, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(owner);
  const std::string answer = Ask("PERSON.GETPLIST 山");
  EXPECT_EQ(answer.substr(0, 7), "OK 0000");
  EXPECT_EQ(PatientNames(answer), std::vector<std::string>{"山田太郎"});
  EXPECT_EQ(Ask("DB.EXISTS Dovra"), Ok("DB.EXISTS Dovra"));
}
