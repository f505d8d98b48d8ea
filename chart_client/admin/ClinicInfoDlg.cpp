/*
 * Builds the clinic information form at run time from the model's field definitions and moves
 * texts between its boxes and the model. OnInitDialog loads the model, creates the boxes, fills
 * them and then sets the focus, in that order, because each step uses the one before. Fields,
 * labels and boxes share one index throughout. On OK and Cancel the texts are collected first, and
 * the model then decides whether the dialog may close. The model reaches the user through Message
 * and Speak.
 */
#include "ClinicInfoDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "ClientMessage.h"
#include "Cp932.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "Trace.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"
#include "ZvEdit.h"
#include "ZvInputScope.h"

namespace {
// In pixels, as are the two distances below.
constexpr int kMinLabelWidth = 120;
constexpr int kRightMargin = 8;
constexpr int kFieldGap = 6;

// A box of several lines for a field: Enter breaks the line, the text is
// limited in code page 932 bytes, and it reads its label and text on focus
// as the one-line fields do.
class ClinicTextBox : public QPlainTextEdit {
 public:
  // A maxBytes of zero or less means no limit.
  ClinicTextBox(int inputMode, int maxBytes) : m_inputMode(inputMode), m_maxBytes(maxBytes) {
    // Tab moves to the next field instead of entering a tab character.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { KeepLimit(); });
  }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QPlainTextEdit::focusInEvent(event);
    ApplyInputMode(this, m_inputMode);
    // Read once per focus, as the one-line fields are.
    if (m_focusRead) return;
    m_focusRead = true;
    ZvSpeakFocus(FieldSpeechText(ControlLabelText(this), toPlainText().toStdString()));
  }
  void focusOutEvent(QFocusEvent* event) override {
    // Leaving the box lets the next focus read it again.
    m_focusRead = false;
    QPlainTextEdit::focusOutEvent(event);
  }

 private:
  // Runs after every change of the text, whether typed, pasted or set by the program.
  void KeepLimit() {
    const std::string text = toPlainText().toStdString();
    // The limit counts bytes, not characters: a kanji takes two in this code page, so a limit of
    // 10 holds five of them and a sixth is cut.
    if (m_maxBytes <= 0 || cp932::byteLength(text) <= static_cast<std::size_t>(m_maxBytes)) return;
    // setPlainText would emit textChanged and enter this method again.
    const QSignalBlocker block(this);
    setPlainText(QString::fromStdString(cp932::cutToBytes(text, static_cast<std::size_t>(m_maxBytes))));
    // setPlainText puts the cursor back at the start, so typing would otherwise go on in front of
    // the text.
    moveCursor(QTextCursor::End);
    QApplication::beep();
  }

  int m_inputMode;
  int m_maxBytes;
  bool m_focusRead = false;
};

// Covers both kinds of field box; another widget gives an empty text.
std::string EditText(const QWidget* edit) {
  if (const auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text().toStdString();
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(edit)) return box->toPlainText().toStdString();
  return std::string();
}

void SetEditText(QWidget* edit, const std::string& text) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->setText(QString::fromStdString(text));
  else if (auto* box = qobject_cast<QPlainTextEdit*>(edit)) box->setPlainText(QString::fromStdString(text));
}

void SelectAllText(QWidget* edit) {
  if (auto* line = qobject_cast<QLineEdit*>(edit)) line->selectAll();
  else if (auto* box = qobject_cast<QPlainTextEdit*>(edit)) box->selectAll();
}
}  // namespace

CClinicInfoDlg::CClinicInfoDlg(IClinicInfoSource& source, QWidget* parent, const PrintItemList* excessItems)
    : CZvVDialogBase(kTemplateId, parent), m_model(source, *this) {
  // Copied because the items are used only in OnInitDialog, when the caller's list need not exist
  // any more.
  if (excessItems) m_given = *excessItems;
  setWindowTitle("診療所の情報");
  SetTemplateSize(234, 247);
  AddControl(&m_area, kIdArea, 6, 4, 221, 218);
  AddControl(&m_btnOK, kIdOk, 122, 226, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 177, 226, 50, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("キャンセル(&C)");
  // The area only holds the fields: the keyboard goes to them, not to it.
  m_area.setFocusPolicy(Qt::NoFocus);
  m_area.verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
  m_area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_area.setFrameShape(QFrame::NoFrame);
  m_area.setAccessibleName("診療所の情報");
}

CClinicInfoDlg::~CClinicInfoDlg() = default;

bool CClinicInfoDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  // Without a loaded definition no boxes are made, and the dialog opens without fields.
  if (!m_model.Load()) return true;
  CreateFieldControls();
  ShowValues();
  // Set once the boxes exist, so that a field with an excess item can take the focus right away.
  m_model.SetExcessItems(m_given);
  if (!m_edits.empty()) m_edits.front()->setFocus();
  // The first field reads its label and text as it gets the focus.
  if (m_model.ExcessCursor() == 0) FocusField(m_model.FocusExcess(0));
  return false;
}

void CClinicInfoDlg::CreateFieldControls() {
  // Has no parent until the area takes it over at the end of this method.
  m_fieldsPane = new QWidget;
  m_fieldsPane->setFocusPolicy(Qt::NoFocus);
  for (const ClinicField& field : m_model.Fields()) {
    auto* label = new QLabel(QString::fromStdString(field.label), m_fieldsPane);
    QWidget* edit = nullptr;
    if (field.multiLine) {
      edit = new ClinicTextBox(field.inputMode, field.maxLength);
    } else {
      auto* line = new CZvEdit;
      line->SetInputMode(field.inputMode);
      line->SetLimitText(field.maxLength);
      edit = line;
    }
    edit->setParent(m_fieldsPane);
    SetDlgCtrlID(edit, field.id);
    edit->setAccessibleName(QString::fromStdString(field.label));
    label->setBuddy(edit);
    // Labels and boxes are added in pairs, in the order of the model's fields; the other methods
    // rely on this to use one index for all three.
    m_labels.push_back(label);
    m_edits.push_back(edit);
  }
  // Sizes the pane before the area receives it.
  PlaceFieldControls();
  m_area.setWidget(m_fieldsPane);  // the area owns the pane
}

void CClinicInfoDlg::PlaceFieldControls() {
  // Resize events can arrive before the pane exists, and also after a load that failed.
  if (!m_fieldsPane) return;
  const QFontMetrics metrics(m_area.font());
  // Room for the vertical scroll bar is kept even while it is hidden, since the area has no
  // horizontal bar to reach covered parts.
  const int width = m_area.width() - m_area.verticalScrollBar()->sizeHint().width();
  const int labelHeight = std::max(MapDialogRect(0, 0, 59, 8, BaseUnits()).bottom, metrics.height());
  // The least label width grows with the font as the template's does.
  const int minLabelWidth = kMinLabelWidth * metrics.height() / std::max(QFontMetrics(font()).height(), 1);
  const auto& fields = m_model.Fields();
  int bottom = 0;
  for (std::size_t i = 0; i < fields.size() && i < m_labels.size(); ++i) {
    const ClinicField& field = fields[i];
    QLabel* label = m_labels[i];
    // A long label widens its own row only, and no label is narrower than 120 pixels, however
    // small the font.
    const int labelWidth = std::max(metrics.horizontalAdvance(label->text()) + 1, std::max(minLabelWidth, kMinLabelWidth));
    label->setGeometry(0, bottom + 2, labelWidth, labelHeight);
    const int left = labelWidth + 4;
    // With a font height of 16 and no leading, 3 rows give 3 * 17 + 4 = 55 pixels.
    const int height = field.rows * (metrics.height() + metrics.leading() + 1) + 4;
    int right = width;
    // A field without a column count runs to the full width. With 20 columns, a left edge of 124
    // and characters of 8 pixels, the right edge is 124 + 24 * 8 = 316, or less if the area is
    // narrower.
    if (field.cols >= 1) right = std::min(left + (field.cols + 4) * metrics.averageCharWidth(), width - kRightMargin);
    // Keeps a box at least 20 pixels wide when a long label leaves no room.
    m_edits[i]->setGeometry(left, bottom, std::max(right - left, 20), height);
    // The next row starts below the taller of the box and the label.
    bottom += std::max(height, labelHeight + 2) + kFieldGap;
  }
  m_fieldsPane->resize(width, bottom);
}

void CClinicInfoDlg::resizeEvent(QResizeEvent* event) {
  CZvVDialogBase::resizeEvent(event);
  PlaceFieldControls();
}

void CClinicInfoDlg::ShowValues() {
  const auto& fields = m_model.Fields();
  // Indexes the boxes without a check, so CreateFieldControls must have made one for each field.
  for (std::size_t i = 0; i < fields.size(); ++i) SetEditText(m_edits[i], m_model.EditTextOf(fields[i].name));
}

std::vector<std::string> CClinicInfoDlg::EditTexts() const {
  std::vector<std::string> texts;
  for (const QWidget* edit : m_edits) texts.push_back(EditText(edit));
  return texts;
}

// Gives -1 when the focus is outside the field boxes, for example on a button.
int CClinicInfoDlg::FocusEditIndex() const {
  const QWidget* focus = QApplication::focusWidget();
  for (std::size_t i = 0; i < m_edits.size(); ++i)
    if (m_edits[i] == focus) return static_cast<int>(i);
  return -1;
}

void CClinicInfoDlg::FocusField(const std::string& name) {
  const auto& fields = m_model.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].name != name) continue;
    // Brings the box into view before it gets the focus. Its text is then selected, so typing
    // replaces it. A name that matches no field changes nothing.
    m_area.ensureWidgetVisible(m_edits[i]);
    m_edits[i]->setFocus();
    SelectAllText(m_edits[i]);
    return;
  }
}

// Labels stand 2 pixels below the top of their row, so the scroll value is the label's y less 2.
void CClinicInfoDlg::ScrollFields(int position) {
  const int at = m_model.ScrollTo(position);
  // Also covers a form without fields, where no label could be looked up.
  if (at < 0 || static_cast<std::size_t>(at) >= m_edits.size()) return;
  // The field at the position stands at the top of the area.
  m_area.verticalScrollBar()->setValue(m_labels[static_cast<std::size_t>(at)]->y() - 2);
}

void CClinicInfoDlg::OnOK() {
  m_model.Collect(EditTexts());
  // A save that fails leaves the dialog open with the texts still in the boxes.
  if (m_model.Save()) done(IDOK);
}

void CClinicInfoDlg::OnCancel() {
  // The model needs the current texts to decide about closing; kStay keeps the dialog open.
  m_model.Collect(EditTexts());
  if (m_model.Cancel() != CClinicInfoModel::Close::kStay) done(IDCANCEL);
}

bool CClinicInfoDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = event->key();
    // The keypad flag is masked out, so Enter on the numeric keypad counts as unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
      const int index = FocusEditIndex();
      if (index >= 0) {
        QWidget* edit = m_edits[static_cast<std::size_t>(index)];
        // Enter stores this one field in the model. In a one-line field the key ends here and does
        // not reach the base class.
        m_model.StoreFieldValue(m_model.Fields()[static_cast<std::size_t>(index)].name, EditText(edit));
        // A box of several lines takes the line break itself.
        return !qobject_cast<QPlainTextEdit*>(edit);
      }
    }
    if (mods == Qt::ControlModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      ScrollFields(m_model.ScrollPosition() + (key == Qt::Key_Down ? 1 : -1));
      return true;
    }
    // Holding the key down moves one field only, since repeats are left to the base class. The
    // first press counts as handled even when there is no further field.
    if (mods == Qt::NoModifier && key == Qt::Key_F4 && !event->isAutoRepeat()) {
      if (m_model.CanNextExcess()) FocusField(m_model.NextExcess());
      return true;
    }
    if (mods == Qt::NoModifier && key == Qt::Key_F3 && !event->isAutoRepeat()) {
      if (m_model.CanPrevExcess()) FocusField(m_model.PrevExcess());
      return true;
    }
  }
  return CZvVDialogBase::PreTranslateKey(event);
}

int CClinicInfoDlg::Message(const std::string& text, unsigned type) { return ClientMessage(this, text, type); }

void CClinicInfoDlg::Speak(const std::string& text) { ZvSpeak(text); }
