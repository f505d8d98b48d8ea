// The chart summary ("カルテ集計") in a frame of its own: counts of visits
// and fees of the patients that match the search conditions, as a grid of
// rows by the vertical axis and columns by the horizontal axis. Its menu
// switches axes, item, year and month, saves the grid as CSV and copies it;
// the grid speaks its cells and rows as the cursor moves.
#pragma once

#include <QLabel>
#include <QMenuBar>

#include <map>

#include "SummaryModel.h"
#include "ZvButton.h"
#include "ZvFormViewBase.h"
#include "ZvVFlexGrid.h"

class CDovraDoc;
class CDovraIniFile;
class IDovraDocHost;
class QActionGroup;
class QMenu;

class CDovraSummaryView : public CZvFormViewBase {
 public:
  static constexpr unsigned kTemplateId = 150;
  static constexpr int kIdHeader = 1134;
  static constexpr int kIdClose = 1076;
  static constexpr int kIdAnchor = 1055;
  static constexpr int kIdGrid = 1054;
  // Commands of the summary menu.
  enum Command : unsigned {
    ID_SUMMARY_SAVE = 32824,
    ID_SUMMARY_COPY = 32825,
    ID_SUMMARY_CLOSE = 32827,
    ID_SUMMARY_CONDITIONS = 32826,
    ID_VERT_PERSON = 32812,
    ID_VERT_AGE = 32813,
    ID_VERT_CHART = 32878,
    ID_HORZ_MONTHS = 32814,
    ID_HORZ_YEARS = 32815,
    ID_HORZ_SAME_MONTH = 32816,
    ID_ITEM_VISITS = 32817,
    ID_ITEM_ALL_FEES = 32818,
    ID_ITEM_TREATMENT = 32820,
    ID_ITEM_HOUSE_CALL = 32821,
    ID_ITEM_OTHER = 32822,
    ID_SUMMARY_ITEMS = 32831,
    ID_FIRST_MONTH = 32823,
    ID_FIRST_YEAR = 1069,       // 1069 - 1168: the years
    ID_FIRST_USER_ITEM = 1169,  // 1169 - 1268: the user items
  };
  // Positions of the popups of the summary menu.
  static constexpr int kVertPopup = 2;
  static constexpr int kHorzPopup = 3;
  static constexpr int kItemPopup = 4;
  static constexpr int kYearPopup = 5;

  CDovraSummaryView(CDovraDoc& document, CDovraIniFile& settings, IDovraDocHost& host, QWidget* parent = nullptr);
  ~CDovraSummaryView() override;

  // flag 1: a new summary for the conditions; 0: only shows the view again.
  void StartSummary(int flag, const CSearchConditions& conditions);
  void RunWithConditions(const CSearchConditions& conditions);
  int RunSummary();
  void ShowResult();
  // Puts a summary's grid into the grid control: texts, colours, widths, alignment, row data.
  static void FillGrid(CZvVFlexGrid& grid, const SummaryGrid& shown, int vert);
  void SpeakCurrentCell(bool wholeRow);
  void RebuildMenus();
  void CheckMenuChoice(int popup, int choice);
  void OnCommand(unsigned id);
  bool OnSummarySave();
  void OnSummaryCopy();

  void OnInitialUpdate() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  // Opens a patient (kind 1) or a first-visit chart (kind 2) from a grid row.
  std::function<void(int kind, int id)> openRecord;

  CSummaryModel& Model() { return m_model; }
  const SummaryGrid& Shown() const { return m_shown; }
  CZvVFlexGrid& Grid();
  QMenuBar& MenuBar() { return m_menuBar; }
  QMenu* Popup(int position) const;
  QLabel& Header() { return m_header; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class GridControl;
  class Host;

  void BuildMenus();
  QAction* AddCommand(QMenu* menu, const char* text, unsigned id, QActionGroup* group = nullptr);
  void RunAndShow(bool showOnFailure);
  bool GridKey(QKeyEvent* event);
  void CloseFrame();
  // Shows the view, activates its frame and puts the keyboard in the grid.
  void BringToTop();
  // The keyboard back in the grid once a dialog of the view has closed.
  void RegainFocus();
  void OnUserItem(unsigned id);
  void OnSummaryItems();
  void PlaceGrid();
  void WriteSettings();

  CDovraDoc& m_doc;
  CDovraIniFile& m_settings;
  IDovraDocHost& m_host;
  CSummaryModel m_model;
  SummaryGrid m_shown;
  bool m_bInitialised = false;
  long m_lastRow = 0;
  long m_lastCol = 0;

  QMenuBar m_menuBar;
  CZvButton m_btnClose;
  QLabel m_header;
  QWidget m_anchor;
  std::unique_ptr<GridControl> m_grid;
  std::map<unsigned, QAction*> m_actions;
  std::vector<QMenu*> m_popups;  // owned by the menu bar
  std::vector<QAction*> m_userItemActions;
  std::vector<QAction*> m_yearActions;
};
