// The holiday files delivered into the server's folder and loaded into the
// holiday table at start: when the files count as new, how they are loaded
// and renamed, what a file that cannot be read leaves, and the delivery of
// the shipped files with their time stamp.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "Cp932.h"
#include "DbTestSupport.h"
#include "HolidayFiles.h"
#include "PasswordStore.h"
#include "PlanTestDb.h"
#include "Registry.h"
#include "TestSupport.h"
#include "ZvDate.h"

namespace fs = std::filesystem;
using namespace plantest;

// Drives the holiday update through its two inputs: the files in a folder and the comparison of
// their registry stamp with the holiday table's date. A fixture test writes files, sets one or
// both dates, calls UpdateHolidayTable and checks the rows, the file names and the table's date.
// Tests that need a load use a stamp in 2099, which stays later than the table's date even after a
// load has moved it. The plain tests cover a manager without a holiday database, the year in a
// file title and the delivery of files.
class HolidayUpdate : public PlanServerFixture {
 protected:
  void SetUp() override {
    StartServer(Databases{false, true, false});
    // A fatal failure inside StartServer returns only from that function, so SetUp has to stop
    // here itself.
    if (HasFatalFailure()) return;
    folder = dir + "/HolidayFiles";
    fs::create_directories(folder);
    // Each test starts without a stamp, whatever an earlier one left in the registry.
    RegistryKey(kAppointmentServerRegistryKey).DeleteValue(holidayfiles::kFileUpdateValue);
  }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(testsupport::writeFile(folder + "/" + name, text)) << name;
  }
  void SetFileUpdate(const std::string& text) {
    ASSERT_TRUE(RegistryKey(kAppointmentServerRegistryKey).SetString(holidayfiles::kFileUpdateValue, text));
  }
  OleDateTime TableDate() {
    DataItemMap row;
    manager->UpdateTable().GetFiter(std::string(), row);
    return row["テーブル更新日"].GetDate();
  }
  // The text goes into the SQL as it stands, so it must be a plain date such as 2026-02-01
  // 09:00:00.
  void SetTableDate(const std::string& iso) {
    manager->UpdateTable().Update("\"テーブル更新日\"='" + iso + "'", std::string());
  }
  // The holidays stored for the year, "M/D name" in date order.
  std::vector<std::string> Stored(int year) {
    // Reads through SelectYear, so a year without rows of its own shows the rules of every year;
    // Rows counts what is really in the table.
    HolidayMap map;
    manager->HolidayTable().SelectYear(year, map);
    std::vector<std::string> out;
    for (const auto& [date, h] : map)
      out.push_back(std::to_string(date.GetMonth()) + "/" + std::to_string(date.GetDay()) + " " + h.sName);
    return out;
  }
  int Rows(const std::string& where) {
    // Starts at -1 so that a count that was never filled in cannot pass for zero rows.
    int n = -1;
    manager->HolidayTable().GetCount(where, &n);
    return n;
  }
  bool Exists(const std::string& name) { return fs::exists(folder + "/" + name); }

  std::string folder;
};

// Only a stamp that reads as older than the table's date holds the files back; an equal one loads
// them. The update returns 0 either way, so the renamed file, the stored rows and the table's date
// tell the two outcomes apart.
TEST_F(HolidayUpdate, FilesCountAsNewUnlessTheirStampIsOlderThanTheTable) {
  struct Case {
    const char* what;
    const char* fileUpdate;  // null: no value
    bool loads;
  } cases[] = {
      {"no stamp: the earliest date", nullptr, false},
      {"a stamp before the table's date", "2020/01/01 00:00:00", false},
      {"a stamp equal to the table's date", "2026/02/01 09:00:00", true},
      {"a later stamp", "2026/02/02 00:00:00", true},
      {"a stamp that reads as no date", "いつか", true},
      {"a stamp longer than its buffer", "2026/02/02 00:00:00                      ", false},
  };
  for (const Case& c : cases) {
    // Set again for every case, because a load moves the date.
    SetTableDate("2026-02-01 09:00:00");
    Write("Holiday_2031.txt", "1/1=元日\n");
    if (c.fileUpdate)
      SetFileUpdate(c.fileUpdate);
    else
      RegistryKey(kAppointmentServerRegistryKey).DeleteValue(holidayfiles::kFileUpdateValue);
    EXPECT_EQ(manager->UpdateHolidayTable(folder), 0) << c.what;
    EXPECT_EQ(Exists("REG_Holiday_2031.txt"), c.loads) << c.what;
    EXPECT_EQ(Stored(2031).size(), c.loads ? 1u : 0u) << c.what;
    EXPECT_EQ(TableDate() > OleDateTime(2026, 2, 1, 9, 0, 0), c.loads) << c.what << ": the table's date moves on a load";
    // Files and rows are cleared so that a loaded case leaves nothing for the next one to find.
    fs::remove_all(folder);
    fs::create_directories(folder);
    manager->HolidayTable().Delete("1=1");
  }
}

TEST_F(HolidayUpdate, NewFilesAreLoadedForTheirYearAndRenamed) {
  // Later than the date the first load records, so the second delivery below counts as new too.
  SetFileUpdate("2099/01/01 00:00:00");
  Write("Holiday_2025.txt", "1/1=元日\n2/11=建国記念の日\n");
  Write("REG_Holiday_2025.txt", "old");
  Write("Holiday.txt", "11/3=文化の日\n");
  // Of these eight lines two are stored. Two are blank, one lacks the "=", and month 13, 30
  // February and a sixth Monday do not exist. "1/2w2" is the second Monday of January; 2026 begins
  // on a Thursday, so that is the 12th.
  Write("Holiday_2026.txt", "\n   \n1/1=元日\n4/29 昭和の日\n13/1=無い月\n2/30=無い日\n1/6w2=無い週\n1/2w2=成人の日\n");
  Write("holiday_2027.TXT", "5/5=こどもの日\n");
  Write("Other_2028.txt", "5/5=こどもの日\n");
  EXPECT_EQ(manager->UpdateHolidayTable(folder), 0);
  EXPECT_EQ(Stored(2025), (std::vector<std::string>{"1/1 元日", "2/11 建国記念の日"}));
  EXPECT_EQ(testsupport::readFile(folder + "/REG_Holiday_2025.txt"), "1/1=元日\n2/11=建国記念の日\n")
      << "the older loaded file is replaced";
  EXPECT_FALSE(Exists("Holiday_2025.txt"));
  EXPECT_TRUE(Exists("Holiday.txt")) << "a file without a year keeps its name";
  // 2040 has no file of its own and takes the rules of the file without a year. 2025 and 2026 have
  // their own rows and do not get 11/3 added.
  EXPECT_EQ(Stored(2040), (std::vector<std::string>{"11/3 文化の日"})) << "the rules of every year";
  EXPECT_EQ(Stored(2026), (std::vector<std::string>{"1/1 元日", "1/12 成人の日"}));
  EXPECT_EQ(Rows("\"年\"=2026"), 2) << "lines that name no day are not stored";
  EXPECT_EQ(Stored(2027), (std::vector<std::string>{"5/5 こどもの日"})) << "names in any letter case";
  EXPECT_TRUE(Exists("holiday_2027.TXT")) << "only Holiday_ files are renamed";
  EXPECT_EQ(Rows("\"年\"=2028"), 0) << "a file of another name is no holiday file";

  // A second delivery of a year replaces its rows.
  Write("Holiday_2025.txt", "5/3=憲法記念日\n");
  EXPECT_EQ(manager->UpdateHolidayTable(folder), 0);
  EXPECT_EQ(Stored(2025), (std::vector<std::string>{"5/3 憲法記念日"}));
}

// Every encoding a holiday file comes in loses no line, its first included.
TEST_F(HolidayUpdate, FilesInUtf8WithOrWithoutMarkOrInCodePage932LoseNoLine) {
  // The CRLF line ends must not reach the names, which are compared below without a carriage
  // return.
  const std::string text = "1/1=元日\r\n2/11=建国記念の日\r\n";
  const struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", text},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text},
      {"code page 932", cp932::fromUtf8(text)},
  };
  // Each encoding gets its own year, so rows from one case cannot stand in for lines lost in
  // another.
  int year = 2030;
  for (const Case& c : cases) {
    SetFileUpdate("2099/01/01 00:00:00");
    Write("Holiday_" + std::to_string(year) + ".txt", c.bytes);
    EXPECT_EQ(manager->UpdateHolidayTable(folder), 0) << c.name;
    // The first line matters most here: a byte-order mark left in front of it would spoil its
    // month.
    EXPECT_EQ(Stored(year), (std::vector<std::string>{"1/1 元日", "2/11 建国記念の日"})) << c.name;
    ++year;
  }
}

TEST_F(HolidayUpdate, AFileThatCannotBeReadIsKeptForTheNextStart) {
  SetFileUpdate("2099/01/01 00:00:00");
  SetTableDate("2026-02-01 09:00:00");
  Write("Holiday_2024.txt", "1/1=元日\n");
  Write("Holiday_2025.txt", "1/1=元日\n");
  Write("Holiday_2026.txt", "1/1=元日\n");
  // The unreadable file lies by name between two readable ones, and both of those must still load.
  fs::permissions(folder + "/Holiday_2025.txt", fs::perms::none, fs::perm_options::replace);
  {
    // The guard covers just this call; the checks and the later change of permissions run after it
    // is gone.
    dbtest::FileModesObeyed modes;
    EXPECT_EQ(manager->UpdateHolidayTable(folder), -1);
  }
  EXPECT_TRUE(Exists("Holiday_2025.txt")) << "not renamed: its holidays are not lost";
  EXPECT_FALSE(Exists("REG_Holiday_2025.txt"));
  EXPECT_TRUE(Exists("REG_Holiday_2024.txt") && Exists("REG_Holiday_2026.txt")) << "the others are loaded";
  // If the date moved after a partial failure, an ordinary stamp would then be older than the
  // table and the file left behind would not be tried again.
  EXPECT_TRUE(TableDate() == OleDateTime(2026, 2, 1, 9, 0, 0)) << "the table's date stays";

  fs::permissions(folder + "/Holiday_2025.txt", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  // Only the 2025 file is still waiting, since the other two now carry the REG_ prefix.
  EXPECT_EQ(manager->UpdateHolidayTable(folder), 0);
  EXPECT_TRUE(Exists("REG_Holiday_2025.txt"));
  EXPECT_EQ(Stored(2025).size(), 1u);
}

TEST_F(HolidayUpdate, AnEmptyFolderStillRecordsTheTime) {
  SetFileUpdate("2099/01/01 00:00:00");
  SetTableDate("2026-02-01 09:00:00");
  const OleDateTime before = OleDateTime::GetCurrentTime();
  EXPECT_EQ(manager->UpdateHolidayTable(folder), 0);
  // Dates count in days, so 1/86400 is one second, an allowance for a recorded time cut to whole
  // seconds.
  EXPECT_FALSE(TableDate() < OleDateTime(before.m_dt - 1.0 / 86400));
}

// The manager is never connected to a database. The update must fail with -1 and leave the file
// under its own name, ready for a later start.
TEST(HolidayUpdateClosed, NothingIsLoadedWithoutTheHolidayDatabase) {
  PlanServerContext context;
  SCH_SvrDataManager manager(0, context);
  const std::string folder = testsupport::makeTempDir("holidays");
  ASSERT_TRUE(testsupport::writeFile(folder + "/Holiday_2025.txt", "1/1=元日\n"));
  EXPECT_EQ(manager.UpdateHolidayTable(folder), -1);
  EXPECT_TRUE(fs::exists(folder + "/Holiday_2025.txt"));
}

// The year is the number that ends the title, with or without an underscore before it. A letter
// after the digits spoils it, and -1 stands for no year.
TEST(HolidayFiles, YearOfTheFileTitle) {
  struct Case {
    const char* title;
    int year;
  } cases[] = {{"Holiday_2025", 2025}, {"Holiday", -1}, {"Holiday_x", -1}, {"Holiday_2025a", -1}, {"Holiday2030", 2030}};
  for (const Case& c : cases) EXPECT_EQ(holidayfiles::YearOfTitle(c.title), c.year) << c.title;
}

// The shipped files are delivered once, with the time of the delivery as
// their stamp, in the one form the update reads.
TEST(HolidayFiles, DeliveryCopiesWhatIsNewAndStampsIt) {
  // A key of its own keeps this test away from the stamp that the fixture tests set.
  const std::string key = "SOFTWARE\\Orlo\\配達テスト";
  const std::string shipped = testsupport::makeTempDir("shipped");
  // The last folder does not exist yet; the delivery has to create it.
  const std::string folder = testsupport::makeTempDir("delivered") + "/HolidayFiles";
  ASSERT_TRUE(testsupport::writeFile(shipped + "/Holiday_2025.txt", "1/1=元日\n"));
  ASSERT_TRUE(testsupport::writeFile(shipped + "/Holiday_2026.txt", "1/1=元日\n"));
  ASSERT_TRUE(testsupport::writeFile(shipped + "/readme.md", "x"));
  const OleDateTime before = OleDateTime::GetCurrentTime();
  // The result counts the files copied; readme.md is not a holiday file and stays behind.
  EXPECT_EQ(holidayfiles::Install(shipped, folder, key), 2);
  EXPECT_TRUE(fs::exists(folder + "/Holiday_2025.txt"));
  EXPECT_FALSE(fs::exists(folder + "/readme.md"));
  const auto stamp = RegistryKey(key).GetString(holidayfiles::kFileUpdateValue);
  ASSERT_TRUE(stamp.has_value());
  // Ten characters of date, a space and eight of time make 19; the slashes stand at offsets 4 and
  // 7.
  EXPECT_EQ(stamp->size(), 19u) << *stamp;
  EXPECT_EQ(stamp->substr(4, 1) + stamp->substr(7, 1), "//") << *stamp;
  const OleDateTime read = holidayfiles::ReadFileUpdate(key);
  EXPECT_TRUE(read.IsValid());
  EXPECT_FALSE(read < OleDateTime(before.m_dt - 1.0 / 86400));

  // Loaded files count as delivered; a changed file is delivered again.
  fs::rename(folder + "/Holiday_2025.txt", folder + "/REG_Holiday_2025.txt");
  // With the old stamp gone, one found after the next call could only come from that call.
  ASSERT_TRUE(RegistryKey(key).DeleteValue(holidayfiles::kFileUpdateValue));
  EXPECT_EQ(holidayfiles::Install(shipped, folder, key), 0);
  EXPECT_FALSE(RegistryKey(key).GetString(holidayfiles::kFileUpdateValue).has_value()) << "no stamp without a delivery";
  ASSERT_TRUE(testsupport::writeFile(shipped + "/Holiday_2025.txt", "1/1=元日\n1/13=成人の日\n"));
  // Only the 2025 file differs from its loaded copy; the 2026 file still lies in the folder
  // unchanged and is not counted.
  EXPECT_EQ(holidayfiles::Install(shipped, folder, key), 1);
  EXPECT_TRUE(fs::exists(folder + "/Holiday_2025.txt"));
}
