/*
 * Keeps three things in step for a search result: the grid's cursor, the detail text above the
 * grid and the speech. ShowResult and ShowSyutisyouList both go through ShowRecords, which fills
 * the grid, sets the cursor and detail text, shows the window and then speaks the count. After
 * that, cursor keys and clicks end in ReadRow, which remembers the cell in m_nCurRow and m_nCurCol
 * so that a resize can wrap the same text again. ApplyPreset sets m_items, the columns a whole-row
 * reading speaks.
 */
#include "DataListDlg.h"

#include "AccessibleEvents.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

namespace {
// Column widths of the meridian and the number, in pixels.
constexpr int kMeridianWidth = 200;
constexpr int kNumberWidth = 50;
const char* const kPresetLabels[datalist::kPresetCount] = {
    "(&1)全項目", "(&2)経絡、穴名、部位、取穴、主治症", "(&3)経絡、穴名、主治症", "(&4)経絡、穴名、部位、取穴",
    "(&5)経絡、穴名、部位、要穴"};
}  // namespace

void CDataGrid::focusInEvent(QFocusEvent* event) {
  // Goes past CZvVFlexGrid's handler straight to Qt's. ShowWindow sets the focus with this same
  // reason, so a new result takes this branch too.
  if (event->reason() == Qt::ActiveWindowFocusReason)
    QTableView::focusInEvent(event);
  else
    CZvVFlexGrid::focusInEvent(event);
}

void CDetailArea::SetLines(std::vector<std::string> lines) {
  m_lines = std::move(lines);
  std::string joined;
  // WrapDetail cuts between characters and removes none, so joining the lines without a separator
  // gives the unwrapped text back.
  for (const std::string& line : m_lines) joined += line;
  setAccessibleName(QString::fromStdString(datalist::SpokenText(joined)));
  update();
}

void CDetailArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(ColorFromRef(AppFontColor()));
  const QFontMetrics metrics(font());
  int y = 1;
  for (const std::string& line : m_lines) {
    // drawText takes the baseline, not the top of the line, so the ascent is added to y.
    painter.drawText(0, y + metrics.ascent(), QString::fromStdString(line));
    y += metrics.height();
  }
}

CDataListDlg::CDataListDlg() : CLirkaDialog(kTemplateId, nullptr, true) {
  setWindowTitle("データ一覧");
  QMenu* screen = AddMenu("画面(&F)");
  AddCommand(screen, kIdClose, "閉じる(&C)", [this] { close(); });
  QMenu* items = AddMenu("行読み上げの対象項目(&L)");
  m_presets = new QActionGroup(this);  // owned by the dialog
  m_presets->setExclusive(true);
  for (int i = 0; i < datalist::kPresetCount; ++i) {
    // Commands count from 0 and presets from 1: i = 2 has the command 32788 and applies preset 3.
    // ApplyPreset turns this round with preset - 1.
    QAction* action = AddCommand(items, kIdFirstPreset + i, kPresetLabels[i], [this, i] { ApplyPreset(i + 1); });
    action->setCheckable(true);
    m_presets->addAction(action);
  }
  AddHelpMenu(kIdAbout);
  AddMenuKeys();

  SetTemplateSize(400, 250);
  AddClientControl(&m_detail, kIdDetail, 1, 1, 398, 12);
  AddClientControl(&m_grid, kIdGrid, 0, 15, 400, 235);
  // Only the grid takes the focus; the dialog's own buttons stay hidden.
  m_btnOK.setEnabled(false);
  m_btnCancel.setEnabled(false);
  // Not the window's name: the window and its spoken result say that.
  m_grid.setAccessibleName("抽出結果");
  m_grid.SetSpokenForm(datalist::SpokenText);
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(0);
  connect(&m_grid, &QAbstractItemView::clicked, this, [this] { ReadRow(false); });
  Client()->installEventFilter(this);
  // Comes after the menu is built, because ApplyPreset also checks the preset's menu item.
  ApplyPreset(1);
}

CDataListDlg::~CDataListDlg() = default;

void CDataListDlg::ApplyPreset(int preset) {
  m_items = datalist::PresetItems(preset);
  // The digit keys change the preset without the menu, so the check mark is set here; the
  // exclusive group clears the previous one.
  if (QAction* action = Action(kIdFirstPreset + static_cast<unsigned>(preset - 1))) action->setChecked(true);
}

void CDataListDlg::FillGrid(const AnaDataArray& records) {
  const auto cells = datalist::GridCells(records);
  m_grid.SetCols(kFieldCount);
  // The titles take row 0, so three records give four rows.
  m_grid.SetRows(static_cast<long>(cells.size()));
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(0);
  m_grid.SetForeColor(AppFontColor());
  m_grid.SetBackColor(AppBackColor());
  m_grid.SetBackColorBkg(AppBackColor());
  m_grid.SetForeColorFixed(kForeColorFixed);
  m_grid.SetBackColorFixed(kBackColorFixed);
  m_grid.SetColWidthPixels(0, kMeridianWidth);
  m_grid.SetColWidthPixels(1, kNumberWidth);
  for (std::size_t r = 0; r < cells.size(); ++r)
    for (std::size_t c = 0; c < cells[r].size(); ++c)
      m_grid.SetTextMatrix(static_cast<long>(r), static_cast<long>(c), cells[r][c]);
}

void CDataListDlg::ShowWindow(Qt::WindowStates show) {
  setWindowState(show);
  this->show();
  raise();
  activateWindow();
  // The reason given here decides the branch in CDataGrid::focusInEvent. With another one the
  // grid's own focus handling would run just before ShowRecords speaks the result.
  m_grid.setFocus(Qt::ActiveWindowFocusReason);
  update();
}

void CDataListDlg::ShowResult(int mode, const std::string& key, const AnaDataArray& records, Qt::WindowStates show) {
  // The window is reused, so the keys of an earlier indication list search must go.
  m_keys.clear();
  ShowRecords(mode, key, datalist::Title(key), records, show);
}

void CDataListDlg::ShowSyutisyouList(int mode, const std::vector<std::string>& keys, const AnaDataArray& records,
                                     Qt::WindowStates show) {
  m_keys = keys;
  // Only the first name is said.
  ShowRecords(mode, keys.empty() ? std::string() : keys.front(), datalist::TitleForKeys(keys), records, show);
}

void CDataListDlg::ShowRecords(int mode, const std::string& key, const std::string& title,
                               const AnaDataArray& records, Qt::WindowStates show) {
  m_nMode = mode;
  m_strKey = key;
  setWindowTitle(QString::fromStdString(title));
  FillGrid(records);
  m_grid.setCurrentCell(1, 0);
  // The remembered cell is set before the window is shown: a resize on showing makes eventFilter
  // wrap the text of this cell.
  m_nCurRow = 1;
  m_nCurCol = 0;
  ShowCellText(1, 0);
  ShowWindow(show);
  // A window reused for a new search: screen readers must drop the old name.
  NotifyNameChanged(this);
  ZvSpeak(datalist::ResultSpeech(key, static_cast<int>(records.size())));
}

void CDataListDlg::ShowCellText(long row, long col) {
  // The title row and a missing cell have no detail text; the area keeps what it showed before.
  if (row <= 0 || col < 0) return;
  const std::string text =
      datalist::DetailText(m_grid.GetTextMatrix(0, col), m_grid.GetTextMatrix(row, col));
  const QFontMetrics metrics(m_detail.font());
  // Must stay the same width that LayOutDetailAndGrid gives the detail area, or lines would be cut
  // off or wrap too early. A client 400 wide gives 396; the lower limit of 1 covers a tiny window.
  const int width = std::max(Client()->width() - 4, 1);
  m_detail.SetLines(datalist::WrapDetail(text, width, [&metrics](const std::string& s) {
    return metrics.horizontalAdvance(QString::fromStdString(s));
  }));
  // Follows SetLines, since the height of the area comes from its number of lines.
  LayOutDetailAndGrid();
}

void CDataListDlg::LayOutDetailAndGrid() {
  const QRect client = Client()->rect();
  const QFontMetrics metrics(m_detail.font());
  const QRect detail = m_detail.geometry();
  // The 2 leaves a pixel above and below the lines. Two lines of height 16 give 34; with the
  // area's top at 1 the grid then starts at 1 + 34 + 1 = 36.
  const int height = static_cast<int>(m_detail.Lines().size()) * metrics.height() + 2;
  m_detail.setGeometry(detail.left(), detail.top(), std::max(client.width() - 4, 1), height);
  const int gridTop = detail.top() + height + 1;
  m_grid.setGeometry(0, gridTop, client.width(), std::max(client.height() - gridTop, 1));
}

bool CDataListDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Client() && event->type() == QEvent::Resize) {
    // Row 0 means that no result has been shown yet, so there is no text to wrap and just the
    // layout is done.
    if (m_nCurRow > 0)
      ShowCellText(m_nCurRow, m_nCurCol);
    else
      LayOutDetailAndGrid();
  }
  return CLirkaDialog::eventFilter(watched, event);
}

void CDataListDlg::ReadRow(bool wholeRow) {
  ZvStopRead();
  const long row = m_grid.GetRow();
  const long col = m_grid.GetCol();
  m_nCurRow = row;
  m_nCurCol = col;
  if (row > 0 && col >= 0) ShowCellText(row, col);
  std::string text;
  if (wholeRow) {
    std::vector<std::string> titles, cells;
    for (long c = 0; c < m_grid.GetCols(); ++c) {
      titles.push_back(m_grid.GetTextMatrix(0, c));
      cells.push_back(m_grid.GetTextMatrix(row, c));
    }
    // All columns are passed, not just the chosen ones, so that their positions match the flags in
    // m_items.
    text = datalist::RowReading(titles, cells, m_items);
  } else {
    text = datalist::CellReading(m_grid.GetTextMatrix(0, col), m_grid.GetTextMatrix(row, col));
  }
  // Where the cursor lands: a screen reader that reads the focus reads the
  // cell itself.
  ZvSpeakFocus(text);
}

bool CDataListDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return CLirkaDialog::PreTranslateKey(event);
  const int key = event->key();
  // Without this, digits and arrows of the numeric keypad would carry a modifier and fail the
  // NoModifier tests below.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  switch (key) {
    case Qt::Key_Escape:
      ZvStopRead();
      // Posted rather than called, so that the window does not close while it is still handling
      // this key.
      PostCall(this, [this] { close(); });
      return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (mods != Qt::NoModifier) break;
      // The cursor moves first because ReadRow takes the cell from the grid. At an edge, where it
      // cannot move, the same cell is read again.
      m_grid.MoveByKey(event);
      ReadRow(false);
      return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
      if (mods != Qt::NoModifier) break;
      m_grid.MoveByKey(event);
      // Up and down in the first column read the whole row by the preset; in other columns they
      // read just the cell.
      ReadRow(m_grid.GetCol() == 0);
      return true;
    case Qt::Key_Alt: ZvStopRead(); break;
    default:
      if (key >= Qt::Key_0 && key <= Qt::Key_5 && mods == Qt::NoModifier) {
        const char digit = static_cast<char>('0' + (key - Qt::Key_0));
        // The digit acts when Press answers kRun; otherwise the key goes on to the base class like
        // any other. "3" then applies preset 3, and "0" closes the window.
        if (m_numKeys.Press(digit) == CZvNumKeyMenu::kRun) {
          if (digit == '0')
            PostCall(this, [this] { close(); });
          else
            ApplyPreset(digit - '0');
          return true;
        }
      }
      break;
  }
  return CLirkaDialog::PreTranslateKey(event);
}

void CDataListDlg::closeEvent(QCloseEvent* event) {
  // Stops the speech here so that a reading does not go on after the window has closed.
  ZvStopRead();
  CLirkaDialog::closeEvent(event);
}

void CDataListDlg::OnCancel() {
  // A closed list is gone; the next search makes a new one.
  CloseForGood();
}
