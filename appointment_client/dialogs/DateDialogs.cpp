/*
 * Puts the two date models behind number fields. OnInitDialog hands the caller's dates to the
 * model and shows its numbers; OnOK reads the fields through FieldNumber and lets the model judge
 * them. A refusal shows the message, moves the focus to the field the model names and leaves the
 * dialog open. On success the results are copied to the public members before the base OnOK runs,
 * so the caller sets those members beforehand and reads them afterwards.
 */
#include "DateDialogs.h"

#include "KyusinData.h"

namespace {
const char* const kPartLabels[3] = {"年", "月", "日"};
const int kLimits[3] = {4, 2, 2};

void SetupNumber(CZvIntegerEdit& edit, const std::string& name, int digits) {
  edit.SetRange(0, 0, -1, digits);
  edit.SetSpeechName(name);
}
}  // namespace

// Empty or unreadable text gives -1, which lies below every minimum the models test, so it is
// refused with the ordinary range message and needs no check of its own.
int FieldNumber(const CZvIntegerEdit& edit) {
  bool ok = false;
  const int n = edit.text().trimmed().toInt(&ok);
  return ok ? n : -1;
}

CMoveDateDlg::CMoveDateDlg(QWidget* parent, int mode) : CAppointDialogBase(kTemplateId, parent), m_model(mode) {
  setWindowTitle("Day指定");
  SetTemplateSize(186, 64);
  const char* const labels[3] = {"Year(&Y)", "Month(&M)", "Day(&D)"};
  const char* const names[3] = {"Year", "Month", "Day"};
  const int ids[3] = {kIdYear, kIdMonth, kIdDay};
  for (int i = 0; i < 3; ++i) {
    m_labels[i].setText(labels[i]);
    m_labels[i].setBuddy(&m_edits[i]);
    SetupNumber(m_edits[i], names[i], kLimits[i]);
    AddControl(&m_labels[i], i == 2 ? kIdDayLabel : -1, 7 + i * 60, 7, 50, 10);
    AddControl(&m_edits[i], ids[i], 7 + i * 60, 19, 50, 13);
  }
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  AddControl(&m_btnOK, kIdOk, 67, 42, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 127, 42, 50, 14);
}

bool CMoveDateDlg::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  m_model.Open(m_date);
  m_edits[0].setText(QString::number(m_model.year));
  m_edits[1].setText(QString::number(m_model.month));
  m_edits[2].setText(QString::number(m_model.day));
  m_labels[2].setVisible(m_model.ShowsDay());
  // The day field is hidden, not left out: in month mode it still holds the 1 from Open, and OnOK
  // still reads it, but the model puts 1 in its place anyway.
  m_edits[2].setVisible(m_model.ShowsDay());
  // The focus is placed before the window shows, so that it opens on this
  // control alone and it is said once.
  m_edits[0].setFocus(Qt::OtherFocusReason);
  m_edits[0].selectAll();
  return true;
}

void CMoveDateDlg::OnOK() {
  const DateCheck check = m_model.OnOK(FieldNumber(m_edits[0]), FieldNumber(m_edits[1]), FieldNumber(m_edits[2]));
  if (!check.ok) {
    Message(check.message);
    // The model's Field values follow the order of m_edits, so the focus number serves as an
    // index.
    m_edits[static_cast<std::size_t>(check.focus)].setFocus(Qt::OtherFocusReason);
    return;
  }
  m_date = m_model.date;
  CAppointDialogBase::OnOK();
}

CKyusinSettingsDlg::CKyusinSettingsDlg(QWidget* parent) : CAppointDialogBase(kTemplateId, parent) {
  setWindowTitle("休診日の一括設定");
  SetTemplateSize(250, 80);
  m_labelKind.setText("休診の種別");
  m_labelKind.setBuddy(&m_cbKind);
  m_cbKind.SetSpeechInfo("休診の種別", 0, 0);
  AddControl(&m_labelKind, -1, 7, 9, 50, 10);
  AddControl(&m_cbKind, kIdKind, 60, 7, 80, 80);
  m_labelTo.setText("～");
  for (int i = 0; i < 6; ++i) {
    const int part = i % 3;
    // Fields 0 to 2 are the start date, 3 to 5 the end date: i = 4 gives part 1 and x = 130 + 38 =
    // 168.
    const int x = (i < 3 ? 7 : 130) + part * 38;
    // The unit after each field is no label of it: a screen reader would
    // read a start field and an end field alike by it ("年"), not by the
    // field's own name.
    m_labels[i].setText(kPartLabels[part]);
    SetupNumber(m_edits[i], std::string(i < 3 ? "開始" : "終了") + kPartLabels[part], kLimits[part]);
    AddControl(&m_edits[i], kIds[i], x, 30, part == 0 ? 22 : 14, 13);
    AddControl(&m_labels[i], -1, x + (part == 0 ? 24 : 16), 32, 10, 10);
    if (i == 2) AddControl(&m_labelTo, -1, 118, 32, 10, 10);
  }
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  AddControl(&m_btnOK, kIdOk, 132, 58, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 192, 58, 50, 14);
}

bool CKyusinSettingsDlg::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  // The model needs both dates before Open, which splits them into the six numbers shown below.
  m_model.start = m_start;
  m_model.end = m_end;
  m_model.Open();
  m_cbKind.clear();
  // The position in the list is the kind's number, which OnOK reads back as the current index.
  for (int k = 0; k < 5; ++k) m_cbKind.addItem(QString::fromUtf8(KyusinKindNames[k]));
  m_cbKind.setCurrentIndex(m_nKind);
  for (int i = 0; i < 6; ++i) m_edits[i].setText(QString::number(m_model.numbers[i]));
  // The focus is placed before the window shows, so that it opens on this
  // control alone and it is said once.
  m_cbKind.setFocus(Qt::OtherFocusReason);
  return true;
}

void CKyusinSettingsDlg::OnOK() {
  int numbers[6];
  for (int i = 0; i < 6; ++i) numbers[i] = FieldNumber(m_edits[i]);
  const DateCheck check = m_model.OnOK(numbers, m_cbKind.currentIndex());
  if (!check.ok) {
    Message(check.message);
    m_edits[static_cast<std::size_t>(check.focus)].setFocus(Qt::OtherFocusReason);
    return;
  }
  m_start = m_model.start;
  m_end = m_model.end;
  m_nKind = m_model.kind;
  CAppointDialogBase::OnOK();
}
