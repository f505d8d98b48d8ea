// The postcard address list without a window: its rows, the checks before a
// print, which patient each page prints (rows 1 and 3 checked: pages 1 and
// 2), and several postcards printed to one PDF file read back with pdftotext.
#include "FakePrintSource.h"
#include "FormatPrint.h"
#include "HagakiAtenaModel.h"
#include "IniFile.h"
#include "PrintingTestSupport.h"
#include "QtPrintDevice.h"
#include "ScreenTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Each test starts with a fake server that holds patients 11, 12 and 13; only 12 has a second
// address line. GoogleTest builds the fixture anew for each test, so a test may replace a patient,
// make a fetch fail or erase a format without touching the others. The usual path is Listed() to
// fill the rows, CheckTargets() to count the pages, FetchPrintData() to load format and patients,
// then the data callback to answer page by page.
class HagakiAtenaTest : public printingtest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_server.AddPerson(11, "山田太郎", "123-4567", "東京都千代田区千代田1-1");
    m_server.AddPerson(12, "佐藤花子", "234-5678", "大阪府大阪市北区", "梅田ビル3F");
    m_server.AddPerson(13, "鈴木一郎", "345-6789", "愛知県名古屋市中区");
  }

  // The three patients listed, every row checked.
  CHagakiAtenaModel Listed(std::vector<int> ids = {11, 12, 13}) {
    // Kind 5 and template 31 are the keys under which the printing tests store a format and a
    // template in m_server; a test that changes one side must change the other. A failed list is
    // recorded by EXPECT and the model still returned, because ASSERT cannot be used in a function
    // that returns a value.
    CHagakiAtenaModel model;
    model.kind = 5;
    model.templateId = 31;
    std::string message;
    EXPECT_TRUE(model.BuildTargetList(m_server, ids, message)) << message;
    return model;
  }

  // Stands in for the server. Tests alter it after Listed() to tell values taken when the list was
  // built from values fetched later for the print.
  CFakePrintSource m_server;
};

TEST_F(HagakiAtenaTest, TheAddressColumnJoinsBothAddressLines) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    const char* address;
  } cases[] = {
      {"both", "東京都", "1-2-3", "東京都 1-2-3"},
      {"first only", "東京都", "", "東京都 "},
      {"second only begins with a space", "", "1-2-3", " 1-2-3"},
      {"neither", "", "", ""},
  };
  for (const Case& c : cases) {
    // Adding id 50 again replaces the patient of the previous case, so GetPerson returns the
    // address lines of this one.
    m_server.AddPerson(50, "テスト", "", c.first, c.second);
    CPerson person;
    m_server.GetPerson(50, person);
    const HagakiTarget target = CHagakiAtenaModel::TargetOf(person);
    EXPECT_EQ(target.address, c.address) << c.name;
    EXPECT_EQ(target.personId, 50) << c.name;
  }
}

TEST_F(HagakiAtenaTest, TheListHoldsEveryPatientCheckedOrStopsAtTheFirstThatCannotBeFetched) {
  CHagakiAtenaModel model = Listed();
  ASSERT_EQ(model.targets.size(), 3u);
  EXPECT_EQ(model.targets[1].name, "佐藤花子");
  EXPECT_EQ(model.targets[1].postalCode, "234-5678");
  EXPECT_EQ(model.targets[1].address, "大阪府大阪市北区 梅田ビル3F");
  for (const HagakiTarget& target : model.targets) EXPECT_TRUE(target.checked) << target.name;
  // The label counts the rows listed, whatever their checks, and ends with a line break that
  // belongs to the expected text.
  EXPECT_EQ(model.CountLabel(), "印刷対象の一覧(3件検索)\n");

  CHagakiAtenaModel one = Listed({12});
  EXPECT_EQ(one.CountLabel(), "印刷対象の一覧(1件検索)\n");

  // Set only now, so that the two lists above could be built. With ids 11, 12, 13 the build adds
  // 11, fails at 12 and gives up there: one row remains, 13 is not added, and the message carries
  // the id that failed.
  m_server.failingPersons = {12};
  CHagakiAtenaModel broken;
  std::string message;
  EXPECT_FALSE(broken.BuildTargetList(m_server, {11, 12, 13}, message));
  EXPECT_EQ(message, "サーバーエラー（person）\n顧客ID = 12");
  ASSERT_EQ(broken.targets.size(), 1u) << "the rows before the failure stay";
  EXPECT_EQ(broken.targets[0].name, "山田太郎");
}

TEST_F(HagakiAtenaTest, CheckedRowsMustHaveAnAddress) {
  m_server.AddPerson(14, "住所なし", "", "", "");
  struct Case {
    const char* name;
    std::vector<bool> checks;  // rows 11, 14, 12
    int pages;
    std::string message;
  } cases[] = {
      {"the row without address unchecked", {true, false, true}, 2, ""},
      {"the row without address checked", {true, true, true}, 0,
       "2行目(住所なしさん)の住所が設定されていないため、印刷を行いません。\n"
       "住所を設定するか、チェックを解除してください。"},
      {"nothing checked", {false, false, false}, 0, CHagakiAtenaModel::kNoCheckedText},
  };
  for (const Case& c : cases) {
    CHagakiAtenaModel model = Listed({11, 14, 12});
    for (std::size_t i = 0; i < c.checks.size(); ++i) model.targets[i].checked = c.checks[i];
    std::string message;
    EXPECT_EQ(model.CheckTargets(message), c.pages) << c.name;
    EXPECT_EQ(message, c.message) << c.name;
  }
}

TEST_F(HagakiAtenaTest, AChangedPatientShowsItsNewValuesAndKeepsItsCheck) {
  CHagakiAtenaModel model = Listed();
  model.targets[1].checked = false;
  // Replaces patient 12 on the server only. The row keeps its old values until UpdatePerson is
  // given the new record, which it matches to a row by patient id.
  m_server.AddPerson(12, "佐藤花子", "999-0000", "", "");
  CPerson changed;
  m_server.GetPerson(12, changed);
  EXPECT_TRUE(model.UpdatePerson(changed));
  EXPECT_EQ(model.targets[1].postalCode, "999-0000");
  EXPECT_EQ(model.targets[1].address, "") << "no address stays empty after a change";
  EXPECT_FALSE(model.targets[1].checked);
  // Patient 77 exists on the server but was not listed; UpdatePerson returns false and so tells
  // the caller that no row changed.
  m_server.AddPerson(77, "一覧にない人", "", "どこか");
  CPerson other;
  m_server.GetPerson(77, other);
  EXPECT_FALSE(model.UpdatePerson(other));
}

TEST_F(HagakiAtenaTest, EachPagePrintsThePatientOfItsCheckedRow) {
  ASSERT_TRUE(printingtest::LoadShippedFormat(5, m_server.formats[5]));
  m_server.templates[31] = DataItemMap();
  CHagakiAtenaModel model = Listed();
  // With the middle row unchecked, record index and row number part company: record 0 is row 0,
  // but record 1 is row 2. A callback that used the record index as the row would print 佐藤花子 on
  // the second page.
  model.targets[1].checked = false;
  PrintFormatSet set;
  std::string message;
  ASSERT_TRUE(model.FetchPrintData(m_server, set, message)) << message;
  // Checked before the first callback, so the last request seen here is the fetch of the last
  // checked patient and not one made while a page was drawn.
  EXPECT_EQ(m_server.requests.back(), "person 13") << "every checked patient fetched before printing";

  struct Case {
    int recordIndex;
    const char* field;
    std::string text;
    int row;
  } cases[] = {
      {0, "名前", "山田太郎", 0},
      {0, "郵便番号", "123-4567", 0},
      {1, "名前", "鈴木一郎", 2},
      {1, "住所１", "愛知県名古屋市中区", 2},
      {0, "名前", "山田太郎", 0},
  };
  for (const Case& c : cases) {
    std::string text;
    // A value the callback does not return, so a row number left unset would be noticed.
    int row = -5;
    EXPECT_EQ(CHagakiAtenaModel::DataCallback(&model, c.recordIndex, "Personal", c.field, text, row), 0);
    EXPECT_EQ(text, c.text) << "page " << c.recordIndex + 1 << " " << c.field;
    EXPECT_EQ(row, c.row) << "page " << c.recordIndex + 1;
  }
  std::string text;
  int row = 0;
  // Two rows are checked, so the record indexes are 0 and 1; index 2 must be refused with a result
  // other than 0.
  EXPECT_NE(model.GetUserData(2, "Personal", "名前", text, row), 0) << "no third page";
}

TEST_F(HagakiAtenaTest, AFailedFetchOfACheckedPatientStopsThePrintBeforeAnyPage) {
  ASSERT_TRUE(printingtest::LoadShippedFormat(5, m_server.formats[5]));
  m_server.templates[31] = DataItemMap();
  CHagakiAtenaModel model = Listed();
  // The failure comes after the list was built and hits the last checked patient. Patients 11 and
  // 12 can be fetched, so anything kept from them would show up below as a page that has a
  // patient.
  m_server.failingPersons = {13};
  PrintFormatSet set;
  std::string message;
  EXPECT_FALSE(model.FetchPrintData(m_server, set, message));
  EXPECT_EQ(message, "サーバーエラー（person）\n顧客ID = 13");
  std::string text;
  int row = 0;
  EXPECT_NE(model.GetUserData(0, "Personal", "名前", text, row), 0) << "no page has a patient";
  EXPECT_TRUE(text.empty());

  // With every patient available again, the missing format is the one thing left to fail. Its
  // message has no patient id.
  m_server.failingPersons.clear();
  m_server.formats.erase(5);
  EXPECT_FALSE(model.FetchPrintData(m_server, set, message));
  EXPECT_EQ(message, "サーバーエラー（format）");
}

TEST_F(HagakiAtenaTest, SourcesOtherThanThePatient) {
  CHagakiAtenaModel model = Listed();
  SetTextItem(model.clinic, "診療所名", "さくら鍼灸院");
  struct Case {
    const char* source;
    const char* field;
    std::string text;
    int row;
  } cases[] = {
      {"Clinic", "診療所名", "さくら鍼灸院", -1},
      {"clinic", "診療所名", "さくら鍼灸院", -1},
      {"Clinic", "電話番号", "", -1},
      {"Dovra", "名前", "", 7},
      {"Other", "名前", "", 7},
  };
  for (const Case& c : cases) {
    std::string text;
    int row = 7;
    EXPECT_EQ(model.GetUserData(0, c.source, c.field, text, row), 0) << c.source;
    EXPECT_EQ(text, c.text) << c.source << " " << c.field;
    EXPECT_EQ(row, c.row) << c.source;
  }
}

TEST_F(HagakiAtenaTest, AnOverrunIsTheSendersOrThePatients) {
  // Builds the fit result of an item of one line, 10 long, of which the given number does not fit;
  // 0 means that it fits.
  const auto item = [](const char* name, int overrun) {
    PrintItem record;
    record.name = name;
    record.lineStarts = {0};
    record.lineLengths = {10};
    record.lineOverruns = {overrun};
    return record;
  };
  struct Case {
    const char* name;
    PrintItemList items;
    bool found;
    std::string item;
    bool sender;
  } cases[] = {
      {"the sender's address", {item("名前", 0), item("差出人住所", 4)}, true, "差出人住所", true},
      {"the sender's name", {item("差出人氏名", 2)}, true, "差出人氏名", true},
      {"the patient's address first", {item("住所１", 3), item("差出人住所", 4)}, true, "住所１", false},
      {"nothing over-runs", {item("名前", 0)}, false, "", false},
  };
  for (const Case& c : cases) {
    std::string name;
    bool sender = false;
    EXPECT_EQ(CHagakiAtenaModel::FindOverrun(c.items, name, sender), c.found) << c.name;
    EXPECT_EQ(name, c.item) << c.name;
    EXPECT_EQ(sender, c.sender) << c.name;
  }
}

TEST_F(HagakiAtenaTest, PrintSettingsOfThePostcardSection) {
  // The order matters: the first load must come before any save to meet a section that does not
  // exist yet.
  CPrintSettingFile file(m_dir);
  CHagakiAtenaModel fresh;
  fresh.LoadPrintSettings(file);
  EXPECT_EQ(fresh.paperSize, 43) << "a section never saved prints on a postcard";
  CHagakiAtenaModel model;
  model.paperSize = 13;
  model.shiftX = -1;
  model.shiftY = 2;
  model.SavePrintSettings(file);
  // Reads the file directly, so the stored form "x,y" is held as well. A save and a load that both
  // changed in the same way would still agree with each other.
  EXPECT_EQ(ini::GetProfileString(m_dir + "/PrintSettings.ini", "はがき宛名", "Offset", "", 260), "-1,2");
  CHagakiAtenaModel again;
  again.LoadPrintSettings(file);
  EXPECT_EQ(again.paperSize, 13);
  EXPECT_EQ(again.shiftX, -1);
  EXPECT_EQ(again.shiftY, 2);
}

TEST_F(HagakiAtenaTest, CheckedRowsOneAndThreePrintTwoPostcardsInRowOrder) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no application for fonts";
  for (int kind : {5, 6}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(printingtest::LoadShippedFormat(kind, m_server.formats[kind]));
    // Emptied for each kind, then filled with a 0 for each sender item's _表示 entry, which keeps
    // the sender's texts, and above all the sender's postal code, off the pages read back.
    DataItemMap& values = m_server.templates[31];
    values = DataItemMap();
    for (const char* sender : {"差出人郵便番号", "差出人住所", "差出人氏名", "差出人電話番号"})
      SetLongItem(values, std::string(sender) + "_表示", 0);
    CHagakiAtenaModel model = Listed();
    // Listed() sets kind 5, so the kind is changed before FetchPrintData asks for the format.
    model.kind = kind;
    model.targets[1].checked = false;
    std::string message;
    const int pages = model.CheckTargets(message);
    ASSERT_EQ(pages, 2) << message;
    PrintFormatSet set;
    ASSERT_TRUE(model.FetchPrintData(m_server, set, message)) << message;

    const std::string pdf = testsupport::makeTempDir("postcards") + "/postcards.pdf";
    auto dc = CQtPrintDevice::ForPdf(pdf, 600, CHagakiAtenaModel::kPostcardPaper, kOrientPortrait, 3.0);
    ASSERT_TRUE(dc);
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    engine.SetFormat(&model, set, 0, 0, CHagakiAtenaModel::DataCallback);
    // The page count from CheckTargets is the last page of the run. Both count checked rows, so
    // pages 1 to 2 ask the callback for records 0 and 1.
    ASSERT_TRUE(engine.DoPrint({dc.get(), 1, pages})) << engine.LastResult();
    // Releases the device before pdftotext opens the file; a PDF still being written could be
    // incomplete.
    dc.reset();

    // The words are joined without spaces because the postal code's digits stand apart in their
    // boxes and may be read as seven words. Joined, "123-4567" is found as 1234567.
    const auto joined = [&](int page) {
      std::string all;
      for (const auto& word : printingtest::PdfWords(pdf, page)) all += word.text;
      return all;
    };
    const std::string first = joined(1), second = joined(2);
    EXPECT_NE(first.find("山田太郎"), std::string::npos) << first;
    EXPECT_NE(first.find("1234567"), std::string::npos) << "the postal code's digits: " << first;
    EXPECT_EQ(first.find("佐藤花子"), std::string::npos) << first;
    EXPECT_NE(second.find("鈴木一郎"), std::string::npos) << second;
    EXPECT_EQ(second.find("山田太郎"), std::string::npos) << second;
    EXPECT_TRUE(joined(3).empty()) << "two postcards";
  }
}

}  // namespace
