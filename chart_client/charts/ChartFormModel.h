// What the first-visit and the return-visit chart views check, fill, collect
// and store, without a window: the two forms differ only in their records,
// requests, texts and a few rules, which the kind decides.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "DovraData.h"
#include "IniDovraData.h"
#include "Person.h"
#include "Template.h"
#include "ZvDate.h"

// What the form needs from the server and the settings file.
class IChartFormHost {
 public:
  virtual ~IChartFormHost() = default;
  virtual int GetTemplate(int id, CTemplate& templ) = 0;
  // Store a new chart (its new ID goes to id and to the chart's "ID") or an
  // existing one; a result code.
  virtual int AddIniDovra(CIniDovraData& chart, int& id) = 0;
  virtual int UpdateIniDovra(int id, const CIniDovraData& chart) = 0;
  virtual int AddDovra(CDovraData& chart, int& id) = 0;
  virtual int UpdateDovra(int id, const CDovraData& chart) = 0;
  // The message of a request's result code.
  virtual std::string ErrorText(int code) = 0;
  // A fee's preset list (fee 0 治療代, 1 往診料, 2 雑費) of a chart kind.
  virtual std::vector<std::string> ReadPresets(int fee, int kind) = 0;
  virtual bool WritePresets(int fee, int kind, const std::vector<std::string>& values) = 0;
  // The name of the template item that holds the first-visit fee ("" none).
  virtual std::string FirstVisitFeeItem() = 0;
};

// One fee box: its spoken name (also its item name), its fixed-charge kind
// and its control.
struct ChartFee {
  const char* name;
  int chargeKind;
  int controlId;
  const char* addOperation;
  const char* addFailure;
};
inline constexpr std::array<ChartFee, 3> kChartFees{{
    {"治療代", 1, 1262, "AddChiryoudai", "治療代追加失敗"},
    {"往診料", 2, 1263, "AddOushinryou", "往診料追加失敗"},
    {"雑費", 3, 1264, "AddZappi", "雑費追加失敗"},
}};

// An optional item of the chart's template as the form shows it.
struct OptionalItemSpec {
  std::string name;   // the template item
  std::string label;  // the label's text
  bool numeric = false;
  int inputMode = 0;  // 0 default, 1 hiragana
  int lines = 1;
  int maxChars = 0;
  int id = 0;  // control ID
};

// The patient header.
struct ChartHeader {
  std::string name, sex, age, bloodType, rh;
};

// What the form shows.
struct ChartFormFill {
  ChartHeader header;
  std::string year, month, day;
  // The entries of each fee box, and the text each box shows.
  std::array<std::vector<std::string>, 3> entries;
  std::array<std::string, 3> fees;
  std::string complaint;
  // One text per optional item, in the order of OptionalItems().
  std::vector<std::string> optional;
};

// What the form holds when it is collected.
struct ChartFormValues {
  std::string year, month, day;
  std::array<std::string, 3> fees;
  std::string complaint;
  // The text of each optional item, in the order of OptionalItems().
  std::vector<std::string> optional;
};

class ChartFormModel {
 public:
  // The kinds are also the preset flags of the settings file.
  enum Kind { kFirstVisit = 0, kReturnVisit = 1 };
  enum class SaveResult { kSaved, kInvalidDate, kTooEarly, kNotNumber, kFailed };

  static constexpr int kOptionalIdBase = 4000;
  // Character limits of the boxes.
  static constexpr int kYearChars = 4;
  static constexpr int kMonthDayChars = 2;
  static constexpr int kComplaintChars = 1000;
  static constexpr int kNumericItemChars = 20;
  static constexpr int kTextItemChars = 2000;
  static constexpr int kOneLineTextItemChars = 100;

  ChartFormModel(Kind kind, IChartFormHost& host);

  Kind GetKind() const { return m_kind; }
  // "CInidovraView" or "CRedovraView", for the trace.
  const char* ViewName() const;
  // "初診カルテ" or "再診カルテ": the screen's name.
  const char* ScreenName() const;
  // The date row's item: "初診日" or "診療日".
  const char* DateItem() const;

  // A new chart of a template; false when the template could not be fetched
  // (the chart then has no template items).
  bool SetData(const CPerson& person, const CIniDovraData* firstVisit, int templateId);
  // A stored chart.
  void SetRecord(const CPerson& person, const CIniDovraData* firstVisit, const CDovraDataBase& chart);

  std::vector<OptionalItemSpec> OptionalItems() const;
  ChartFormFill Fill(const CZvDate& today);
  // The texts the boxes show for the chart as it stands (a new chart's date
  // is today's).
  ChartFormValues ShownValues(const CZvDate& today) const;
  // Takes the form into the chart; the modified flag is set when the chart
  // now differs from its saved copy (it is never cleared here).
  void Collect(const ChartFormValues& values);
  // Checks the date, collects and stores. A refused date or failed request
  // has shown its message.
  SaveResult Save(const ChartFormValues& values);
  // After kNotNumber: the optional item (index in OptionalItems) whose box
  // holds no number.
  int NonNumericItem() const { return m_nonNumeric; }

  // The saved copy becomes the chart as it stands.
  void TakeSavedCopy();
  // Another view saved the same chart: take its values, keep the saved copy.
  void TakeChanged(const CDovraDataBase& chart);
  // Whether a record is this chart (same "ID").
  bool IsSameChart(const CDovraDataBase& other) const;

  // Adds a value to a fee's preset list, at its end or at its front; traces
  // and gives false when the list could not be written.
  bool AddPreset(int fee, const std::string& value, bool append);
  // Whether a typed fee goes to the top of its box and preset list as the
  // box loses the focus.
  bool ShouldAddTypedFee(const std::string& text, bool entrySelected, const std::vector<std::string>& entries) const;
  static std::string FixedChargeSpeech(int fee, const std::string& value);
  // "初診カルテ画面　診療日　" and the year box's text; without the screen's
  // name when a screen reader has read it as the view's own name.
  std::string ScreenSpeech(const std::string& yearText, bool nameHeard = false) const;
  // The frame title: "初診カルテ - " or "再診カルテ - " and the title text.
  std::string FrameTitle() const;
  // The separate window's text after a new chart was stored.
  std::string SavedWindowText() const;
  const std::string& TitleText() const { return m_strTitle; }
  // The title of a chart that has just been added.
  void UpdateTitleAfterAdd();

  static ChartHeader MakeHeader(const CPerson& person, const CZvDate& today);

  int PatientId() const;
  int ChartId() const;
  const CPerson& Person() const { return m_person; }
  const CIniDovraData& FirstVisit() const { return m_firstVisit; }
  CDovraDataBase& Chart();
  const CDovraDataBase& Chart() const;
  const CIniDovraData& IniChart() const { return m_ini; }
  const CDovraData& ReChart() const { return m_re; }

  bool IsExisting() const { return m_bExisting; }
  bool IsDataSet() const { return m_bDataSet; }
  bool IsModified() const { return m_bModified; }
  // The last store added the chart (hint of a new chart, not of a change).
  bool WasAdded() const { return m_bAdded; }

 private:
  bool DiffersFromSaved() const;
  std::string MessageBox(const std::string& text);

  Kind m_kind;
  IChartFormHost& m_host;
  CPerson m_person;
  CIniDovraData m_firstVisit;
  CIniDovraData m_ini, m_iniSaved;
  CDovraData m_re, m_reSaved;
  std::string m_strTitle;
  bool m_bExisting = false;
  bool m_bDataSet = false;
  bool m_bModified = false;
  bool m_bAdded = false;
  int m_nonNumeric = -1;
};
