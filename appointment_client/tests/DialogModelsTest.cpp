// The dialogs' models without a window: what the appointment dialog fills,
// refuses and stores, the date dialogs' checks, the customer list's rows and
// reading search, and the colour dialog's entries.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "AppointDialogHost.h"
#include "AppointDlgModel.h"
#include "ColourSettingsModel.h"
#include "DateDialogModels.h"
#include "DateLimits.h"
#include "PersonListModel.h"
#include "SearchDialogModel.h"

using appttest::SettingsFile;
using Texts = std::vector<std::string>;

namespace {

using Input = std::array<CAppointDlgModel::BoxInput, CAppointDlgModel::kBoxCount>;

// What the boxes hold when the dialog opens, nothing picked.
Input Typed(const CAppointDlgModel& model) {
  Input input;
  // Call this after Open(), which fills the boxes. A test then overwrites just the boxes it is
  // about, and the rest go back to the model as they were shown.
  for (int b = 0; b < CAppointDlgModel::kBoxCount; ++b) input[static_cast<std::size_t>(b)].text = model.State(b).text;
  return input;
}

// Builds a patient keyed by the field names the models look up. The ID and the sex code are stored
// as numbers and the other fields as text. Each entry gets its DataItem with key and kind before
// its value. The remarks stay empty.
CPerson Patient(int id, const std::string& name, const std::string& kana, int sex = 0, const std::string& birth = "",
                const std::string& telephone = "") {
  CPerson p;
  p["ID"] = DataItem("ID", kKindLong);
  p["ID"].SetValue(kKindLong, id);
  for (const auto& [key, value] : {std::pair<const char*, std::string>{"名前", name}, {"フリガナ", kana},
                                   {"生年月日", birth}, {"電話番号", telephone}, {"備考", ""}}) {
    p[key] = DataItem(key, kKindText);
    p[key].SetValueFromText(kKindText, value);
  }
  p["性別"] = DataItem("性別", kKindLong);
  p["性別"].SetValue(kKindLong, sex);
  return p;
}

}  // namespace

TEST(AppointDlgModel, OpensWithTheRecordAndTheHistoryLists) {
  SettingsFile f("appoint-open");
  f.ini.SetItemHistory("Customer", {"佐藤"});
  f.ini.SetItemHistory("Category", {"往診"});
  // The blank entry is there to be dropped: the box's list must hold only "00000012", the 12
  // padded to eight digits.
  f.ini.SetItemHistory("PersonID", {"12", ""});
  CAppointDlgModel model(f.ini, CAppointDlgModel::kRegister, 5);
  model.date = OleDateTime(2026, 3, 4, 0, 0, 0);
  model.Open();
  const auto& time = model.State(CAppointDlgModel::kTime);
  // One entry for each half hour of the day: 24 times 2 is 48, from 00:00 to 23:30.
  ASSERT_EQ(time.list.size(), 48u);
  EXPECT_EQ(time.list.front(), "00:00");
  EXPECT_EQ(time.list.back(), "23:30");
  EXPECT_EQ(time.text, "09:00");
  EXPECT_EQ(model.State(CAppointDlgModel::kName).text, "");
  EXPECT_EQ(model.State(CAppointDlgModel::kName).list, (Texts{"佐藤"}));
  const auto& category = model.State(CAppointDlgModel::kCategory);
  // 未選択 stays on top, the one history entry comes next, and ten more follow, beginning with 鍼灸.
  EXPECT_EQ(category.list.size(), 12u);
  EXPECT_EQ(category.list[0], "未選択");
  EXPECT_EQ(category.list[1], "往診");
  EXPECT_EQ(category.list[2], "鍼灸");
  EXPECT_EQ(model.State(CAppointDlgModel::kPersonId).list, (Texts{"00000012"}));
  EXPECT_EQ(model.State(CAppointDlgModel::kPersonId).text, "");
  EXPECT_EQ(model.Title(), "予約の登録（03月04日）");
  EXPECT_EQ(model.FocusBox(), CAppointDlgModel::kTelephone) << "the day view's column 5";

  // For a change the record is filled before Open(), which builds the boxes from it. The record's
  // name goes ahead of the history, its category goes just below 未選択, and patient number 7 is
  // shown padded to eight digits.
  CAppointDlgModel change(f.ini, CAppointDlgModel::kChange, 0);
  change.record.sTime = "14:30";
  change.record.sName = "鈴木";
  change.record.sCategory = "整体";
  change.record.nPersonID = 7;
  change.date = model.date;
  change.Open();
  EXPECT_EQ(change.State(CAppointDlgModel::kTime).text, "14:30");
  EXPECT_EQ(change.State(CAppointDlgModel::kName).list, (Texts{"鈴木", "佐藤"}));
  EXPECT_EQ(change.State(CAppointDlgModel::kCategory).list[1], "整体") << "below 未選択";
  EXPECT_EQ(change.State(CAppointDlgModel::kPersonId).text, "00000007");
  EXPECT_EQ(change.Title(), "予約の変更（03月04日）");
  EXPECT_EQ(change.FocusBox(), CAppointDlgModel::kTime);
}

TEST(AppointDlgModel, OkChecksNameTimeAndDate) {
  SettingsFile f("appoint-ok");
  // An hour alone means the full hour, so "9" is stored as 09:00. A single minute digit counts as
  // units, so "9:5" becomes 09:05 and not 09:50. Hour 24 and minute 60 are the first values past
  // their ranges and have separate messages. A name of ordinary and full-width spaces counts as
  // empty. The last two dates lie on either side of the accepted years, 1970 to 2079.
  struct Case {
    const char* name;
    const char* time;
    OleDateTime date;
    bool ok;
    const char* message;
    const char* stored;
  } cases[] = {
      {"山田", "9", OleDateTime(2026, 3, 4, 0, 0, 0), true, "", "09:00"},
      {"山田", "9:5", OleDateTime(2026, 3, 4, 0, 0, 0), true, "", "09:05"},
      {"山田", " 10 : 30 ", OleDateTime(2026, 3, 4, 0, 0, 0), true, "", "10:30"},
      {"山田", "24:00", OleDateTime(2026, 3, 4, 0, 0, 0), false, "時間の指定が範囲外です。", ""},
      {"山田", "10:60", OleDateTime(2026, 3, 4, 0, 0, 0), false, "分の指定が範囲外です。", ""},
      {"　 　", "10:00", OleDateTime(2026, 3, 4, 0, 0, 0), false, "名前を入力してください。", ""},
      {"山田", "10:00", OleDateTime(2080, 1, 1, 0, 0, 0), false, DateLimits::kOutOfYears, ""},
      {"山田", "10:00", OleDateTime(1969, 12, 31, 0, 0, 0), false, DateLimits::kOutOfYears, ""},
  };
  for (const Case& c : cases) {
    // Each case gets a new model, so a record stored by one accepted case cannot show up in the
    // next. The settings file is shared by the cases.
    CAppointDlgModel model(f.ini, CAppointDlgModel::kRegister, 0);
    model.date = c.date;
    model.Open();
    Input input = Typed(model);
    input[CAppointDlgModel::kName].text = c.name;
    input[CAppointDlgModel::kTime].text = c.time;
    const auto result = model.OnOK(input);
    EXPECT_EQ(result.ok, c.ok) << c.name << c.time;
    EXPECT_EQ(result.message, c.message) << c.time;
    // A refused input has no stored time to compare, so its expected text is left empty.
    if (!c.ok) continue;
    EXPECT_EQ(model.record.sTime, c.stored) << c.time;
    EXPECT_EQ(model.record.date.GetYear(), 2026);
    EXPECT_EQ(model.record.sTime, FormatAppointTime(model.record.date)) << "time text and date agree";
  }
}

TEST(AppointDlgModel, HistoriesTakeOnlyTypedNewValues) {
  SettingsFile f("appoint-history");
  f.ini.SetItemHistory("Customer", {"佐藤"});
  CAppointDlgModel model(f.ini, CAppointDlgModel::kRegister, 0);
  model.date = OleDateTime(2026, 3, 4, 0, 0, 0);
  model.Open();
  Input input = Typed(model);
  // A new value goes to the front of its history, so 新井 ends up before 佐藤. The reading typed in
  // hiragana is kept in katakana, and 42 is kept as "00000042" in the history but as the number 42
  // in the record.
  input[CAppointDlgModel::kName].text = "新井";
  input[CAppointDlgModel::kYomi].text = "あらい";
  input[CAppointDlgModel::kCategory] = {"鍼", true};  // picked from the list
  input[CAppointDlgModel::kPersonId].text = "42";
  ASSERT_TRUE(model.OnOK(input).ok);
  EXPECT_EQ(f.ini.GetItemHistory("Customer"), (Texts{"新井", "佐藤"}));
  EXPECT_EQ(f.ini.GetItemHistory("Furigana"), (Texts{"アライ"}));
  EXPECT_TRUE(f.ini.GetItemHistory("Category").empty());
  EXPECT_EQ(f.ini.GetItemHistory("PersonID"), (Texts{"00000042"}));
  EXPECT_EQ(model.record.nPersonID, 42);

  // Picking a name already in the list, or typing one exactly as it stands
  // there, adds nothing.
  CAppointDlgModel again(f.ini, CAppointDlgModel::kRegister, 0);
  again.date = model.date;
  again.Open();
  Input second = Typed(again);
  // 佐藤 is second in the history by now and must stay there: using a known value neither repeats it
  // nor moves it to the front.
  second[CAppointDlgModel::kName].text = "佐藤";
  second[CAppointDlgModel::kCategory].text = "鍼灸";
  ASSERT_TRUE(again.OnOK(second).ok);
  EXPECT_EQ(f.ini.GetItemHistory("Customer"), (Texts{"新井", "佐藤"}));
  EXPECT_TRUE(f.ini.GetItemHistory("Category").empty()) << "a built-in category is in the box";
}

TEST(AppointDlgModel, ChangeKeepsAnUneditedRecordAndThePatientOfAClearedNumber) {
  SettingsFile f("appoint-change");
  CAppointData stored;
  stored.nID = 5;
  stored.date = OleDateTime(2026, 3, 4, 14, 30, 0);
  stored.sTime = "14:30";
  stored.sName = "鈴木";
  stored.sCategory = "鍼";
  stored.nPersonID = 7;
  stored.sTelephone = "090";
  CAppointDlgModel model(f.ini, CAppointDlgModel::kChange, 0);
  model.record = stored;
  model.date = stored.date;
  model.Open();
  // The boxes go back exactly as Open() filled them. Padding the number or formatting the time for
  // display must therefore not count as an edit when OnOK() reads them again.
  ASSERT_TRUE(model.OnOK(Typed(model)).ok);
  EXPECT_FALSE(model.Changed()) << "nobody edited it";
  EXPECT_TRUE(SameAppointment(model.record, stored));
  EXPECT_TRUE(f.ini.GetItemHistory("Customer").empty()) << "the record's own values are in the boxes";

  CAppointDlgModel cleared(f.ini, CAppointDlgModel::kChange, 0);
  cleared.record = stored;
  cleared.date = stored.date;
  cleared.Open();
  Input input = Typed(cleared);
  // Emptying the number box does not detach the patient: the record keeps ID 7, so the model
  // reports no change and the history gets no blank entry.
  input[CAppointDlgModel::kPersonId].text = "";
  ASSERT_TRUE(cleared.OnOK(input).ok);
  EXPECT_EQ(cleared.record.nPersonID, 7) << "the stored patient ID was dropped";
  EXPECT_FALSE(cleared.Changed());
  EXPECT_TRUE(f.ini.GetItemHistory("PersonID").empty()) << "no number was typed";
}

TEST(AppointDlgModel, ACustomerFillsTheBoxes) {
  SettingsFile f("appoint-customer");
  f.ini.SetItemHistory("Telephone", {"03-1111-2222"});
  CAppointDlgModel model(f.ini, CAppointDlgModel::kRegister, 0);
  model.date = OleDateTime(2026, 3, 4, 0, 0, 0);
  model.Open();
  // The customer is taken after Open(), so the boxes and their lists already exist. The telephone
  // number is the one in the history and must not be listed twice. The ID goes into the box as
  // padded text and into the record as the number 12.
  model.TakeCustomer(Patient(12, "山田太郎", "ヤマダタロウ", 1, "", "03-1111-2222"));
  EXPECT_EQ(model.State(CAppointDlgModel::kName).text, "山田太郎");
  EXPECT_EQ(model.State(CAppointDlgModel::kPersonId).text, "00000012");
  EXPECT_EQ(model.State(CAppointDlgModel::kTelephone).list, (Texts{"03-1111-2222"})) << "already there";
  EXPECT_EQ(model.record.nPersonID, 12);
}

TEST(DateDialogModels, GoToDateAndClosedDayRangeChecks) {
  // In month mode the day plays no part. Opening on 20 May sets it to 1, and OnOK() ignores the 0
  // passed as the day and gives 1 July 2026.
  CMoveDateModel month(CMoveDateModel::kMonth);
  month.Open(OleDateTime(2026, 5, 20, 0, 0, 0));
  EXPECT_FALSE(month.ShowsDay());
  EXPECT_EQ(month.day, 1);
  ASSERT_TRUE(month.OnOK(2026, 7, 0).ok);
  EXPECT_EQ(month.date, OleDateTime(2026, 7, 1, 0, 0, 0));

  // A year or month outside its range is answered with that range. A day that does not fit the
  // month, such as 31 April or day 0, gets the general message about an invalid date instead.
  struct MoveCase {
    int y, m, d;
    bool ok;
    std::string message;
  } moves[] = {
      {2026, 4, 30, true, ""},
      {2026, 4, 31, false, "有効な日付ではありません。"},
      {2026, 4, 0, false, "有効な日付ではありません。"},
      {2080, 1, 1, false, DateLimits::RangeMessage(1970, 2079)},
      {2026, 13, 1, false, DateLimits::RangeMessage(1, 12)},
  };
  for (const MoveCase& c : moves) {
    CMoveDateModel day(CMoveDateModel::kDay);
    const DateCheck check = day.OnOK(c.y, c.m, c.d);
    EXPECT_EQ(check.ok, c.ok) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(check.message, c.message) << c.y << "/" << c.m << "/" << c.d;
  }

  // The six numbers are the start year, month and day, then the same for the end. The focus is the
  // box the user is sent back to: for a number out of range it is that number's own box, and for a
  // day that does not exist or an end before the start it is the year box of the date at fault.
  struct RangeCase {
    const char* name;
    int numbers[6];
    bool ok;
    std::string message;
    int focus;
  } ranges[] = {
      {"one day", {2025, 2, 27, 2025, 2, 27}, true, "", 0},
      {"30 February at the end", {2025, 2, 27, 2025, 2, 30}, false, CKyusinSettingsModel::kBadEnd, CKyusinSettingsModel::kEndYear},
      {"31 April at the start", {2025, 4, 31, 2025, 5, 2}, false, CKyusinSettingsModel::kBadStart, CKyusinSettingsModel::kStartYear},
      {"end before start", {2025, 3, 2, 2025, 3, 1}, false, CKyusinSettingsModel::kEndBeforeStart, CKyusinSettingsModel::kEndYear},
      {"past 16-bit day numbers", {2079, 6, 5, 2079, 6, 6}, true, "", 0},
      {"last storable day", {2079, 12, 1, 2079, 12, 31}, true, "", 0},
      {"past the last storable day", {2079, 12, 1, 2080, 1, 1}, false, DateLimits::RangeMessage(1970, 2079),
       CKyusinSettingsModel::kEndYear},
      {"day 0", {2025, 3, 0, 2025, 3, 1}, false, DateLimits::RangeMessage(1, 31), CKyusinSettingsModel::kStartDay},
  };
  for (const RangeCase& c : ranges) {
    CKyusinSettingsModel model;
    const DateCheck check = model.OnOK(c.numbers, 2);
    EXPECT_EQ(check.ok, c.ok) << c.name;
    EXPECT_EQ(check.message, c.message) << c.name;
    // What is compared depends on the case: an accepted range must have stored the kind passed in,
    // 2, while a refused one must name the box to focus.
    EXPECT_EQ(c.ok ? model.kind : check.focus, c.ok ? 2 : c.focus) << c.name;
  }
}

TEST(PersonListModel, RowsInReadingOrderAndTheReadingSearch) {
  // The patients are given out of reading order so that the sort shows. The sex codes cover 1 and
  // 2, which have a text, and 0 and 9, which must give an empty one.
  CPersonListModel model({Patient(1, "山田", "ヤマダ", 1, "1980/01/02"), Patient(2, "青木", "アオキ", 2),
                          Patient(3, "安田", "ヤスダ", 0), Patient(4, "山本", "ヤマモト", 9)});
  // The settings and request accessors throw, so the test fails if filling from given patients
  // reaches for any of them. Being unconnected is also what makes the second model's load fail
  // further down.
  struct NullHost : IAppointDialogHost {
    IAppointSettings& AppointSettings() override { throw 0; }
    CAppointRequest& AppointRequest() override { throw 0; }
    CPersonRequest& PersonRequest() override { throw 0; }
    bool IsConnected() override { return false; }
    bool HasChartDatabase() override { return false; }
    std::string ErrorText(int) override { return ""; }
  } host;
  std::string message;
  ASSERT_EQ(model.Fill(host, message), CPersonListModel::Load::kShown) << "given patients need no server";
  Texts kana, sex;
  for (const auto& row : model.Rows()) {
    kana.push_back(row.kana);
    sex.push_back(row.sex);
  }
  EXPECT_EQ(kana, (Texts{"アオキ", "ヤスダ", "ヤマダ", "ヤマモト"}));
  EXPECT_EQ(sex, (Texts{"女性", "", "男性", ""}));
  // After sorting, row 2 is ヤマダ, the one patient with a birth date. The age itself depends on the
  // current day, so the test checks just that there is one.
  EXPECT_FALSE(model.Rows()[2].age.empty());
  EXPECT_TRUE(model.Rows()[0].age.empty()) << "no birth date";
  // The search gives the first row whose reading begins with the text, or -1. "ヤ" stops at ヤスダ in
  // row 1, and "ヤマ" passes it for ヤマダ in row 2.
  EXPECT_EQ(model.FindByReading("ヤ"), 1);
  EXPECT_EQ(model.FindByReading("ヤマ"), 2);
  EXPECT_EQ(model.FindByReading("ワ"), -1);
  // Chosen() takes a row of the sorted list, not a position in the list that was passed in.
  EXPECT_EQ(model.Chosen(3).Find("名前")->GetText(), "山本");
  EXPECT_EQ(model.CountSpeech(), "顧客情報は4件です。");

  // Built without patients, this model has to load them through the host, so the missing
  // connection now matters.
  CPersonListModel load;
  EXPECT_EQ(load.Fill(host, message), CPersonListModel::Load::kUnavailable);
  EXPECT_EQ(message, CPersonListModel::kNotConnected);
}

TEST(ColourSettingsModel, StoredColoursSelectTheirEntries) {
  SettingsFile f("colours");
  // Red is in the low byte, so Rgb(1, 2, 3) is 0x030201. It matches no listed colour, so the box
  // falls to the custom entry and its number edits are enabled.
  f.ini.SetFontColor(CSchColorSettingsModel::Rgb(1, 2, 3));
  f.ini.SetBackColor(0x000000);
  CSchColorSettingsModel model(f.ini);
  model.Open();
  EXPECT_EQ(model.GetBox(0).selection, CSchColorSettingsModel::kCustom);
  EXPECT_TRUE(model.EditsEnabled(0));
  EXPECT_EQ(model.GetBox(0).rgb[0], 1);
  EXPECT_EQ(model.GetBox(0).rgb[2], 3);
  EXPECT_EQ(model.GetBox(1).selection, 1) << "黒";
  EXPECT_EQ(model.GetBox(2).selection, 0) << "the default white";
  // Choosing a listed colour fills in its numbers, here a blue of 128, and locks the edits again.
  // Saved, it is 0x800000, written to the file as hexadecimal digits without a prefix.
  model.Select(1, 9);  // 紺
  EXPECT_EQ(model.GetBox(1).rgb[2], 128);
  EXPECT_FALSE(model.EditsEnabled(1));
  EXPECT_EQ(CSchColorSettingsModel::EditLabel(2, 1), "日曜祝祭日文字色の緑のエディット");
  // Box 3 is the Saturday colour. Only its red is altered, so the saved value keeps the 255 of
  // green and blue.
  model.GetBox(3).rgb[0] = 200;
  model.OnOK();
  EXPECT_EQ(f.ini.GetBackColor(), 0x800000);
  // The custom font colour was not touched, so opening and saving must give back the same value.
  EXPECT_EQ(f.ini.GetFontColor(), 0x030201);
  EXPECT_EQ(f.ini.GetSaturdayColor(), CSchColorSettingsModel::Rgb(200, 255, 255));
  EXPECT_EQ(f.ini.GetString("Setup", "BackColor", ""), "800000");
}
