/*
 * Runs the window side of a five-row condition search and leaves the decisions to
 * CDovraSearchModel. Choosing a field stores its definition in m_rows, and BuildValueControls
 * makes widgets to match; the order in which they are made is what ReadRow, FillValues and the
 * spoken roles count on. Saved conditions come back through the same path as a user's choice, once
 * the field lists are filled. OK turns the rows into plain values, and the model's answer decides
 * whether the dialog stays, cancels, or hands over `conditions` and updates the settings.
 */
#include "DovraSearchDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

#include <cerrno>
#include <exception>

#include "AppContext.h"
#include "ClientMessage.h"
#include "DovraIniFile.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "SearchFieldTable.h"
#include "TextHelpers.h"
#include "Trace.h"
#include "WindowHelpers.h"
#include "ZvInputScope.h"

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const kCheckTexts[] = {"検索項目１", "検索項目２", "検索項目３", "検索項目４", "検索項目５"};
const char* const kValueLabels[] = {"検索文字１", "検索文字２", "検索文字３", "検索文字４", "検索文字５"};

QComboBox* AsCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
QLineEdit* AsEdit(QWidget* w) { return qobject_cast<QLineEdit*>(w); }

// Ends with nothing chosen, since Qt selects the first item added to an empty list by itself. The
// model can then tell a missing choice (-1) from the first entry, and an editable list starts with
// empty text.
void FillList(QComboBox* combo, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) combo->addItem(Q(text));
  combo->setCurrentIndex(-1);
}
}  // namespace

CDovraSearchDlg::CDovraSearchDlg(ITemplateCatalog& catalog, CDovraIniFile& settings, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_btnClear("検索条件クリア(&L)"), m_catalog(catalog), m_settings(settings) {
  setWindowTitle("検索条件を指定してください");
  SetTemplateSize(420, 172);
  // Rows start at 8 and step by 18, so the last one begins at 80 and stays above the logic list at
  // 100.
  for (int i = 0; i < CDovraSearchModel::kRows; ++i) {
    const auto r = static_cast<std::size_t>(i);
    const int y = 8 + i * 18;
    m_checks[r].setText(kCheckTexts[i]);
    m_fields[r].SetSpeech(kCheckTexts[i], 0, 0);
    m_fieldNames[r].setText(kCheckTexts[i]);
    m_fieldNames[r].setBuddy(&m_fields[r]);
    // The label is a member and also a child of the dialog. That works because members are
    // destroyed before the QWidget base, and a destroyed child leaves its parent's list, so Qt
    // does not delete it a second time.
    m_fieldNames[r].setParent(this);
    m_fieldNames[r].hide();
    m_valueLabels[r].setText(kValueLabels[i]);
    // The frame draws nothing. It only marks the place and size that BuildValueControls reads when
    // it lays out a row's value controls.
    m_areas[r].setFrameShape(QFrame::NoFrame);
    AddControl(&m_checks[r], kCheckIds[r], 7, y, 55, 12);
    AddControl(&m_fields[r], kFieldIds[r], 64, y, 110, 14);
    AddControl(&m_valueLabels[r], -1, 180, y + 2, 38, 10);
    AddControl(&m_areas[r], kAreaIds[r], 220, y, 195, 12);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so code that sets a
    // field itself (RestoreCondition, OnClear) has to call OnFieldSelected as well.
    connect(&m_fields[r], &QComboBox::activated, this, [this, i] { OnFieldSelected(i); });
  }
  m_labelLogic.setText("検索条件");
  m_labelLogic.setBuddy(&m_comboLogic);
  m_comboLogic.SetSpeech("検索条件", 0, 0);
  AddControl(&m_labelLogic, -1, 7, 102, 55, 10);
  AddControl(&m_comboLogic, kIdLogic, 64, 100, 180, 14);
  AddControl(&m_btnClear, kIdClear, 7, 150, 90, 14);
  AddControl(&m_btnOK, kIdOk, 300, 150, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 360, 150, 50, 14);
  connect(&m_btnClear, &QPushButton::clicked, this, [this] { OnClear(); });
}

CDovraSearchDlg::~CDovraSearchDlg() = default;

void CDovraSearchDlg::Message(const std::string& text) {
  ClientMessage(this, text, mb::kOk | mb::kIconWarning);
}

// The order matters: the field lists are filled first, because a saved condition is found by its
// entry text, and only then are the saved rows restored and the open rows worked out.
bool CDovraSearchDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_entries.clear();
  for (const SearchFieldDef& field : SearchFieldTable()) m_entries.push_back({field.itemName, 0});
  // Templates that cannot be fetched only leave their items out.
  AppendTemplateEntries(m_catalog, {1, 2, 3}, m_entries);
  int widest = 0;
  const QFontMetrics metrics(font());
  for (CZvVComboBox& combo : m_fields) {
    combo.clear();
    for (const FieldEntry& entry : m_entries) {
      combo.addItem(Q(entry.text), entry.kind);
      widest = std::max(widest, metrics.horizontalAdvance(Q(entry.text)));
    }
  }
  // The open list is made wide enough for the longest entry plus a scroll bar, so long template
  // item names are not cut to the width of the closed box.
  const int dropWidth = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
  for (CZvVComboBox& combo : m_fields) {
    combo.view()->setMinimumWidth(dropWidth);
    combo.setCurrentIndex(0);
  }
  m_comboLogic.clear();
  for (const std::string& text : CDovraSearchModel::LogicTexts()) m_comboLogic.AddString(text);
  m_comboLogic.setCurrentIndex(0);

  CConditions saved;
  m_settings.GetSearchConditions(mode, saved);
  // Saved conditions belong to rows by position; entries beyond the fifth are ignored.
  for (std::size_t i = 0; i < saved.m_conditions.size() && i < m_rows.size(); ++i)
    RestoreCondition(static_cast<int>(i), saved.m_conditions[i]);
  // Still needed after the restore, because a row without a saved field does not reach
  // OnFieldSelected. With nothing saved, this leaves just the first row open.
  EnableRows();
  m_comboLogic.setCurrentIndex(saved.m_bMatchAny == 0 ? 0 : 1);
  m_checks[0].setFocus();
  return true;
}

// Takes the chosen entry into m_rows, replaces the row's value controls and reopens the rows that
// follow from it. Text already entered in the row is lost, so values must be filled in afterwards.
void CDovraSearchDlg::OnFieldSelected(int row) {
  const auto r = static_cast<std::size_t>(row);
  const int index = m_fields[r].currentIndex();
  if (index < 0) return;
  RowState& state = m_rows[r];
  // `controls` holds plain pointers to widgets that `owned` deletes, so it is emptied first and at
  // no time points to a deleted widget.
  state.controls.clear();
  state.owned.clear();
  state.field = LookupFieldDef(m_catalog, m_fields[r].currentText().toStdString(), m_fields[r].itemData(index).toInt());
  BuildValueControls(row);
  EnableRows();
  // Choosing a field ticks the row; a caller that needs another state must set it after this call.
  m_checks[r].setChecked(true);
}

// Makes the value widgets from left to right for the field's kind. Each value widget's place in
// `controls` is its number n, which fixes its id, its role text and the slot its value takes in
// SearchRowValues, so a changed order here needs the same change in the model.
void CDovraSearchDlg::BuildValueControls(int row) {
  RowState& state = m_rows[static_cast<std::size_t>(row)];
  const SearchFieldDef& field = state.field;
  const QRect area = m_areas[static_cast<std::size_t>(row)].geometry();
  // At least the height an edit asks for in the current style, so text is not clipped where the
  // frame is lower than that.
  const int height = std::max(area.height(), QLineEdit().sizeHint().height());
  auto place = [&](QWidget* w, int left, int right, bool value) {
    w->setParent(this);
    w->setGeometry(area.x() + left, area.y(), right - left, height);
    // setParent hides a widget, and a child added to a visible dialog stays hidden until it is
    // shown.
    w->show();
    state.owned.emplace_back(w);
    if (!value) return;
    const int n = static_cast<int>(state.controls.size());
    // The id packs row and control number for SpeakValueControl: the third control (n = 2) of the
    // third row (row = 2) gets 40022. This holds for up to ten controls a row; a date, the
    // largest, has four.
    SetDlgCtrlID(w, kFirstValueId + 10 * row + n);
    const QString name = Q(FormatStdString("検索文字%d ", row + 1) + CDovraSearchModel::ControlRole(field, row, n));
    w->setAccessibleName(name);
    if (qobject_cast<QComboBox*>(w)) {
      // A screen reader names a list by its label.
      auto* hidden = new QLabel(name, this);
      hidden->setBuddy(w);
      hidden->hide();
      state.owned.emplace_back(hidden);
    }
    w->installEventFilter(this);
    state.controls.push_back(w);
  };
  auto label = [&](const std::string& text, int left, int right) { place(new QLabel(Q(text)), left, right, false); };
  auto list = [&](const std::vector<std::string>& texts, int left, int right) {
    auto* combo = new QComboBox;
    FillList(combo, texts);
    place(combo, left, right, true);
  };
  auto compare = [&](int left, int right) {
    list(field.kind == 3 ? CDovraSearchModel::DateCompareTexts() : CDovraSearchModel::NumberCompareTexts(), left, right);
  };
  switch (field.kind) {
    case 0: place(new QLineEdit, 0, area.width(), true); break;
    case 1:
      // Of the kind 1 fields only this one has a value control: a list of the jobs from the
      // settings that also takes typed text. ReadRow therefore treats it as text, not as a choice.
      if (field.itemName == "職業") {
        auto* combo = new QComboBox;
        combo->setEditable(true);
        combo->setMaxVisibleItems(10);
        std::vector<std::string> jobs;
        m_settings.GetJobs(jobs);
        FillList(combo, jobs);
        place(combo, 0, area.width(), true);
      }
      break;
    case 2:
      if (CDovraSearchModel::IsSexList(field)) {
        list(CDovraSearchModel::SexTexts(), 0, 100);
        break;
      }
      place(new QLineEdit, 0, 150, true);
      label(field.unit, 154, 244);
      compare(248, 318);
      break;
    case 3:
      place(new QLineEdit, 0, 60, true);
      label("年", 64, 89);
      place(new QLineEdit, 93, 143, true);
      label("月", 147, 172);
      place(new QLineEdit, 176, 226, true);
      label("日", 230, 255);
      // The comparison list sits at the right edge, but at least 330 is assumed as the width. In a
      // 300 wide area it runs from 260 to 330, clear of the day label that ends at 255.
      compare(std::max(area.width(), 330) - 70, std::max(area.width(), 330));
      break;
    case 4:
    case 6:
      place(new QLineEdit, 0, 150, true);
      label(field.kind == 6 ? std::string("円") : field.unit, 154, 194);
      compare(198, 268);
      break;
    case 5:
      // The blood type list must come before the RH list: the first fixed list is read into
      // choice, the second into choice2.
      label("血液型", 0, 80);
      list(CDovraSearchModel::BloodTexts(), 84, 164);
      label("ＲＨ", 168, 208);
      list(CDovraSearchModel::RhTexts(), 212, 312);
      break;
    default: break;
  }
  UpdateTabOrder();
}

// Newly made widgets join the end of Qt's focus chain, so the whole chain is rebuilt row by row:
// check box, field list, value controls, then the logic list and the buttons.
void CDovraSearchDlg::UpdateTabOrder() {
  std::vector<QWidget*> chain;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    chain.push_back(&m_checks[i]);
    chain.push_back(&m_fields[i]);
    for (QWidget* w : m_rows[i].controls) chain.push_back(w);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{&m_comboLogic, &m_btnClear, &m_btnOK, &m_btnCancel})
    chain.push_back(w);
  for (std::size_t i = 1; i < chain.size(); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void CDovraSearchDlg::EnableRows() {
  std::array<bool, 5> hasField{};
  // Entry 0 of the field list counts as no field, whatever definition was looked up for it.
  for (std::size_t i = 0; i < m_rows.size(); ++i) hasField[i] = m_rows[i].field.kind >= 0 && m_fields[i].currentIndex() > 0;
  const int enabled = CDovraSearchModel::EnabledRowCount(hasField);
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const bool on = static_cast<int>(i) < enabled;
    m_checks[i].setEnabled(on);
    m_fields[i].setEnabled(on);
  }
}

// Walks the value controls in the order they were made. Edits and editable lists add to texts, the
// first fixed list gives choice and the second choice2; a date row thus gives three texts and its
// comparison as choice.
SearchRow CDovraSearchDlg::ReadRow(int row) const {
  const auto r = static_cast<std::size_t>(row);
  SearchRow out;
  out.checked = m_checks[r].isChecked();
  out.entryText = m_fields[r].currentIndex() < 0 ? std::string() : m_fields[r].currentText().toStdString();
  out.field = m_rows[r].field;
  int choices = 0;
  for (QWidget* w : m_rows[r].controls) {
    if (QLineEdit* edit = AsEdit(w)) {
      out.values.texts.push_back(edit->text().toStdString());
    } else if (QComboBox* combo = AsCombo(w); combo && combo->isEditable()) {
      out.values.texts.push_back(combo->currentText().toStdString());
    } else if (combo) {
      (choices++ == 0 ? out.values.choice : out.values.choice2) = combo->currentIndex();
    }
  }
  return out;
}

// The reverse of ReadRow, with the same walk and the same counting, so the two must be changed
// together. The row's controls must already exist for its field.
void CDovraSearchDlg::FillValues(int row, const SearchRowValues& values) {
  std::size_t text = 0;
  int choices = 0;
  for (QWidget* w : m_rows[static_cast<std::size_t>(row)].controls) {
    if (QLineEdit* edit = AsEdit(w)) {
      if (text < values.texts.size()) edit->setText(Q(values.texts[text]));
      // Counted even when no text was there to set, so later controls keep their own slot.
      ++text;
    } else if (QComboBox* combo = AsCombo(w); combo && combo->isEditable()) {
      if (text < values.texts.size()) combo->setEditText(Q(values.texts[text]));
      ++text;
    } else if (combo) {
      const int index = choices++ == 0 ? values.choice : values.choice2;
      // An index past the end of the list becomes no choice; -1 passes through with the same
      // effect.
      combo->setCurrentIndex(index < combo->count() ? index : -1);
    }
  }
}

// If the saved entry is no longer in the list, for instance because its template could not be
// fetched, the row keeps no field and only its tick is restored.
void CDovraSearchDlg::RestoreCondition(int row, const CCondition& saved) {
  const auto r = static_cast<std::size_t>(row);
  const std::string entry = CDovraSearchModel::RestoreEntryText(saved);
  if (!entry.empty()) {
    const int index = m_fields[r].findText(Q(entry), Qt::MatchExactly);
    if (index >= 0) {
      m_fields[r].setCurrentIndex(index);
      OnFieldSelected(row);
      FillValues(row, CDovraSearchModel::RestoreValues(saved, m_rows[r].field));
    }
  }
  // Must come last, because OnFieldSelected has just ticked the row.
  m_checks[r].setChecked(saved.m_bCheck != 0);
}

void CDovraSearchDlg::OnOK() {
  try {
    std::array<SearchRow, 5> rows;
    for (int i = 0; i < CDovraSearchModel::kRows; ++i) rows[static_cast<std::size_t>(i)] = ReadRow(i);
    const auto result = CDovraSearchModel::BuildConditions(rows, m_comboLogic.currentIndex(), mode);
    switch (result.outcome) {
      case CDovraSearchModel::Outcome::kStay: {
        // The message can be empty: a ticked number row with a comparison but no number is stopped
        // without one, and then only the focus moves.
        if (!result.message.empty()) Message(result.message);
        const auto row = static_cast<std::size_t>(result.focusRow);
        const auto& controls = m_rows[row].controls;
        // A row without a field has no value control: its field list then.
        if (!controls.empty()) controls.front()->setFocus();
        else m_fields[row].setFocus();
        return;
      }
      // Leaves both `conditions` and the settings as they were.
      case CDovraSearchModel::Outcome::kCancel: EndDialog(IDCANCEL); return;
      case CDovraSearchModel::Outcome::kOk: break;
    }
    conditions = result.conditions;
    m_settings.SetSearchConditions(mode, result.kept);
    CZvVDialogBase::OnOK();
  } catch (const std::exception&) {
    const int code = errno;
    WriteTrace("[CDovraSearchDlg::OnOK] カルテ集計エラー エラーコード = %d\n", code);
    Message(FormatStdString("カルテ集計エラーでエラーがありました。 エラーコード = %d", code));
  }
}

// Puts entry 0 into all rows. OnFieldSelected removes the old value controls and works out the
// open rows again, so at the end only the first row can be used.
void CDovraSearchDlg::OnClear() {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    m_checks[i].setChecked(true);
    m_fields[i].setCurrentIndex(0);
    OnFieldSelected(static_cast<int>(i));
  }
  m_comboLogic.setCurrentIndex(0);
  // Written at once, not on OK, so cancelling afterwards does not bring the old conditions back.
  m_settings.SetSearchConditions(mode, CConditions());
}

// Gets row and control number back from the id: 40022 gives 22, so row 2 and control 2. Ids that
// lead to no row are ignored.
void CDovraSearchDlg::SpeakValueControl(QWidget* control) {
  const int id = GetDlgCtrlID(control);
  const int row = (id - kFirstValueId) / 10;
  if (row < 0 || row >= CDovraSearchModel::kRows) return;
  const int n = (id - kFirstValueId) % 10;
  const SearchFieldDef& field = m_rows[static_cast<std::size_t>(row)].field;
  ZvStopRead();
  QWidget* input = control;
  // In an editable list the typing goes to its inner line edit, so the input mode is set there.
  if (QComboBox* combo = AsCombo(control); combo && combo->lineEdit()) input = combo->lineEdit();
  ApplyInputMode(input, field.kind == 1 ? field.inputMode : 0);
  // One utterance: the row, the control's role, its text.
  std::string text = CDovraSearchModel::RowAnnouncement(field, row, n);
  const std::string role = CDovraSearchModel::ControlRole(field, row, n);
  text += (text.empty() ? "" : "　") + role;
  std::string value;
  if (QLineEdit* edit = AsEdit(control)) value = edit->text().toStdString();
  else if (QComboBox* combo = AsCombo(control)) value = combo->currentText().toStdString();
  if (!value.empty()) text += "　" + value;
  ZvSpeakFocus(text);
}

// Value controls are watched from the moment they are made. The event is passed on after speaking,
// so the control still takes the focus in the normal way.
bool CDovraSearchDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn)
    if (auto* w = qobject_cast<QWidget*>(watched)) SpeakValueControl(w);
  return CZvVDialogBase::eventFilter(watched, event);
}
