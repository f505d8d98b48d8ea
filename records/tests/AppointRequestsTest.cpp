// The appointment client's requests against a scripted server: the exact
// frames of every verb, what each answer fills, and answers that lie about
// their counts or stop short, which must become the receive error with
// nothing half-read left behind.
#include <gtest/gtest.h>

#include "AppointRequest.h"
#include "HolidayRequest.h"
#include "KyusinRequest.h"
#include "ScriptedServer.h"

using clienttest::Answer;
using clienttest::Frame;
using clienttest::ScriptedServer;

namespace {

// Builds the body of a list answer: the count, then for each element its length and its image.
// Unlike the holiday body, it has no length for the whole in front. The elements come by value
// because Serialize is not const.
template <typename T>
std::string ListBody(std::vector<T> elements) {
  std::string body = IntToBytes(static_cast<int>(elements.size()));
  for (T& e : elements) {
    const std::string image = ::Serialize(e);
    body += IntToBytes(static_cast<int>(image.size())) + image;
  }
  return body;
}

CAppointData Appoint(int id, int hour, int minute, const std::string& name) {
  CAppointData a;
  a.nID = id;
  a.date = OleDateTime(2026, 9, 24, hour, minute, 0);
  // Loading derives the time text from the date, so it is set the same way here to match a record
  // that came back from the server.
  a.sTime = FormatAppointTime(a.date);
  a.sName = name;
  return a;
}

CKyusinData Rule(int pattern, int kind, int value1, int value2) {
  CKyusinData r;
  r.nPattern = pattern;
  r.nKind = kind;
  r.nValue1 = value1;
  r.nValue2 = value2;
  return r;
}

// [length][count, then date and holiday per entry].
std::string HolidayBody(const std::vector<std::pair<OleDateTime, std::string>>& entries) {
  // The entries come as a vector and not as a map, so a test can send the same date twice and fix
  // the order. The length in front covers the count and all entries.
  Archive ar;
  ar << static_cast<std::int32_t>(entries.size());
  for (const auto& [date, name] : entries) {
    date.Write(ar);
    CHolidayInfo h;
    h.sName = name;
    h.Serialize(ar);
  }
  const std::string image = ar.TakeBuffer();
  return IntToBytes(static_cast<int>(image.size())) + image;
}

// Gives each test a fresh scripted server and one connected socket that the three requests share.
// The member order matters: the requests are built on the socket and so are declared after it, and
// being destroyed in reverse order they are gone before it.
class AppointRequestsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    socket.SetServer("127.0.0.1", server.port());
    // Two seconds at most for connecting and for each answer, so a missing answer fails the test
    // instead of hanging it.
    socket.SetConnectTimeout(2000);
    socket.SetResponseTimeout(2000);
    // A fatal failure in SetUp keeps the test body from running without a connection.
    ASSERT_EQ(socket.Connect(), 0);
  }
  // Queues an accepting answer with code 0; it has to be queued before the request it answers is
  // sent.
  void Ok(const std::string& text, const std::string& body = {}) { server.Add(Answer(true, 0, text, body)); }

  ScriptedServer server;
  CClientSocket socket;
  CAppointRequest appoint{socket};
  CKyusinRequest kyusin{socket};
  CHolidayRequest holiday{socket};
};

TEST_F(AppointRequestsTest, FramesOfEveryVerb) {
  CAppointData record = Appoint(-1, 9, 30, "山田");
  // Taken once, before any call. The answers below carry no payload, so APPOINT.ADD leaves the
  // record's ID at -1 and the image still fits the APPOINT.UPD frame after it.
  const std::string image = ::Serialize(record);
  CKyusinData rule = Rule(4, 0, 46000, 0);
  const std::string ruleImage = ::Serialize(rule);
  std::vector<CAppointData> list;
  std::vector<CKyusinData> rules;
  HolidayMap holidays;
  int id = 0;
  // The frames fix the number formats as well: a day is written with padded month and day and
  // without its time (15:00 on 4 September gives 2026/09/04), a month without padding (2024 3).
  // The 2 behind the patient ID 7 is kAll.
  struct Case {
    const char* text;
    std::string block;  // sent bare, without a length in front
    std::function<int()> call;
  } cases[] = {
      {"APPOINT.ADD", image, [&] { return appoint.Add(record, id); }},
      {"APPOINT.UPD 12", image, [&] { return appoint.Update(12, record); }},
      {"APPOINT.DEL 12", "", [&] { return appoint.Delete(12); }},
      {"APPOINT.GET 12", "", [&] { return appoint.Get(12, record); }},
      {"APPOINT.GETDAYALL 2026/09/04", "", [&] { return appoint.GetDayData(OleDateTime(2026, 9, 4, 15, 0, 0), list); }},
      {"APPOINT.GETMONALL 2024 3", "", [&] { return appoint.GetMonthData(2024, 3, list); }},
      {"APPOINT.GETPSNALL 7 2", "", [&] { return appoint.GetPersonData(7, CAppointRequest::kAll, list); }},
      {"KYUSIN.ADD", ruleImage, [&] { return kyusin.Add(rule); }},
      {"KYUSIN.DEL", ruleImage, [&] { return kyusin.Delete(rule); }},
      {"KYUSIN.GETMONALL 2024 3", "", [&] { return kyusin.GetMonthData(2024, 3, rules); }},
      {"HOLYDAY.GETYEARALL 2026", "", [&] { return holiday.GetData(2026, holidays); }},
  };
  for (const Case& c : cases) {
    Ok(c.text);
    EXPECT_EQ(c.call(), 0) << c.text;
    // back() on an empty list would be undefined, so the test stops here if no frame arrived.
    ASSERT_FALSE(server.frames().empty());
    EXPECT_EQ(server.frames().back(), Frame(c.text, c.block)) << c.text;
  }
  EXPECT_EQ(appoint.GetTable(), "Appoint");
  EXPECT_EQ(kyusin.GetTable(), "Kyusinbi");
}

TEST_F(AppointRequestsTest, AnswersFillWhatTheyCarry) {
  CAppointData record = Appoint(-1, 10, 0, "新規");
  // Neither a default nor an ID the server sends, so an untouched id can be told from a written
  // one.
  int id = -5;
  Ok("APPOINT.ADD");
  EXPECT_EQ(appoint.Add(record, id), 0);
  EXPECT_EQ(id, -5) << "an answer without payload leaves the ID unset";
  EXPECT_EQ(record.nID, -1);
  // The payload is the bare 4-byte ID; it goes both to id and into the record.
  Ok("APPOINT.ADD", IntToBytes(41));
  EXPECT_EQ(appoint.Add(record, id), 0);
  EXPECT_EQ(id, 41);
  EXPECT_EQ(record.nID, 41);

  CAppointData stored = Appoint(41, 14, 30, "保存");
  const std::string image = ::Serialize(stored);
  // A single record comes as its length followed by its image, without a count.
  Ok("APPOINT.GET 41", IntToBytes(static_cast<int>(image.size())) + image);
  CAppointData got;
  EXPECT_EQ(appoint.Get(41, got), 0);
  EXPECT_EQ(got.sName, "保存");
  EXPECT_EQ(got.sTime, "14:30");
  // The server's refusal code comes back unchanged as the result.
  server.Add(Answer(false, 26, "APPOINT.GET 99"));
  EXPECT_EQ(appoint.Get(99, got), 26);
  EXPECT_EQ(got.sName, "保存") << "a refusal keeps the record";

  // Filled beforehand, so that an answer with count 0 has to empty it.
  std::vector<CAppointData> list{Appoint(1, 1, 0, "古い")};
  Ok("APPOINT.GETDAYALL 2026/09/24", IntToBytes(0));
  EXPECT_EQ(appoint.GetDayData(OleDateTime(2026, 9, 24, 0, 0, 0), list), 0);
  EXPECT_TRUE(list.empty());

  // Three outcomes have to stay apart: the times, each with a blank in front; " 予約なし" for a day
  // without appointments; and an empty text when the server refuses, so that a failure does not
  // look like a free day.
  Ok("APPOINT.GETDAYALL 2026/09/24", ListBody(std::vector<CAppointData>{Appoint(1, 9, 0, "a"), Appoint(2, 10, 30, "b")}));
  EXPECT_EQ(appoint.GetAppointTimeString(OleDateTime(2026, 9, 24, 0, 0, 0)), " 09時00分 10時30分");
  Ok("APPOINT.GETDAYALL 2026/09/24", IntToBytes(0));
  EXPECT_EQ(appoint.GetAppointTimeString(OleDateTime(2026, 9, 24, 0, 0, 0)), " 予約なし");
  server.Add(Answer(false, 6, "APPOINT.GETDAYALL 2026/09/24"));
  EXPECT_EQ(appoint.GetAppointTimeString(OleDateTime(2026, 9, 24, 0, 0, 0)), "");

  std::vector<CKyusinData> rules;
  Ok("KYUSIN.GETMONALL 2026 9", ListBody(std::vector<CKyusinData>{Rule(1, 0, 0, 1), Rule(4, 2, 46290, 0)}));
  EXPECT_EQ(kyusin.GetMonthData(2026, 9, rules), 0);
  ASSERT_EQ(rules.size(), 2u);
  EXPECT_EQ(rules[1].nValue1, 46290);
  server.Add(Answer(false, 20, "KYUSIN.DEL"));
  // Delete has its own convention for rules: the return value only says that it failed, and the
  // server's code has to be fetched with GetResult.
  EXPECT_EQ(kyusin.Delete(rules[0]), -1) << "a refusal is -1, not the server's code";
  EXPECT_EQ(kyusin.GetResult(), 20);

  HolidayMap holidays;
  Ok("HOLYDAY.GETYEARALL 2026", IntToBytes(0));
  EXPECT_EQ(holiday.GetData(2026, holidays), 0) << "the holiday database closed";
  EXPECT_TRUE(holidays.empty());
  const OleDateTime day(2026, 1, 1, 0, 0, 0);
  // Three entries on two dates, so the map ends up with two.
  Ok("HOLYDAY.GETYEARALL 2026", HolidayBody({{day, "元日"}, {day, "二つ目"}, {OleDateTime(2026, 1, 12, 0, 0, 0), "成人の日"}}));
  EXPECT_EQ(holiday.GetData(2026, holidays), 0);
  ASSERT_EQ(holidays.size(), 2u);
  EXPECT_EQ(holidays.begin()->second.sName, "元日") << "the first entry of a date stays";
}

// Answers that lie: each read gives the receive error (106), empties what it
// fills or leaves the record as it was, and never throws.
TEST_F(AppointRequestsTest, AnswersThatLieBecomeTheReceiveError) {
  // A correct list of one record, which the cases below shorten or give another count.
  const std::string one = ListBody(std::vector<CAppointData>{Appoint(3, 9, 0, "一")});
  CAppointData stored = Appoint(41, 14, 30, "保存");
  const std::string image = ::Serialize(stored);
  const std::string holidays = HolidayBody({{OleDateTime(2026, 1, 1, 0, 0, 0), "元日"}});
  // Each body breaks one promise. In "count of two with one record" the zeros behind the record
  // read as a second element of length 0, which is no record. "cut rule" keeps 20 of 28 bytes:
  // count, length and 12 of the rule's 20. In "cut map" the length in front is lowered by the same
  // 5 bytes that are cut off, so it fits and only the content ends early; the 9 is those 5 and the
  // 4 bytes of the old length.
  struct Case {
    const char* name;
    const char* verb;
    std::string body;
  } cases[] = {
      {"huge count", "day", IntToBytes(0x7FFFFFFF) + std::string(8, '\0')},
      {"negative count", "day", IntToBytes(-3) + std::string(8, '\0')},
      {"element length past the end", "day", IntToBytes(1) + IntToBytes(0x100000) + std::string(30, '\0')},
      {"cut image", "day", one.substr(0, one.size() - 3)},
      {"count of two with one record", "day", IntToBytes(2) + one.substr(4) + std::string(30, '\0')},
      {"rule count past the end", "rules", IntToBytes(5) + std::string(20, '\0')},
      {"cut rule", "rules", ListBody(std::vector<CKyusinData>{Rule(1, 0, 0, 1)}).substr(0, 20)},
      {"record length past the end", "get", IntToBytes(static_cast<int>(image.size()) + 10) + image},
      {"cut record", "get", IntToBytes(static_cast<int>(image.size())) + image.substr(0, 10)},
      {"map length past the end", "holidays", IntToBytes(1000) + holidays.substr(4)},
      {"map count past the end", "holidays", IntToBytes(8) + IntToBytes(100000) + std::string(4, '\0')},
      {"cut map", "holidays", IntToBytes(static_cast<int>(holidays.size()) - 4 - 5) + holidays.substr(4, holidays.size() - 9)},
  };
  for (const Case& c : cases) {
    const std::string verb = c.verb;
    // Starts as success, so a call that threw or did nothing cannot pass for the expected error.
    int result = 0;
    bool emptied = true;
    if (verb == "day") {
      // An old entry goes in first; without it an empty list would prove nothing.
      std::vector<CAppointData> list{Appoint(1, 1, 0, "古い")};
      Ok("APPOINT.GETDAYALL 2026/09/24", c.body);
      EXPECT_NO_THROW(result = appoint.GetDayData(OleDateTime(2026, 9, 24, 0, 0, 0), list)) << c.name;
      emptied = list.empty();
    } else if (verb == "rules") {
      std::vector<CKyusinData> rules{Rule(2, 0, 0, 0)};
      Ok("KYUSIN.GETMONALL 2026 9", c.body);
      EXPECT_NO_THROW(result = kyusin.GetMonthData(2026, 9, rules)) << c.name;
      emptied = rules.empty();
    } else if (verb == "get") {
      CAppointData record = Appoint(7, 8, 0, "元のまま");
      Ok("APPOINT.GET 41", c.body);
      EXPECT_NO_THROW(result = appoint.Get(41, record)) << c.name;
      // For a single record the rule is the opposite of a list's: the old content must stay, so
      // here the flag means unchanged.
      emptied = record.sName == "元のまま" && record.nID == 7;
    } else {
      // Its date differs from the one in the answer, so neither the old entry nor a half-read new
      // one can go unnoticed.
      HolidayMap map{{OleDateTime(2020, 1, 1, 0, 0, 0), CHolidayInfo()}};
      Ok("HOLYDAY.GETYEARALL 2026", c.body);
      EXPECT_NO_THROW(result = holiday.GetData(2026, map)) << c.name;
      emptied = map.empty();
    }
    EXPECT_EQ(result, CClientSocket::kErrReceive) << c.name;
    EXPECT_TRUE(emptied) << c.name << ": something half-read was left";
  }
  // The connection is still usable after them.
  Ok("APPOINT.DEL 1");
  EXPECT_EQ(appoint.Delete(1), 0);
}

}  // namespace
