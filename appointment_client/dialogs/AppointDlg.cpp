/*
 * Connects the widgets of the appointment dialog to its model, which holds the record and makes
 * the decisions. Opening lets the model compute lists and texts and copies them into the boxes; OK
 * collects the boxes' texts and hands them back for checking. The model, kBoxInfo, m_boxes and
 * m_labels share one box numbering, so a change of order has to be made in all of them.
 */
#include "AppointDlg.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "AppointDialogHost.h"
#include "PersonListDialog.h"

namespace {
struct BoxInfo {
  int id;
  const char* label;
  int inputMode;
};
// In the model's box order.
const BoxInfo kBoxInfo[CAppointDlgModel::kBoxCount] = {
    {CAppointDlg::kIdTime, "時刻", 0},      {CAppointDlg::kIdName, "名前", 1},
    {CAppointDlg::kIdYomi, "フリガナ", 2},  {CAppointDlg::kIdCategory, "分類", 1},
    {CAppointDlg::kIdPersonId, "顧客番号", 0}, {CAppointDlg::kIdTelephone, "電話番号", 0},
    {CAppointDlg::kIdMemo, "備考", 1},
};
}  // namespace

CAppointDlg::CAppointDlg(IAppointDialogHost& host, QWidget* parent, int mode, int firstField)
    : CAppointDialogBase(kTemplateId, parent), m_model(host.AppointSettings(), mode, firstField), m_host(host) {
  setWindowTitle("予約の登録");
  SetTemplateSize(262, 172);
  // This order must follow the model's Box enum, since the model's box numbers index the array
  // directly.
  m_boxes = {&m_cbTime, &m_cbName, &m_cbYomi, &m_cbCategory, &m_cbPersonId, &m_cbTelephone, &m_cbMemo};
  m_btnCustomers.setText("顧客一覧(&L)");
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  for (int b = 0; b < CAppointDlgModel::kBoxCount; ++b) {
    const BoxInfo& info = kBoxInfo[b];
    QLabel& label = m_labels[static_cast<std::size_t>(b)];
    label.setText(info.label);
    label.setBuddy(m_boxes[static_cast<std::size_t>(b)]);
    m_boxes[static_cast<std::size_t>(b)]->setEditable(true);
    m_boxes[static_cast<std::size_t>(b)]->setInsertPolicy(QComboBox::NoInsert);
    // Rows are 18 units apart: the customer number, box 4, lies at 7 + 4 * 18 = 79 and shares its
    // row with the customer list button.
    const int y = 7 + b * 18;
    AddControl(&label, -1, 7, y + 2, 50, 10);
    AddControl(m_boxes[static_cast<std::size_t>(b)], info.id, 60, y, 130, 120);
    if (b == CAppointDlgModel::kPersonId) AddControl(&m_btnCustomers, kIdCustomers, 196, y, 60, 14);
  }
  AddControl(&m_btnOK, kIdOk, 146, 150, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 206, 150, 50, 14);
  connect(&m_btnCustomers, &QPushButton::clicked, this, [this] { OnCustomers(); });
}

CAppointDlg::~CAppointDlg() = default;

// The caller has to set the model's record and date before this runs, because Open copies the
// record and Title formats the date.
bool CAppointDlg::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  // The downcast is valid because these five pointers refer to CZvVComboBox members. The two
  // number boxes are of another class and get SetRangeInfo instead.
  for (int b : {CAppointDlgModel::kTime, CAppointDlgModel::kName, CAppointDlgModel::kYomi, CAppointDlgModel::kCategory,
                CAppointDlgModel::kMemo})
    static_cast<CZvVComboBox*>(m_boxes[static_cast<std::size_t>(b)])->SetSpeechInfo(kBoxInfo[b].label, kBoxInfo[b].inputMode, 0);
  m_cbPersonId.SetRangeInfo("顧客番号", 0, 0, -1, 8);
  m_cbTelephone.SetRangeInfo("電話番号", 0, 0, -1, 20);
  m_model.Open();
  ShowBoxes();
  setWindowTitle(QString::fromStdString(m_model.Title()));
  // The box the model names takes the focus before the window shows, so the
  // window opens on it alone (and says it once).
  QComboBox* first = m_boxes[static_cast<std::size_t>(m_model.FocusBox())];
  first->setFocus(Qt::OtherFocusReason);
  if (first->lineEdit()) first->lineEdit()->selectAll();
  return true;
}

void CAppointDlg::ShowBoxes() {
  for (int b = 0; b < CAppointDlgModel::kBoxCount; ++b) ShowBox(b);
}

// Replaces both list and text with the model's state, so anything typed in this box since the last
// fill is lost.
void CAppointDlg::ShowBox(int box) {
  const auto& state = m_model.State(box);
  Fill(*m_boxes[static_cast<std::size_t>(box)], state.list, state.text);
}

// Enter on the customer button opens the list; any other control returns false and falls back to
// the base class's handling, where a one-line box triggers OK.
bool CAppointDlg::OnEnter(QWidget* focus) {
  if (focus != &m_btnCustomers) return false;
  OnCustomers();
  return true;
}

void CAppointDlg::OnCustomers() {
  CPersonListDialog list(m_host, this);
  // Leaving the list without OK changes neither the record nor the boxes.
  if (list.DoModal() != IDOK) return;
  m_model.TakeCustomer(list.m_chosen);
  // Only the customer's boxes: the time and the category stay as typed.
  for (int box : CAppointDlgModel::kCustomerBoxes) ShowBox(box);
  m_cbName.setFocus(Qt::OtherFocusReason);
}

// Passes the texts to the model in one go. If the model refuses them, its message is shown, the
// box it names gets the focus and the dialog stays open; the base OnOK is reached only after the
// model has accepted the input.
void CAppointDlg::OnOK() {
  std::array<CAppointDlgModel::BoxInput, CAppointDlgModel::kBoxCount> input;
  for (int b = 0; b < CAppointDlgModel::kBoxCount; ++b) {
    const QComboBox& box = *m_boxes[static_cast<std::size_t>(b)];
    // Picked tells the model whether the text came from the list, which keeps chosen entries from
    // being added to the history again.
    input[static_cast<std::size_t>(b)] = {box.currentText().toStdString(), Picked(box)};
  }
  const CAppointDlgModel::OkResult result = m_model.OnOK(input);
  if (!result.ok) {
    Message(result.message);
    m_boxes[static_cast<std::size_t>(result.focus)]->setFocus(Qt::OtherFocusReason);
    return;
  }
  CAppointDialogBase::OnOK();
}
