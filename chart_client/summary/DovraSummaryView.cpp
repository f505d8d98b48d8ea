/*
 * Runs a summary query through a model, shows the result as a spoken grid and lets a menu change
 * the query. Menu actions and the grid's Ctrl keys meet in OnCommand, which changes m_model.query
 * or opens a dialog; the model then runs through a short-lived Host that reaches the document,
 * settings, message boxes and voice. ShowResult turns the model's state into m_shown, which the
 * grid, speech, CSV file and clipboard all read. RebuildMenus follows a run so that the year
 * entries, user items and check marks match the model. A summary must have been started before
 * OnInitialUpdate draws anything.
 */
#include "DovraSummaryView.h"

#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <fstream>
#include <optional>

#include "AppContext.h"
#include "ClientMessage.h"
#include "Clipboard.h"
#include "Cp932.h"
#include "TextFileBytes.h"
#include "DovraDoc.h"
#include "DovraIniFile.h"
#include "DovraSearchDlg.h"
#include "FirstMonthDlg.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "SearchStringDlg.h"
#include "SummaryItemDlg.h"
#include "SummaryMonthDlg.h"
#include "TemplateCatalog.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "ZvDate.h"
#include "ZvVFileDialog.h"

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }
constexpr long kFixedColor = 0x7F0000;  // dark blue as a COLORREF
constexpr long kWhite = 0xFFFFFF;

// Gives -1 when the date service has no valid day, so the model's Init can receive a negative
// year.
int CurrentYear() {
  const CZvDate today = GetToday();
  return today.IsValid() ? today.GetYear() : -1;
}
}  // namespace

// The grid hands its keys and focus to the view, which speaks what the
// summary says of a cell (the patient's furigana, the ends of the grid).
class CDovraSummaryView::GridControl : public CZvVFlexGrid {
 public:
  explicit GridControl(CDovraSummaryView& view) : m_view(view) {}
  bool PreTranslateKey(QKeyEvent* event) override { return m_view.GridKey(event); }
  // Hands the key straight to the grid's own cursor handling. GridKey calls this first and speaks
  // afterwards, so that the speech describes the cell the cursor has reached.
  void Move(QKeyEvent* event) { CZvVFlexGrid::keyPressEvent(event); }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // Calls QTableView directly, past CZvVFlexGrid, so the view's own sentence is what this
    // handler adds on focus.
    QTableView::focusInEvent(event);
    m_view.SpeakCurrentCell(false);
  }

 private:
  CDovraSummaryView& m_view;
};

// What a summary run needs: the settings' user items, the document's
// search request, the message boxes and the speech.
class CDovraSummaryView::Host : public ISummaryHost {
 public:
  // Keeps references and a plain pointer and owns nothing, so a Host must not outlive the view;
  // the callers create one on the stack for a single operation.
  Host(CDovraDoc& doc, CDovraIniFile& settings, QWidget* owner) : m_doc(doc), m_settings(settings), m_owner(owner) {}
  std::vector<SearchFieldDef> UserItems() override {
    std::vector<SearchFieldDef> items;
    m_settings.GetSummaryItems(items);
    return items;
  }
  int GetSummary(const CSummaryInfo& query, const CSearchConditions& conditions, CSummaryResult& result) override {
    return m_doc.Search().GetSummary(query, conditions, result);
  }
  std::string LastErrorText() override {
    std::string text;
    return m_doc.Search().GetErrorText(text, CRequestBase::kLastResult);
  }
  void Message(const std::string& text) override {
    ClientMessage(m_owner, text, mb::kOk | mb::kIconInformation);
  }
  void Speak(const std::string& text, bool wait) override {
    // Without a voice reader the text is dropped and the run goes on.
    if (CVoiceReader* voice = ZvVoice()) voice->ReadText(text, 1, wait ? 1 : 0);
  }

 private:
  CDovraDoc& m_doc;
  CDovraIniFile& m_settings;
  QWidget* m_owner;
};

CDovraSummaryView::CDovraSummaryView(CDovraDoc& document, CDovraIniFile& settings, IDovraDocHost& host,
                                     QWidget* parent)
    : CZvFormViewBase(kTemplateId, parent),
      m_doc(document),
      m_settings(settings),
      m_host(host),
      m_btnClose("閉じる(&C)"),
      m_grid(std::make_unique<GridControl>(*this)) {
  setWindowTitle(CSummaryModel::kTitle);
  int vert = 0, horz = 0, field = 0, first = 1;
  m_settings.GetSummarySettings(vert, horz, field, first);
  // The model must have its axes, item and first month before BuildMenus and the first run use it.
  m_model.Init(vert, horz, field, first, CurrentYear());

  SetTemplateSize(400, 200);
  // The menu bar takes the top of the form.
  AddControl(&m_btnClose, kIdClose, 7, 17, 50, 14);
  AddControl(&m_header, kIdHeader, 62, 20, 330, 10);
  AddControl(&m_anchor, kIdAnchor, 2, 34, 396, 1);
  AddControl(m_grid.get(), kIdGrid, 2, 36, 396, 158);
  m_header.setAccessibleName("集計内容");
  // The keyboard goes to the grid and the button, not to the form around them.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  Form()->setFocusPolicy(Qt::NoFocus);
  m_grid->setAccessibleName(CSummaryModel::kTitle);
  // With no fixed rows or columns, headings and labels are ordinary cells: the cursor can reach
  // them and have them spoken. That is why GridKey has to exclude the heading row itself when it
  // opens a record.
  m_grid->SetFixedRows(0);
  m_grid->SetFixedCols(0);
  connect(&m_btnClose, &QPushButton::clicked, this, [this] { CloseFrame(); });
  connect(m_grid.get(), &QAbstractItemView::clicked, this, [this] { SpeakCurrentCell(false); });

  BuildMenus();
  // Pairs with RemoveView in the destructor; the document must not keep a pointer to a view that
  // is gone.
  m_doc.AddView(this);
}

CDovraSummaryView::~CDovraSummaryView() {
  WriteSettings();
  // The view goes after the control the keyboard went back to has said
  // itself: its going stops none of that (Escape, the key that closes it,
  // has stopped the summary's own speech).
  m_doc.RemoveView(this);
}

CZvVFlexGrid& CDovraSummaryView::Grid() { return *m_grid; }

// Stores both axes, the item and the first month, in the order GetSummarySettings reads them. The
// chosen year, the chosen month and the search text are not stored here.
void CDovraSummaryView::WriteSettings() {
  m_settings.SetSummarySettings(m_model.query.nVert, m_model.query.nHorz, m_model.sumField, m_model.query.firstMonth);
}

// --- menus ----------------------------------------------------------------------

QAction* CDovraSummaryView::AddCommand(QMenu* menu, const char* text, unsigned id, QActionGroup* group) {
  // A key named after a tab in the text is just shown in the menu; GridKey is what acts on Ctrl+F,
  // Ctrl+P and Ctrl+C. A key changed here must be changed there too.
  QAction* action = menu->addAction(QString::fromUtf8(text));
  // The object name carries the command number, so RebuildMenus can find an action's entry in
  // m_actions before deleting it.
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  if (group) {
    action->setCheckable(true);
    group->addAction(action);
  }
  m_actions[id] = action;
  return action;
}

void CDovraSummaryView::BuildMenus() {
  // The menu bar is a control of the form, so screen readers find it.
  m_menuBar.setParent(Form());
  m_menuBar.setNativeMenuBar(false);
  QMenu* file = m_menuBar.addMenu("ファイル(&L)");
  AddCommand(file, "CSVファイル保存(&F)\tCtrl+F", ID_SUMMARY_SAVE);
  AddCommand(file, "コピー(&P)\tCtrl+P", ID_SUMMARY_COPY);
  file->addSeparator();
  AddCommand(file, "閉じる(&C)\tCtrl+C", ID_SUMMARY_CLOSE);
  QMenu* search = m_menuBar.addMenu("検索(&K)");
  AddCommand(search, "検索条件設定(&K)...", ID_SUMMARY_CONDITIONS);
  QMenu* vert = m_menuBar.addMenu("縦軸(&V)");
  auto* vertGroup = new QActionGroup(vert);
  AddCommand(vert, "個人別(&N)", ID_VERT_PERSON, vertGroup);
  AddCommand(vert, "年代別・性別(&A)", ID_VERT_AGE, vertGroup);
  AddCommand(vert, "個人別・初診カルテ別(&K)", ID_VERT_CHART, vertGroup);
  QMenu* horz = m_menuBar.addMenu("横軸(&Y)");
  auto* horzGroup = new QActionGroup(horz);
  AddCommand(horz, "毎月(&M)", ID_HORZ_MONTHS, horzGroup);
  AddCommand(horz, "毎年(&Y)", ID_HORZ_YEARS, horzGroup);
  AddCommand(horz, "同じ月を毎年(&S)", ID_HORZ_SAME_MONTH, horzGroup);
  QMenu* items = m_menuBar.addMenu("集計項目(&I)");
  auto* itemGroup = new QActionGroup(items);
  AddCommand(items, "来院数(&C)", ID_ITEM_VISITS, itemGroup);
  AddCommand(items, "全ての代金(&P)", ID_ITEM_ALL_FEES, itemGroup);
  AddCommand(items, "治療代(&T)", ID_ITEM_TREATMENT, itemGroup);
  AddCommand(items, "往診料(&V)", ID_ITEM_HOUSE_CALL, itemGroup);
  AddCommand(items, "雑費(&S)", ID_ITEM_OTHER, itemGroup);
  items->addSeparator();
  // The second separator marks the place for user items: RebuildMenus inserts them between the
  // two.
  items->addSeparator();
  AddCommand(items, "集計項目の追加と削除(&A)...", ID_SUMMARY_ITEMS);
  QMenu* years = m_menuBar.addMenu("年度(&N)");
  AddCommand(years, "開始月の指定(&F)", ID_FIRST_MONTH);
  years->addSeparator();
  // The order must match kVertPopup to kYearPopup: file is 0, search 1, vert 2, horz 3, items 4
  // and years 5.
  m_popups = {file, search, vert, horz, items, years};
}

QMenu* CDovraSummaryView::Popup(int position) const {
  return position >= 0 && position < static_cast<int>(m_popups.size()) ? m_popups[static_cast<std::size_t>(position)]
                                                                       : nullptr;
}

// Replaces the user item and year entries with those of the model, then sets the check marks of
// all four choice menus. The old actions go first, because the new ones reuse the same command
// numbers.
void CDovraSummaryView::RebuildMenus() {
  QMenu* items = Popup(kItemPopup);
  auto* itemGroup = m_actions[ID_ITEM_VISITS]->actionGroup();
  for (QAction* action : m_userItemActions) {
    // The map entry goes before the action does, since the number is read from the action.
    // Deleting a QAction also takes it out of its menu and group.
    m_actions.erase(action->objectName().toUInt());
    delete action;
  }
  m_userItemActions.clear();
  const QList<QAction*> itemActions = items->actions();
  // The menu ends with the second separator and the add/remove command, so the separator is second
  // from the end. With 8 actions it is index 6. Inserting each new item before it keeps the
  // model's order.
  QAction* before = itemActions.size() >= 2 ? itemActions[itemActions.size() - 2] : nullptr;  // the last separator
  for (std::size_t k = CSummaryModel::kBuiltInItems;
       k < m_model.items.size() && m_userItemActions.size() < CSummaryModel::kMaxMenuItems; ++k) {
    // The first item after the built-in ones gets 1169, the next 1170. The loop stops at
    // kMaxMenuItems, the same limit OnCommand uses to recognise these numbers.
    const unsigned id = ID_FIRST_USER_ITEM + static_cast<unsigned>(k - CSummaryModel::kBuiltInItems);
    auto* action = new QAction(Q(CSummaryModel::UserItemMenuText(m_model.items[k])), items);
    action->setObjectName(QString::number(id));
    action->setCheckable(true);
    itemGroup->addAction(action);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    items->insertAction(before, action);
    m_actions[id] = action;
    m_userItemActions.push_back(action);
  }
  QMenu* years = Popup(kYearPopup);
  for (QAction* action : m_yearActions) {
    m_actions.erase(action->objectName().toUInt());
    delete action;
  }
  m_yearActions.clear();
  auto* yearGroup = new QActionGroup(years);
  const std::vector<int> menuYears = m_model.MenuYears();
  for (std::size_t j = 0; j < menuYears.size(); ++j) {
    const unsigned id = ID_FIRST_YEAR + static_cast<unsigned>(j);
    QAction* action = AddCommand(years, FormatStdString("%d年度", menuYears[j]).c_str(), id, yearGroup);
    // A single year can be chosen only while the horizontal axis shows months (nHorz 0); OnCommand
    // checks the same condition again.
    action->setEnabled(m_model.query.nHorz == 0);
    m_yearActions.push_back(action);
  }
  CheckMenuChoice(kVertPopup, m_model.query.nVert);
  CheckMenuChoice(kHorzPopup, m_model.query.nHorz);
  CheckMenuChoice(kItemPopup, m_model.sumField);
  CheckMenuChoice(kYearPopup, m_model.query.selYear);
}

// Marks the entry for a model value and clears the others in that popup. A value with no entry,
// such as a year missing from MenuYears, leaves everything unchecked. Setting a check mark does
// not emit triggered, so no command runs from here.
void CDovraSummaryView::CheckMenuChoice(int popup, int choice) {
  QAction* target = nullptr;
  switch (popup) {
    case kVertPopup: {
      static const unsigned ids[] = {ID_VERT_PERSON, ID_VERT_AGE, ID_VERT_CHART};
      if (choice >= 0 && choice < 3) target = m_actions[ids[choice]];
      break;
    }
    case kHorzPopup: {
      static const unsigned ids[] = {ID_HORZ_MONTHS, ID_HORZ_YEARS, ID_HORZ_SAME_MONTH};
      if (choice >= 0 && choice < 3) target = m_actions[ids[choice]];
      break;
    }
    case kItemPopup: {
      static const unsigned ids[] = {ID_ITEM_VISITS, ID_ITEM_ALL_FEES, ID_ITEM_TREATMENT, ID_ITEM_HOUSE_CALL, ID_ITEM_OTHER};
      if (choice >= 0 && choice < CSummaryModel::kBuiltInItems) target = m_actions[ids[choice]];
      else if (choice >= CSummaryModel::kBuiltInItems &&
               choice - CSummaryModel::kBuiltInItems < static_cast<int>(m_userItemActions.size()))
        target = m_userItemActions[static_cast<std::size_t>(choice - CSummaryModel::kBuiltInItems)];
      break;
    }
    case kYearPopup: {
      const std::vector<int> years = m_model.MenuYears();
      for (std::size_t j = 0; j < years.size() && j < m_yearActions.size(); ++j)
        if (years[j] == choice) target = m_yearActions[j];
      break;
    }
    default: return;
  }
  QMenu* menu = Popup(popup);
  for (QAction* action : menu->actions()) {
    // Plain commands such as the start month or the add/remove entry share these popups and carry
    // no mark.
    if (!action->isCheckable()) continue;
    // An exclusive group keeps one checked: it lets go while none is chosen.
    if (QActionGroup* group = action->actionGroup()) group->setExclusive(target != nullptr);
    action->setChecked(action == target);
  }
}

// --- running ---------------------------------------------------------------------

int CDovraSummaryView::RunSummary() {
  Host host(m_doc, m_settings, this);
  return m_model.RunSummary(host);
}

void CDovraSummaryView::RunWithConditions(const CSearchConditions& conditions) {
  // OnInitialUpdate refuses to draw until this is set. It is set before the run, so a failed first
  // run still leads to a display.
  m_model.started = true;
  m_model.conditions.Copy(conditions);
  RunSummary();
}

// Runs the query in every case and draws when it returns 1 or when the caller wants the display
// even after a failure. Otherwise the previous grid stays in place.
void CDovraSummaryView::RunAndShow(bool showOnFailure) {
  m_host.SetBusy(true);
  {
    // The inner block ends the wait cursor before the busy state is lifted.
    CZvWaitCursor wait;
    if (RunSummary() == 1 || showOnFailure) ShowResult();
  }
  m_host.SetBusy(false);
}

void CDovraSummaryView::StartSummary(int flag, const CSearchConditions& conditions) {
  if (flag == 1) {
    m_host.SetBusy(true);
    {
      CZvWaitCursor wait;
      RunWithConditions(conditions);
      OnInitialUpdate();
      BringToTop();
      RebuildMenus();
    }
    m_host.SetBusy(false);
    return;
  }
  OnInitialUpdate();
  BringToTop();
}

void CDovraSummaryView::BringToTop() {
  {
    // The window area lets the main frame go and come back as this one
    // comes up, and its focus passes through the data pane: nothing on the
    // way is said, the grid says itself.
    CZvQuietFocus quiet;
    show();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      frame->show();
      if (frame->mdiArea()) frame->mdiArea()->setActiveSubWindow(frame);
    }
  }
  // Set after the quiet block has ended, so that the grid's focus handler can speak the current
  // cell.
  m_grid->setFocus();
}

void CDovraSummaryView::RegainFocus() {
  window()->activateWindow();
  m_grid->setFocus(Qt::OtherFocusReason);
}

void CDovraSummaryView::OnInitialUpdate() {
  // Does its work once. Later calls keep the cursor where the user left it, and a call before any
  // run leaves the flag unset so that a later one can still draw.
  if (m_bInitialised || !m_model.started) return;
  CZvFormViewBase::OnInitialUpdate();
  if (parentWidget()) parentWidget()->setWindowTitle(CSummaryModel::kTitle);
  // The year a first summary by years chose stays (the current year is
  // already the start for months).
  ShowResult();
  m_grid->setCurrentCell(0, 0);
  m_bInitialised = true;
}

void CDovraSummaryView::ShowResult() {
  // Updates are held back so that header, cells, colours and sizes appear in one repaint rather
  // than in steps.
  setUpdatesEnabled(false);
  // m_shown has to be rebuilt first: filling the grid and the later speech, save and copy all take
  // their data from it.
  m_shown = m_model.BuildGrid(GetToday());
  m_header.setText(Q(m_model.HeaderLine()));
  FillGrid(*m_grid, m_shown, m_model.query.nVert);
  PlaceGrid();
  setUpdatesEnabled(true);
}

// Static and free of view state, so it can fill a given grid from a given result. shown must have
// a rowData entry for each row, and LabelWidths and LabelCentred an entry for each label column.
void CDovraSummaryView::FillGrid(CZvVFlexGrid& grid, const SummaryGrid& shown, int vert) {
  const long backColor = AppBackColor(), foreColor = AppFontColor();
  grid.SetBackColor(backColor);
  grid.SetForeColor(foreColor);
  grid.SetBackColorBkg(backColor);
  grid.SetBackColorFixed(kFixedColor);
  grid.SetForeColorFixed(kWhite);
  // The whole result goes in at once: one reset, one layout.
  grid.SetMatrix(shown.cells);
  // The counts are read back after SetMatrix, because the loops below depend on the size the new
  // cells gave the grid.
  const long rows = grid.GetRows();
  const long cols = grid.GetCols();
  const std::vector<long> widths = CSummaryModel::LabelWidths(vert);
  const std::vector<bool> centred = CSummaryModel::LabelCentred(vert);
  for (long c = 0; c < cols; ++c) {
    const bool label = c < shown.labelCols;
    grid.SetColWidth(c, label ? widths[static_cast<std::size_t>(c)] : 1500);
    // General alignment: texts left, the counts (data columns) right.
    if (label && centred[static_cast<std::size_t>(c)]) {
      grid.SetColAlignment(c, Qt::AlignCenter);
    } else if (label) {
      grid.SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
      grid.SetColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
      // Row 0 holds the headings of the data columns, which stay left-aligned above right-aligned
      // figures.
      if (rows > 0) grid.SetCellAlignment(0, c, Qt::AlignLeft | Qt::AlignVCenter);
    }
  }
  // Row data is the record id that GridKey passes to openRecord.
  for (long r = 0; r < rows; ++r) grid.SetRowData(r, shown.rowData[static_cast<std::size_t>(r)]);
}

void CDovraSummaryView::PlaceGrid() {
  QWidget* form = Form();
  const int width = viewport()->width();
  // Sizes are clamped to at least 1, so a tiny viewport never yields a zero or negative width.
  m_anchor.setGeometry(m_anchor.x(), m_anchor.y(), std::max(width - 4, 1), m_anchor.height());
  // QRect::bottom() is the last row inside the rectangle. An anchor at y 50 with height 2 has
  // bottom 51, so the grid starts at 52; a viewport 400 high then leaves it 348.
  const int top = m_anchor.geometry().bottom() + 1;
  m_grid->setGeometry(m_grid->x(), top, std::max(width - m_grid->x(), 1), std::max(viewport()->height() - top, 1));
  form->resize(viewport()->size());
  m_menuBar.setGeometry(0, 0, width, m_menuBar.sizeHint().height());
}

void CDovraSummaryView::resizeEvent(QResizeEvent* event) {
  CZvFormViewBase::resizeEvent(event);
  PlaceGrid();
}

// --- speech and keys -------------------------------------------------------------

void CDovraSummaryView::SpeakCurrentCell(bool wholeRow) {
  // The spoken position is remembered because the Up and Down keys compare it with the ends of the
  // grid.
  m_lastRow = m_grid->GetRow();
  m_lastCol = m_grid->GetCol();
  const std::string text = m_model.CellSpeech(m_shown, m_lastRow, m_lastCol, wholeRow);
  if (!text.empty()) ZvSpeakFocus(text);
}

bool CDovraSummaryView::GridKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  // Other modifier bits are masked out, so the keypad's Enter, which carries Qt's keypad modifier,
  // still counts as a key without modifiers.
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (mods == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_F: OnCommand(ID_SUMMARY_SAVE); return true;
      case Qt::Key_P: OnCommand(ID_SUMMARY_COPY); return true;
      case Qt::Key_C: OnCommand(ID_SUMMARY_CLOSE); return true;
      default: return false;
    }
  }
  if (mods != Qt::NoModifier) return false;
  const long row = m_grid->GetRow();
  const long lastRow = m_grid->GetRows() - 1;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const int vert = m_model.query.nVert;
      // The first and last rows never open a record: with 5 rows lastRow is 4, so rows 1 to 3
      // qualify. The row must also hold an id of at least 1. Age rows (vert 1) stand for no single
      // record.
      if ((vert == 0 || vert == 2) && row > 0 && row < lastRow && m_grid->GetRowData(row) >= 1) {
        if (openRecord) openRecord(vert == 0 ? 1 : 2, static_cast<int>(m_grid->GetRowData(row)));
        return vert == 0;
      }
      return false;
    }
    case Qt::Key_Escape:
      ZvStopRead();
      CloseFrame();
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      m_grid->Move(event);
      SpeakCurrentCell(false);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const bool up = event->key() == Qt::Key_Up;
      // At an edge the cursor is not moved; the end of the grid is announced instead of repeating
      // the cell.
      if (up && m_lastRow == 0) {
        ZvSpeak("上端");
        return false;
      }
      if (!up && m_lastRow == lastRow) {
        ZvSpeak("下端");
        return false;
      }
      m_grid->Move(event);
      // In the first column a vertical move asks for speech of the whole row, in other columns for
      // the cell alone.
      SpeakCurrentCell(m_grid->GetCol() == 0);
      return true;
    }
    case Qt::Key_Alt: ZvStopRead(); return false;
    default: return false;
  }
}

bool CDovraSummaryView::PreTranslateKey(QKeyEvent* event) {
  // The access keys of the summary's own menu, wherever the keyboard is in
  // the view.
  if (event->type() == QEvent::KeyPress && (event->modifiers() & Qt::AltModifier) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
    for (QMenu* popup : m_popups) {
      const QString title = popup->title();
      // The access key is the character after the ampersand: in 縦軸(&V) it is V, so Alt+V opens
      // that popup. Titles without an ampersand, or with nothing after it, are skipped.
      const int amp = title.indexOf('&');
      if (amp < 0 || amp + 1 >= title.size()) continue;
      if (QKeySequence(title.at(amp + 1).toUpper()) != QKeySequence(event->key())) continue;
      m_menuBar.setActiveAction(popup->menuAction());
      return true;
    }
  }
  // GridKey handles Escape for the grid; this covers the other controls, such as the close button.
  if (event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape) {
    ZvStopRead();
    CloseFrame();
    return true;
  }
  return CZvFormViewBase::PreTranslateKey(event);
}

void CDovraSummaryView::CloseFrame() {
  WriteTrace("[CDovraSummaryView::CloseFrame] 集計画面を閉じる\n");
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (!frame) {
    close();
    return;
  }
  QMdiArea* area = frame->mdiArea();
  // The window used last before this one takes the keyboard back.
  QMdiSubWindow* previous = nullptr;
  if (area)
    for (QMdiSubWindow* window : area->subWindowList(QMdiArea::ActivationHistoryOrder))
      if (window != frame) previous = window;
  const bool maximized = frame->isMaximized();
  // Everything needed later was put into locals beforehand; nothing after this line reads a member
  // of the view, which may be on its way out.
  frame->close();
  if (!previous) return;
  // The control the summary was opened from, when the closing gave it the
  // keyboard back: it keeps it, and nothing on the way is said.
  QPointer<QWidget> back = QApplication::focusWidget();
  if (back && !previous->isAncestorOf(back)) back = nullptr;
  {
    std::optional<CZvQuietFocus> quiet;
    // The quiet scope is opened only when a control is to get its focus back. Otherwise the focus
    // changes are left to speak.
    if (back) quiet.emplace();
    area->setActiveSubWindow(previous);
    // It was shown maximized under this one, as the main frame always is.
    if (maximized) previous->showMaximized();
  }
  if (back) back->setFocus(Qt::OtherFocusReason);
  else previous->setFocus();
}

// --- commands --------------------------------------------------------------------

void CDovraSummaryView::OnCommand(unsigned id) {
  WriteTrace("[CDovraSummaryView::OnCommand] コマンド %u\n", id);
  switch (id) {
    case ID_SUMMARY_SAVE: OnSummarySave(); return;
    case ID_SUMMARY_COPY: OnSummaryCopy(); return;
    case ID_SUMMARY_CLOSE: CloseFrame(); return;
    case ID_SUMMARY_CONDITIONS: {
      // The dialog gets the same settings object, so the current axes, item and first month are in
      // it before it opens.
      WriteSettings();
      CTemplateRequestCatalog catalog(m_doc.Template());
      CDovraSearchDlg dlg(catalog, m_settings, this);
      dlg.mode = CDovraSearchModel::kSummaryMode;
      const int answer = dlg.DoModal();
      RegainFocus();
      if (answer != IDOK) return;
      m_host.SetBusy(true);
      {
        CZvWaitCursor wait;
        // The result code is not consulted here: the grid and menus are refreshed after a failed
        // run as well.
        RunWithConditions(dlg.conditions);
        ShowResult();
        RebuildMenus();
        m_grid->setFocus();
      }
      m_host.SetBusy(false);
      return;
    }
    case ID_VERT_PERSON:
    case ID_VERT_AGE:
    case ID_VERT_CHART:
      // The command numbers are not consecutive (32812, 32813, 32878), so the axis value is chosen
      // by comparison, not by subtraction.
      m_model.query.nVert = id == ID_VERT_PERSON ? 0 : id == ID_VERT_AGE ? 1 : 2;
      RunAndShow(false);
      RebuildMenus();
      return;
    case ID_HORZ_MONTHS:
    case ID_HORZ_YEARS:
      m_model.query.nHorz = id == ID_HORZ_MONTHS ? 0 : 1;
      RunAndShow(false);
      RebuildMenus();
      return;
    case ID_HORZ_SAME_MONTH: {
      CSummaryMonthDlg dlg(this);
      dlg.month = static_cast<unsigned>(m_model.query.selMonth);
      const int answer = dlg.DoModal();
      RegainFocus();
      if (answer != IDOK) {
        // Choosing the entry already moved the check mark. After a cancel it goes back to the axis
        // still in force.
        CheckMenuChoice(kHorzPopup, m_model.query.nHorz);
        return;
      }
      m_model.query.selMonth = static_cast<int>(dlg.month);
      m_model.query.nHorz = 2;
      RunAndShow(false);
      RebuildMenus();
      return;
    }
    case ID_ITEM_VISITS:
    case ID_ITEM_ALL_FEES:
    case ID_ITEM_TREATMENT:
    case ID_ITEM_HOUSE_CALL:
    case ID_ITEM_OTHER: {
      // The table position is the item index. There is a gap after 32818, so 32820 gives index 2,
      // where subtracting the first number would give 3.
      static const unsigned ids[] = {ID_ITEM_VISITS, ID_ITEM_ALL_FEES, ID_ITEM_TREATMENT, ID_ITEM_HOUSE_CALL, ID_ITEM_OTHER};
      for (int i = 0; i < CSummaryModel::kBuiltInItems; ++i)
        if (ids[i] == id) m_model.SelectItem(i);
      RunAndShow(false);
      RebuildMenus();
      return;
    }
    case ID_SUMMARY_ITEMS: OnSummaryItems(); return;
    case ID_FIRST_MONTH: {
      CFirstMonthDlg dlg(this);
      dlg.month = static_cast<unsigned>(m_model.query.firstMonth);
      const int answer = dlg.DoModal();
      RegainFocus();
      if (answer != IDOK) return;
      m_model.query.firstMonth = static_cast<int>(dlg.month);
      RunAndShow(false);
      RebuildMenus();
      return;
    }
    default: break;
  }
  // Dynamic entries are recognised by range. The user items start 100 above the years, so
  // kMaxMenuItems must not exceed 100 or the two ranges would overlap.
  if (id >= ID_FIRST_USER_ITEM && id < ID_FIRST_USER_ITEM + CSummaryModel::kMaxMenuItems) {
    OnUserItem(id);
    return;
  }
  if (id >= ID_FIRST_YEAR && id < ID_FIRST_YEAR + CSummaryModel::kMaxMenuItems) {
    if (m_model.query.nHorz != 0) return;
    const QAction* action = m_actions.count(id) ? m_actions[id] : nullptr;
    if (!action) return;
    // atoi stops at the first character that is not a digit, so 2023年度 gives 2023. The menu text
    // must therefore begin with the year.
    m_model.query.selYear = std::atoi(action->text().toStdString().c_str());
    RunAndShow(false);
    RebuildMenus();
  }
}

void CDovraSummaryView::OnUserItem(unsigned id) {
  const QAction* action = m_actions.count(id) ? m_actions[id] : nullptr;
  if (!action) return;
  // The item is found by its menu text, so FindUserItem has to agree with UserItemMenuText, which
  // made that text. No match ends the command without a run.
  const int index = m_model.FindUserItem(action->text().toStdString());
  if (index < 0) return;
  const SearchFieldDef& item = m_model.items[static_cast<std::size_t>(index)];
  if (item.kind != 2) {
    // A text item counts the charts whose item holds a search text.
    CSearchStringDlg dlg(this);
    dlg.m_strText = m_model.query.sSearchString;
    const int answer = dlg.DoModal();
    RegainFocus();
    if (answer != IDOK) {
      CheckMenuChoice(kItemPopup, m_model.sumField);
      return;
    }
    m_model.query.sSearchString = dlg.m_strText;
  }
  // The item is selected only after the dialog was accepted, so a cancel leaves both the item and
  // the search text as they were.
  m_model.SelectItem(index);
  CheckMenuChoice(kItemPopup, index);
  // Unlike the other menu choices, a user item redraws the grid even when the run fails.
  RunAndShow(true);
  RebuildMenus();
}

void CDovraSummaryView::OnSummaryItems() {
  CTemplateRequestCatalog catalog(m_doc.Template());
  CSummaryItemDlg dlg(catalog, m_settings, this);
  const int answer = dlg.DoModal();
  RegainFocus();
  if (answer != IDOK) return;
  // Cuts the list back to the built-in items before the dialog's list is appended, so that removed
  // items go and kept ones are not doubled. No new run is made; the menu alone is rebuilt.
  m_model.items.resize(CSummaryModel::kBuiltInItems);
  for (const SearchFieldDef& item : dlg.items) m_model.items.push_back(item);
  m_settings.SetSummaryItems(dlg.items);
  RebuildMenus();
}

// Writes the grid on screen, without a new query. Returns false when the year has no data, the
// dialog is cancelled or the file cannot be written.
bool CDovraSummaryView::OnSummarySave() {
  Host host(m_doc, m_settings, this);
  if (!m_model.YearHasData()) {
    host.Message(CSummaryModel::kNoYearData);
    return false;
  }
  const std::string name = m_model.DefaultFileName();
  CZvVFileDialog dialog(false, "csv", name.c_str(), ofn::kOverwritePrompt | ofn::kHideReadOnly | ofn::kNoChangeDir,
                        "CSVファイル(*.csv)|*.csv|すべてのファイル(*.*)|*.*||", this);
  const int answer = dialog.DoModal();
  RegainFocus();
  if (answer != IDOK) return false;
  m_host.SetBusy(true);
  bool written = false;
  {
    CZvWaitCursor wait;
    // Binary mode keeps the carriage returns and encoded bytes exactly as produced, without
    // newline translation.
    std::ofstream out(dialog.GetPathName(), std::ios::binary | std::ios::trunc);
    if (out) {
      out << TextFileBytes(CSummaryModel::GridText(m_shown, "\r"));
      // Closing flushes the buffer, so a write error that shows up only then is caught by the
      // stream test that follows.
      out.close();
      written = static_cast<bool>(out);
    }
    if (written) WriteTrace("[CDovraSummaryView::OnSummarySave] 保存 %s\n", dialog.GetPathName().c_str());
    else WriteTrace("[CDovraSummaryView::OnSummarySave] *** ERROR *** %s\n", dialog.GetPathName().c_str());
  }
  m_host.SetBusy(false);
  host.Message(written ? "集計データを保存しました。" : "集計データファイルのオープンに失敗しました。");
  return written;
}

void CDovraSummaryView::OnSummaryCopy() {
  m_host.SetBusy(true);
  {
    CZvWaitCursor wait;
    ZvSpeak("集計データをクリップボードにコピーします。");
    // Copies the same grid as the CSV save, but with CR LF between lines instead of a single CR.
    SetClipboardText(CSummaryModel::GridText(m_shown, "\r\n"));
  }
  m_host.SetBusy(false);
  Host(m_doc, m_settings, this).Message("コピーが完了しました。");
}
