/*
 * Shows the rows of a print template as labels or check boxes with text boxes, and carries their
 * contents to and from an editing model that does the fetching, filling and measuring. The
 * controls and the model's rows are two copies of the same data: TakeRows brings typing into the
 * model before it works on the rows, and ShowRows brings the result back. Opening runs in a fixed
 * order: load, create the controls, zoom, place, start the model, show. The model answers through
 * Message, Speak and SelectText, which this dialog implements for it. OK writes the rows into the
 * record before the dialog closes.
 */
#include "PrintTemplEditDlg.h"

#include "ChartTextBox.h"
#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "ZvDialogLayout.h"
#include "ZvEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace {

// Rows, in pixels: where the first row starts, the label's width, the gap
// from a label to its box and below each box, and the buttons' distance
// from the last row.
constexpr int kMarginX = 10;
constexpr int kFirstRowTop = 10;
constexpr int kLabelWidth = 120;
constexpr int kLabelToEdit = 124;
constexpr int kRowGap = 6;
constexpr int kButtonGap = 12;
constexpr int kBottomMargin = 12;
constexpr int kDialogWidth = 320;  // dialog units

// Both kinds of text box are read through here; a null pointer or another kind of widget gives an
// empty text.
std::string EditText(const QWidget* edit) {
  if (const auto* line = dynamic_cast<const CZvEdit*>(edit)) return line->Text();
  if (const auto* box = dynamic_cast<const CChartTextBox*>(edit)) return box->Text();
  return std::string();
}

// A box that already holds the text is left alone, so refreshing all rows does not disturb the
// caret or selection in the unchanged ones.
void SetEditText(QWidget* edit, const std::string& text) {
  if (EditText(edit) == text) return;
  if (auto* line = dynamic_cast<CZvEdit*>(edit)) line->SetText(text);
  else if (auto* box = dynamic_cast<CChartTextBox*>(edit)) box->SetText(text);
}

bool HasSelectedText(const QWidget* edit) {
  if (const auto* line = dynamic_cast<const CZvEdit*>(edit)) return line->hasSelectedText();
  if (const auto* box = dynamic_cast<const CChartTextBox*>(edit)) return box->textCursor().hasSelection();
  return false;
}

// Template ID 0 means a new template: the kind is used and the overruns are dropped. With another
// ID the kind passed in is ignored, since the model reads it from the stored definitions. Both
// model constructors take an int here, so the number of arguments picks the right one.
CPrintTemplEditModel MakeModel(IPrintTemplEditSource& source, IPrintTemplEditScreen& screen, int templateId,
                               int kind, const std::string& name, const PrintItemList& overruns) {
  if (templateId != 0) return CPrintTemplEditModel(source, screen, templateId, name, overruns);
  return CPrintTemplEditModel(source, screen, kind, name);
}

}  // namespace

CPrintTemplEditDlg::CPrintTemplEditDlg(CClientSocket& socket, int kind, const std::string& name, QWidget* parent)
    : CPrintTemplEditDlg(std::make_unique<CPrintTemplEditRequestSource>(socket), 0, kind, name, {}, parent) {}

CPrintTemplEditDlg::CPrintTemplEditDlg(CClientSocket& socket, int templateId, const std::string& name,
                                       const PrintItemList& overruns, QWidget* parent)
    : CPrintTemplEditDlg(std::make_unique<CPrintTemplEditRequestSource>(socket), templateId, 0, name, overruns,
                         parent) {}

// The other two constructors end up here. The model keeps references to the source and to this
// dialog, so m_source has to stay declared before m_model: it is then built first and destroyed
// last.
CPrintTemplEditDlg::CPrintTemplEditDlg(std::unique_ptr<IPrintTemplEditSource> source, int templateId, int kind,
                                       const std::string& name, const PrintItemList& overruns, QWidget* parent)
    : CZvMenuDialogBase(kTemplateId, parent),
      m_source(std::move(source)),
      m_model(MakeModel(*m_source, *this, templateId, kind, name, overruns)) {
  Build();
}

CPrintTemplEditDlg::~CPrintTemplEditDlg() = default;

void CPrintTemplEditDlg::Build() {
  setWindowTitle(QString::fromStdString(m_model.Title()));
  // The height of 60 and the buttons' vertical position of 40 are provisional; PlaceRows moves the
  // buttons below the last row and resizes the window, but keeps the buttons' horizontal
  // positions.
  SetTemplateSize(kDialogWidth, 60);
  m_btnDefault.setText("既定値(&D)");
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  AddClientControl(&m_btnOK, kIdOk, 196, 40, 56, 14);
  AddClientControl(&m_btnCancel, kIdCancel, 257, 40, 56, 14);
  AddClientControl(&m_btnDefault, kIdDefault, 7, 40, 56, 14);
  connect(&m_btnDefault, &QPushButton::clicked, this, [this] { OnButtonDefault(); });

  QMenu* menu = AddMenu("雛型編集(&T)");
  // The rows are taken first because ShowRows writes every text back along with the checks;
  // without that, typing since the last exchange would be lost.
  auto setChecks = [this](bool on) {
    TakeRows();
    m_model.CheckAll(on);
    ShowRows();
  };
  AddCommand(menu, kCmdCheckAll, "すべての項目をチェックする(&A)", [setChecks] { setChecks(true); });
  AddCommand(menu, kCmdUncheckAll, "チェックをすべて解除する(&R)", [setChecks] { setChecks(false); });
  menu->addSeparator();
  AddCommand(menu, kCmdCheckItem, "字数オーバーをチェックする(&C)\tCtrl+C", [this] { OnCheckItem(); });
  AddCommand(menu, kCmdCheckAllItems, "全項目の字数オーバーをチェックする(&D)\tCtrl+D", [this] { OnCheckAllItems(); });
  AddCommand(menu, kCmdNext, "次の字数オーバーへ\tF4", [this] {
    if (!m_model.CanNext()) return;
    TakeRows();
    m_model.Next();
  });
  AddCommand(menu, kCmdPrev, "前の字数オーバーへ\tF3", [this] {
    if (!m_model.CanPrev()) return;
    TakeRows();
    m_model.Prev();
  });
  menu->addSeparator();
  // Closing from the menu takes the way of OK, so the texts reach the record instead of being
  // dropped.
  AddCommand(menu, kCmdClose, "閉じる(&C)", [this] { OnOK(); });
  AddCommandUpdate(kCmdNext, [this](CZvCmdUI& ui) { ui.Enable(m_model.CanNext()); });
  AddCommandUpdate(kCmdPrev, [this](CZvCmdUI& ui) { ui.Enable(m_model.CanPrev()); });
}

bool CPrintTemplEditDlg::OnInitDialog() {
  CZvMenuDialogBase::OnInitDialog();
  setWindowTitle(QString::fromStdString(m_model.Title()));
  if (!m_model.Load()) {
    // Load has already shown the error. The closing is queued so that this function returns before
    // the dialog ends.
    PostCall(this, [this] { EndDialog(IDCANCEL); });
    return false;
  }
  CreateItems();
  // The template's controls at the program's zoom, then the rows at its font.
  ZoomToDialogScale();
  // CreateItems placed the rows before the zoom was applied, so they are measured again here.
  PlaceRows();
  // Start may select the first overrun through SelectText, which ignores rows that have no
  // controls yet; it therefore has to follow CreateItems.
  m_model.Start();
  ShowRows();
  // With overruns, the focus belongs to the place Start has selected. Otherwise it goes to the
  // first row: to its check box, or to the text box where the label is plain text that Tab cannot
  // reach.
  if (m_model.Overruns().empty() && !m_rows.empty()) {
    QWidget* first = m_rows.front().label;
    (first->focusPolicy() & Qt::TabFocus ? first : m_rows.front().edit)->setFocus();
  }
  return false;
}

// Makes one pair of controls per model row in the same order, so that m_rows[i] belongs to
// Rows()[i]. ShowRows, TakeRows, PlaceRows and SelectText all rely on the shared index.
void CPrintTemplEditDlg::CreateItems() {
  // The tab chain starts at Cancel, goes through label and box of row after row, and ends at the
  // default button.
  QWidget* previous = &m_btnCancel;
  const auto& rows = m_model.Rows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const PrintTemplRow& row = rows[i];
    const QString name = QString::fromStdString(row.name);
    // IDs advance by three per row: row 2 has 4006 for the label and 4007 for the box.
    const int id = kFirstRowId + 3 * static_cast<int>(i);
    RowControls controls;
    if (row.hasCheck) {
      auto* check = new QCheckBox(name, Client());
      check->setAccessibleName(name);
      controls.label = check;
    } else {
      controls.label = new QLabel(name, Client());
    }
    SetDlgCtrlID(controls.label, id);
    if (row.editRows < 2) {
      auto* edit = new CZvEdit(Client());
      edit->SetInputMode(row.hiragana ? 1 : 0);
      edit->SetLimitText(row.inputLimit);
      edit->SetSpeechName(row.name);
      controls.edit = edit;
    } else {
      auto* box = new CChartTextBox(Client());
      box->SetInputMode(row.hiragana ? 1 : 0);
      box->SetLimitBytes(row.inputLimit);
      box->SetSpeechName(row.name);
      box->setVerticalScrollBarPolicy(row.scroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      // Without wrapping, a line on the screen is a line of the text, so the line numbers in the
      // overrun messages match what the user sees.
      box->setLineWrapMode(QPlainTextEdit::NoWrap);
      controls.edit = box;
    }
    SetDlgCtrlID(controls.edit, id + 1);
    if (auto* label = qobject_cast<QLabel*>(controls.label)) label->setBuddy(controls.edit);
    controls.label->show();
    controls.edit->show();
    setTabOrder(previous, controls.label);
    setTabOrder(controls.label, controls.edit);
    previous = controls.edit;
    m_rows.push_back(controls);
  }
  setTabOrder(previous, &m_btnDefault);
  PlaceRows();
}

// Computes the whole layout afresh from the current scale and font, so it can run any number of
// times.
void CPrintTemplEditDlg::PlaceRows() {
  const double scale = m_layout.Scale();
  const auto scaled = [scale](int pixels) { return static_cast<int>(pixels * scale); };
  const QFontMetrics metrics(Client()->font());
  const int clientWidth = scaled(MapDialogRect(0, 0, kDialogWidth, 0, BaseUnits()).right);
  const int labelHeight = std::max(scaled(MapDialogRect(0, 0, 0, 10, BaseUnits()).bottom), metrics.height());
  const int lineHeight = metrics.height() + std::max(metrics.leading(), 0) + 1;
  const int average = std::max(metrics.averageCharWidth(), 1);
  // The labels' column is as wide as its widest label needs.
  int labelWidth = scaled(kLabelWidth);
  for (const RowControls& controls : m_rows) labelWidth = std::max(labelWidth, controls.label->sizeHint().width());
  // At scale 1 a label column of 120 pixels puts the boxes at 10 + 124 = 134; a label 150 wide
  // pushes them to 10 + 154 = 164.
  const int left = scaled(kMarginX) + std::max(scaled(kLabelToEdit), labelWidth + 4);
  const int columns = (clientWidth - 4) / average + 4;
  // The room to the right of the labels limits the width. With a client width of 480, an average
  // character of 8 and left at 134, 63 columns ask for 504 pixels and 480 - 134 - 8 = 338 are
  // given. Very wide labels still leave a box of eight characters, and the window grows to hold
  // it.
  const int editWidth = std::max(std::min(columns * average, clientWidth - left - scaled(8)), average * 8);
  const auto& rows = m_model.Rows();
  int bottom = scaled(kFirstRowTop);
  for (std::size_t i = 0; i < m_rows.size() && i < rows.size(); ++i) {
    const RowControls& controls = m_rows[i];
    controls.label->setGeometry(scaled(kMarginX), bottom, labelWidth, labelHeight);
    int height = rows[i].editRows * lineHeight + 4;
    if (auto* box = qobject_cast<QPlainTextEdit*>(controls.edit))
      height = std::max(height, rows[i].editRows * metrics.lineSpacing() +
                                    static_cast<int>(2 * box->document()->documentMargin()) + 2 * box->frameWidth());
    else
      height = std::max(height, controls.edit->sizeHint().height());
    controls.edit->setGeometry(left, bottom - 2, editWidth, height);
    // QRect's bottom() is the last pixel inside, hence the 1. A box at 8 with height 22 ends at
    // 29, so at scale 1 the next row starts at 29 + 1 + 6 = 36.
    bottom = controls.edit->geometry().bottom() + 1 + scaled(kRowGap);
  }

  // The buttons go below the last row, and the window fits around them.
  const int top = bottom + scaled(kButtonGap);
  int right = left + editWidth;
  for (QWidget* button : {static_cast<QWidget*>(&m_btnOK), static_cast<QWidget*>(&m_btnCancel),
                          static_cast<QWidget*>(&m_btnDefault)}) {
    button->move(button->x(), top);
    right = std::max(right, button->geometry().right() + 1);
  }
  // The width never shrinks here, while the height is set afresh. The rows are measured inside the
  // client area, so the menu bar's height is added.
  resize(std::max(width(), right + scaled(kMarginX)),
         top + m_btnOK.height() + scaled(kBottomMargin) + MenuBar()->sizeHint().height());
}

void CPrintTemplEditDlg::ZoomIn() {
  // The base class goes first, because PlaceRows reads the scale and the font.
  CZvMenuDialogBase::ZoomIn();
  PlaceRows();
}

void CPrintTemplEditDlg::ZoomOut() {
  CZvMenuDialogBase::ZoomOut();
  PlaceRows();
}

// Overwrites what the controls hold, so typing that should survive must be taken with TakeRows
// beforehand.
void CPrintTemplEditDlg::ShowRows() {
  auto& rows = m_model.Rows();
  for (std::size_t i = 0; i < rows.size() && i < m_rows.size(); ++i) {
    SetEditText(m_rows[i].edit, CPrintTemplEditModel::ToLf(rows[i].text));
    if (auto* check = qobject_cast<QCheckBox*>(m_rows[i].label)) check->setChecked(rows[i].checked);
  }
}

// Texts enter the model with CR LF breaks, which is the form TextPosition counts in. A row without
// a check box keeps its checked value.
void CPrintTemplEditDlg::TakeRows() {
  auto& rows = m_model.Rows();
  for (std::size_t i = 0; i < rows.size() && i < m_rows.size(); ++i) {
    rows[i].text = CPrintTemplEditModel::ToCrLf(EditText(m_rows[i].edit));
    if (const auto* check = qobject_cast<const QCheckBox*>(m_rows[i].label)) rows[i].checked = check->isChecked();
  }
}

// Only text boxes count: with the focus on a check box or a button the result is -1, which the
// model's CheckItem answers with a message.
int CPrintTemplEditDlg::FocusedRow() const {
  const QWidget* focus = focusWidget();
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].edit == focus) return static_cast<int>(i);
  return -1;
}

void CPrintTemplEditDlg::OnButtonDefault() {
  // Defaults starts from the model's rows, so items that have no default keep what was typed just
  // now.
  TakeRows();
  m_model.Defaults();
  ShowRows();
}

void CPrintTemplEditDlg::OnCheckItem() {
  const int row = FocusedRow();
  TakeRows();
  m_model.CheckItem(row);
}

void CPrintTemplEditDlg::OnCheckAllItems() {
  TakeRows();
  m_model.CheckAllItems();
}

void CPrintTemplEditDlg::OnOK() {
  TakeRows();
  // The caller reads Record() after the dialog has closed, so the record is filled before the base
  // class ends it.
  m_model.ScreenToRecord();
  CZvMenuDialogBase::OnOK();
}

bool CPrintTemplEditDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Only Ctrl, Alt and Shift are compared: a keypad flag does not prevent a match, while
    // Ctrl+Shift+C matches nothing here.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int key = event->key();
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
      // A text box with a selection copies it, as every text box does; the
      // check runs from a box without one.
      const int row = FocusedRow();
      if (row >= 0 && HasSelectedText(m_rows[static_cast<std::size_t>(row)].edit)) return false;
      OnCheckItem();
      return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_D) {
      OnCheckAllItems();
      return true;
    }
    // Unlike the menu commands, the keys do not ask CanNext or CanPrev first, so at either end the
    // same place is selected and announced again.
    if (mods == Qt::NoModifier && (key == Qt::Key_F4 || key == Qt::Key_F3)) {
      TakeRows();
      key == Qt::Key_F4 ? m_model.Next() : m_model.Prev();
    }
  }
  return CZvMenuDialogBase::PreTranslateKey(event);
}

int CPrintTemplEditDlg::Message(const std::string& text, unsigned type) { return ClientMessage(this, text, type); }

void CPrintTemplEditDlg::Speak(const std::string& text, bool interrupt) {
  if (CVoiceReader* voice = ZvVoice()) voice->ReadText(text, interrupt ? 1 : 0, 0);
}

// The offsets count CP932 bytes in the model's CR LF text and are converted to positions in the
// box. The model passes the end of the line as from and a smaller to, which leaves the caret at
// the front of the selection.
void CPrintTemplEditDlg::SelectText(int row, int from, int to) {
  if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return;
  // The rows show what the model holds before anything is selected in them.
  ShowRows();
  const std::string& text = m_model.Rows()[static_cast<std::size_t>(row)].text;
  const int anchor = CPrintTemplEditModel::TextPosition(text, from);
  const int caret = CPrintTemplEditModel::TextPosition(text, to);
  QWidget* edit = m_rows[static_cast<std::size_t>(row)].edit;
  edit->setFocus();
  if (auto* line = dynamic_cast<CZvEdit*>(edit)) {
    // A negative length selects backwards: anchor 8 and caret 5 give setSelection(8, -3), with the
    // caret at 5.
    line->setSelection(anchor, caret - anchor);
  } else if (auto* box = dynamic_cast<CChartTextBox*>(edit)) {
    // textCursor() returns a copy, so the selection shows only after setTextCursor.
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
  }
}
