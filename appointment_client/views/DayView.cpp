#include "DayView.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "AppContext.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WaitCursor.h"

namespace {
constexpr long kHeaderBack = 0x7F0000;  // dark blue as a COLORREF
constexpr long kHeaderText = 0xFFFFFF;
}  // namespace

// The grid hands its keys and its focus to the view, which says what the
// day view says of a cell or a row.
class CDayView::GridControl : public CZvVFlexGrid {
 public:
  explicit GridControl(CDayView& view) : m_view(view) {}
  bool PreTranslateKey(QKeyEvent* event) override { return m_view.GridKey(event); }
  void Move(QKeyEvent* event) { CZvVFlexGrid::keyPressEvent(event); }
  bool m_bQuietFocus = false;

 protected:
  // The focus given by the program (the frame's switch, the view's own
  // refresh) is quiet: the view says what it shows. Coming back with the
  // window, the view says its name; moved by the user, the cell.
  void focusInEvent(QFocusEvent* event) override {
    QTableView::focusInEvent(event);
    if (m_bQuietFocus || event->reason() == Qt::OtherFocusReason) return;
    if (event->reason() == Qt::ActiveWindowFocusReason)
      m_view.m_model.OnFocusBack();
    else
      m_view.m_model.SpeakCell();
  }

 private:
  CDayView& m_view;
};

CDayView::CDayView(IDayViewHost& host, QWidget* parent)
    : CZvFormViewBase(kTemplateId, parent), m_model(host, *this), m_grid(std::make_unique<GridControl>(*this)) {
  SetTemplateSize(300, 200);
  AddControl(&m_caption, kIdCaption, 7, 7, 200, 10);
  AddControl(m_grid.get(), kIdGrid, 7, 22, 286, 170);
  // The keyboard goes to the grid, not to the form around it.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setFocusPolicy(Qt::NoFocus);
  Form()->setFocusPolicy(Qt::NoFocus);
  m_grid->setFocusPolicy(Qt::StrongFocus);
  setFocusProxy(m_grid.get());
  m_caption.setAccessibleName("日付");
  connect(m_grid.get(), &QAbstractItemView::clicked, this, [this] {
    TakeCursor();
    if (m_model.CursorCol() == 0)
      m_model.SpeakRow();
    else
      m_model.SpeakCell();
  });
  connect(m_grid.get(), &QAbstractItemView::doubleClicked, this, [this] {
    TakeCursor();
    m_model.OnEnter();
    RegainFocus();
  });
  connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
    if (!m_bSyncing) TakeCursor();
  });
  GridRebuilt();
  // At the program's size from the start.
  CZvFormViewBase::OnInitialUpdate();
}

CDayView::CDayView(std::unique_ptr<IDayViewHost> host, QWidget* parent) : CDayView(*host, parent) {
  m_ownHost = std::move(host);
}

CDayView::~CDayView() {
  // The grid goes before the view's base: it tells the view nothing more.
  QObject::disconnect(m_grid->selectionModel(), nullptr, this, nullptr);
  QObject::disconnect(m_grid.get(), nullptr, this, nullptr);
}

bool CDayView::UpdateCommand(unsigned command, CommandUi& ui) {
  if (!CDayViewModel::IsViewCommand(command)) return false;
  ui.enabled = m_model.IsEnabled(command);
  // The month view names the command after its day.
  if (command == CDayViewModel::ID_READ_ALL) ui.text = CDayViewModel::kReadAllText;
  return true;
}

CZvVFlexGrid& CDayView::Grid() { return *m_grid; }

bool CDayView::OnCommand(unsigned command) {
  bool done = false;
  {
    CZvWaitCursor wait;
    done = m_model.OnCommand(command);
  }
  RegainFocus();
  return done;
}

void CDayView::RegainFocus() {
  if (!isVisible() || QApplication::activeModalWidget()) return;
  if (QApplication::activeWindow() != window()) window()->activateWindow();
  if (QApplication::focusWidget() != m_grid.get()) FocusGrid();
}

void CDayView::TakeCursor() { m_model.SetCursor(static_cast<int>(m_grid->GetRow()), static_cast<int>(m_grid->GetCol())); }

// --- the grid follows the model ---------------------------------------------------

void CDayView::ApplyColours(bool header) {
  const long text = AppFontColor(), back = AppBackColor();
  m_grid->SetForeColor(text);
  m_grid->SetBackColor(back);
  m_grid->SetBackColorBkg(back);
  // A rebuilt grid has its header white on dark blue; a colour change
  // paints it in the user's colours.
  m_grid->SetForeColorFixed(header ? kHeaderText : text);
  m_grid->SetBackColorFixed(header ? kHeaderBack : back);
}

void CDayView::GridRebuilt() {
  m_bSyncing = true;
  m_grid->setUpdatesEnabled(false);
  std::vector<std::vector<std::string>> cells;
  for (int row = 0; row < m_model.GridRows(); ++row) {
    std::vector<std::string> line;
    for (int col = 0; col < CDayViewModel::kCols; ++col) line.push_back(m_model.Text(row, col));
    cells.push_back(std::move(line));
  }
  m_grid->SetMatrix(cells);
  m_grid->SetFixedRows(1);
  m_grid->SetFixedCols(0);
  ApplyColours(true);
  m_grid->InitLogPixels();
  for (int col = 0; col < CDayViewModel::kCols; ++col) m_grid->SetColWidthPixels(col, CDayViewModel::kWidths[col]);
  for (int row = 0; row < m_model.GridRows(); ++row) {
    m_grid->SetRowHeightPixels(row, CDayViewModel::kRowHeight);
    m_grid->SetRowData(row, m_model.RowData(row));
  }
  m_grid->setUpdatesEnabled(true);
  m_caption.setText(QString::fromStdString(m_model.Caption()));
  // Named by the day it shows; before the first day is loaded, by what it is.
  m_grid->setAccessibleName(QString::fromUtf8(m_model.Caption().empty() ? kGridName : m_model.Caption().c_str()));
  m_bSyncing = false;
  CursorMoved();
}

void CDayView::SetRowTexts(int row) {
  for (int col = 0; col < CDayViewModel::kCols; ++col) m_grid->SetTextMatrix(row, col, m_model.Text(row, col));
  m_grid->SetRowData(row, m_model.RowData(row));
}

void CDayView::RowChanged(int row) { SetRowTexts(row); }

void CDayView::RowInserted(int row) {
  m_bSyncing = true;
  m_grid->AddItem(std::string(CDayViewModel::kCols - 1, '\t'), row);
  m_grid->SetRowHeightPixels(row, CDayViewModel::kRowHeight);
  SetRowTexts(row);
  m_bSyncing = false;
}

void CDayView::RowRemoved(int row) {
  m_bSyncing = true;
  m_grid->RemoveItem(row);
  m_bSyncing = false;
}

void CDayView::CursorMoved() {
  m_bSyncing = true;
  m_grid->setCurrentCell(m_model.CursorRow(), m_model.CursorCol());
  m_bSyncing = false;
}

void CDayView::FocusGrid() {
  // The model says what the cursor reached; the focus itself is quiet.
  m_grid->m_bQuietFocus = true;
  m_grid->setFocus(Qt::OtherFocusReason);
  m_grid->m_bQuietFocus = false;
}

int CDayView::Message(const std::string& text, unsigned type) {
  const QPointer<QWidget> focus = QApplication::focusWidget();
  const int answer = AppContext().MessageBoxes().Show(this, text, AppContext().ProductName(), type);
  if (focus && focus->isVisible()) focus->setFocus(Qt::OtherFocusReason);
  return answer;
}

void CDayView::Pause(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// --- events -----------------------------------------------------------------------

void CDayView::OnUpdate(CZvView* sender, int hint, const HintPayload& payload) {
  if (hint == CDayViewModel::kHintColours) {
    RefreshColors();
    ApplyColours(false);
    update();
    return;
  }
  CZvFormViewBase::OnUpdate(sender, hint, payload);
  CZvWaitCursor wait;
  m_model.OnUpdate(hint);
}

void CDayView::PlaceGrid() {
  const QRect at = m_grid->geometry();
  Form()->resize(viewport()->size());
  m_grid->setGeometry(at.x(), at.y(), std::max(viewport()->width() - at.x() - kMargin, 1),
                      std::max(viewport()->height() - at.y() - kMargin, 1));
}

void CDayView::resizeEvent(QResizeEvent* event) {
  CZvFormViewBase::resizeEvent(event);
  PlaceGrid();
}

void CDayView::showEvent(QShowEvent* event) {
  CZvFormViewBase::showEvent(event);
  // A release of Escape that went to another view is never seen here.
  m_bEscapeDown = false;
  PlaceGrid();
  m_model.OnActivate();
}

bool CDayView::GridKey(QKeyEvent* event) {
  const int key = event->key();
  if (event->type() == QEvent::KeyRelease) {
    if (key == Qt::Key_Escape && !event->isAutoRepeat()) m_bEscapeDown = false;
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (key == Qt::Key_Escape) {
    m_bEscapeDown = true;
    CZvWaitCursor wait;
    m_model.OnEscape();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    TakeCursor();
    bool done = false;
    if (mods == Qt::ControlModifier) {
      CZvWaitCursor wait;
      done = m_model.OnCtrlEnter();
    } else {
      done = mods == Qt::NoModifier && m_model.OnEnter();
    }
    if (done) RegainFocus();
    return done;
  }
  if (mods != Qt::NoModifier) return false;
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
      m_grid->Move(event);
      TakeCursor();
      CZvWaitCursor wait;
      m_model.SpeakCell();
      return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
      m_grid->Move(event);
      TakeCursor();
      CZvWaitCursor wait;
      if (m_model.CursorCol() == 0)
        m_model.SpeakRow();
      else
        m_model.SpeakCell();
      return true;
    }
    default: return false;
  }
}

bool CDayView::PreTranslateKey(QKeyEvent* event) {
  // Escape anywhere in the view leaves it, as in the grid.
  if (event->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) return GridKey(event);
  return CZvFormViewBase::PreTranslateKey(event);
}
