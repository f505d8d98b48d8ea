// What the day view shows, says and sends, without a widget: the
// appointments of the selected date as grid rows in time order, the cursor,
// what each key and command does, and what is spoken. The view is a thin
// grid on it; tests drive it through fakes of the program and the screen.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "AppointData.h"
#include "OleDate.h"
#include "ZezidiruIds.h"

class IDayViewHost;

// What the model needs of its screen.
class IDayViewUi {
 public:
  virtual ~IDayViewUi() = default;
  // A message box over the view; its answer (IDOK, IDCANCEL, ...).
  virtual int Message(const std::string& text, unsigned type) = 0;
  // The grid follows the model: every row anew, or one grid row changed,
  // inserted or removed; the cursor moved.
  virtual void GridRebuilt() = 0;
  virtual void RowChanged(int row) = 0;
  virtual void RowInserted(int row) = 0;
  virtual void RowRemoved(int row) = 0;
  virtual void CursorMoved() = 0;
  virtual void FocusGrid() = 0;
  // Escape is held down: reading aloud stops.
  virtual bool EscapeHeld() = 0;
  // Waits, the program's window working meanwhile.
  virtual void Pause(int ms) = 0;
};

class CDayViewModel {
 public:
  // Commands of the day view.
  enum Command : unsigned {
    ID_READ_ALL = zezidiru::ID_READ_DAY,
    ID_NEW_APPOINT = zezidiru::ID_NEW_APPOINT,
    ID_UPDATE_APPOINT = zezidiru::ID_UPDATE_APPOINT,
    ID_DELETE_APPOINT = zezidiru::ID_DELETE_APPOINT,
    ID_MOVE_TODAY = zezidiru::ID_TODAY,
    ID_MOVE_DAY = zezidiru::ID_GO_DAY,
    ID_MOVE_MONTH = zezidiru::ID_GO_MONTH,
  };
  static constexpr const char* kReadAllText = "当日の全予約(&A)";
  // Document hints the view answers.
  static constexpr int kHintColours = zezidiru::kHintColours;
  static constexpr int kHintReload = zezidiru::kHintReload;
  // The appointment dialog's modes and the go-to-date dialog's.
  static constexpr int kRegister = 0, kChange = 1;
  static constexpr int kDayMode = 0, kMonthMode = 1;

  enum Column { kTime = 0, kName, kYomi, kCategory, kPersonId, kTelephone, kMemo, kCols };
  static constexpr const char* kHeaders[kCols] = {"時刻", "名前", "フリガナ", "分類", "顧客番号", "電話番号", "備考"};
  // Pixels.
  static constexpr int kWidths[kCols] = {100, 200, 200, 250, 100, 150, 250};
  static constexpr int kRowHeight = 30;
  static constexpr long kNoAppointment = -1;
  static constexpr const char* kViewName = "カナリエ　Day表示";
  static constexpr const char* kEmptyRow = "空行";
  static constexpr const char* kLinking = "ソラベルへリンクします。";
  static constexpr const char* kChartName = "ソラベル Ver4";
  static constexpr const char* kLinkFailed =
      "ソラベルクラインにリンクすることができませんでした。ソラベルサーバーの状態を確認してください。";
  static constexpr int kLinkDelayMs = 1000;

  struct Row {
    std::array<std::string, kCols> cells;
    long id = kNoAppointment;
  };

  CDayViewModel(IDayViewHost& host, IDayViewUi& ui);

  // The grid: row 0 the header, one row per appointment, and an empty row
  // at the end.
  int GridRows() const { return static_cast<int>(m_rows.size()) + 2; }
  std::string Text(int row, int col) const;
  long RowData(int row) const;
  bool IsAppointmentRow(int row) const { return RowData(row) != kNoAppointment; }
  // "%4d年%2d月%2d日 (曜)" of the day shown.
  const std::string& Caption() const { return m_caption; }
  const std::vector<CAppointData>& Appointments() const { return m_appointments; }

  int CursorRow() const { return m_cursorRow; }
  int CursorCol() const { return m_cursorCol; }
  // The grid's cursor moved (kept among the movable cells).
  void SetCursor(int row, int col);

  // Shows another day; nothing when it is the selected date already.
  void MoveToDate(const OleDateTime& date);
  // The view was switched to (first: it has just been made).
  void Refresh(bool initial);
  // A new appointment's row, in time order after those of the same time;
  // it becomes the cursor row.
  void AddData(int id, const CAppointData& appointment);
  void OnUpdate(int hint);

  // Whether the command is one of the view's.
  static bool IsViewCommand(unsigned command);
  bool IsEnabled(unsigned command);
  // Runs a command of the view; false when it is not the view's.
  bool OnCommand(unsigned command);
  void OnNewAppoint();
  void OnUpdateAppoint();
  void OnDeleteAppoint();
  void ReadAll();
  void LinkToChart();

  // Keys: true when the view handled the key.
  bool OnEnter();
  bool OnCtrlEnter();
  void OnEscape();
  // Says the cursor cell, or the cursor row.
  void SpeakCell();
  void SpeakRow();
  // The view was shown: its name, said whole.
  void OnActivate();
  // The focus came back to the view with its window: its name, as the
  // focus is said.
  void OnFocusBack();

  // What the cursor speech says of a cell / a row; a row as read aloud.
  std::string CellSpeech(int row, int col) const;
  std::string RowSpeech(int row) const;
  std::string ReadingOfRow(int row) const;
  static Row MakeRow(const CAppointData& appointment);

 private:
  // The selected date's appointments into the vector; false (after the
  // message) when the request failed.
  bool LoadDay(const char* who);
  // Rows anew from the vector.
  void Fill();
  void Rebuild();
  // The day view's record of a grid row.
  CAppointData RecordOfRow(int row) const;
  // Moves the row up or down to its place in time order; its new index.
  int PlaceRow(int row);
  void SwapRows(int a, int b);
  void ShowError(int result);
  std::string DateText() const;

  IDayViewHost& m_host;
  IDayViewUi& m_ui;
  std::vector<CAppointData> m_appointments;
  std::vector<Row> m_rows;
  std::string m_caption;
  int m_cursorRow = 1;
  int m_cursorCol = 0;
};
