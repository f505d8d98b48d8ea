/*
 * Shows the model's rows in a list and hands one patient back in m_chosen. OnInitDialog fills the
 * model and inserts its rows in their order, so a list row number is also the row number that
 * Chosen and FindByReading work with. Enter in the reading field jumps to the first match; Enter
 * or a double click in the list accepts the selected row.
 */
#include "PersonListDialog.h"

#include <QTimer>

#include "AppContext.h"
#include "AppointDialogHost.h"
#include "VoiceReader.h"

CPersonListDialog::CPersonListDialog(IAppointDialogHost& host, QWidget* parent)
    : CAppointDialogBase(kTemplateId, parent), m_host(host) {
  Build();
}

CPersonListDialog::CPersonListDialog(IAppointDialogHost& host, QWidget* parent, std::vector<CPerson> patients)
    : CAppointDialogBase(kTemplateId, parent), m_host(host), m_model(std::move(patients)) {
  Build();
}

CPersonListDialog::~CPersonListDialog() = default;

void CPersonListDialog::Build() {
  setWindowTitle("顧客一覧");
  SetTemplateSize(420, 220);
  m_labelReading.setText("フリガナ");
  m_labelReading.setBuddy(&m_editReading);
  m_editReading.SetSpeechName("フリガナ");
  m_editReading.SetInputMode(2);
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  AddControl(&m_labelReading, -1, 7, 9, 40, 10);
  AddControl(&m_editReading, kIdReading, 50, 7, 150, 13);
  AddControl(&m_list, kIdList, 7, 26, 406, 166);
  AddControl(&m_btnOK, kIdOk, 303, 199, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 363, 199, 50, 14);
  m_list.setAccessibleName("顧客一覧");
  connect(&m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

bool CPersonListDialog::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  m_list.DeleteAllItems();
  m_list.setColumnCount(0);
  const struct {
    const char* header;
    int width;
  } columns[] = {{"名前", 150}, {"フリガナ", 150}, {"性別", 50}, {"年齢", 50}, {"住所１", 200}, {"住所２", 200}};
  for (int c = 0; c < 6; ++c) m_list.InsertColumn(c, columns[c].header, columns[c].width);
  std::string message;
  switch (m_model.Fill(m_host, message)) {
    // Without a connection or chart database there is nothing to pick, so the rows, the spoken
    // count and the focus are skipped. A failed request instead goes on with an empty list and
    // stays open.
    case CPersonListModel::Load::kUnavailable:
      Message(message);
      // The dialog closes itself once it is up.
      QTimer::singleShot(0, this, [this] { EndDialog(IDCANCEL); });
      return true;
    case CPersonListModel::Load::kFailed: Message(message); break;
    case CPersonListModel::Load::kShown: break;
  }
  const auto& rows = m_model.Rows();
  // The list must stay in this order: sorting it on its own would make OnOK return a different
  // patient from the one selected.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const auto& row = rows[static_cast<std::size_t>(r)];
    m_list.InsertItem(r, row.name);
    m_list.SetItemText(r, 1, row.kana);
    m_list.SetItemText(r, 2, row.sex);
    m_list.SetItemText(r, 3, row.age);
    m_list.SetItemText(r, 4, row.address1);
    m_list.SetItemText(r, 5, row.address2);
    m_list.SetItemData(r, r);
  }
  if (!rows.empty()) SelectRow(0);
  if (CVoiceReader* voice = AppContext().VoiceReader()) voice->ReadText(m_model.CountSpeech(), 0, 1);
  // The focus is placed before the window shows, so that it opens on this
  // control alone and it is said once.
  m_list.setFocus(Qt::OtherFocusReason);
  return true;
}

void CPersonListDialog::SelectRow(int row) {
  QTreeWidgetItem* item = m_list.topLevelItem(row);
  // The item is null when the row does not exist.
  if (!item) return;
  m_list.setCurrentItem(item);
  item->setSelected(true);
  m_list.scrollToItem(item);
}

bool CPersonListDialog::OnEnter(QWidget* focus) {
  if (focus == &m_list || m_list.isAncestorOf(focus)) {
    // With no row selected, Enter does not close the dialog.
    if (m_list.GetFirstSelectedRow() < 0) return false;
    OnOK();
    return true;
  }
  if (focus != &m_editReading) return false;
  const int row = m_model.FindByReading(m_editReading.Text());
  if (row < 0) return false;
  SelectRow(row);
  // The focus moves to the list, so a second Enter accepts the row just found.
  m_list.setFocus(Qt::OtherFocusReason);
  return true;
}

void CPersonListDialog::OnOK() {
  // Without a selection Chosen returns an empty patient, and the dialog still ends with OK.
  m_chosen = m_model.Chosen(m_list.GetFirstSelectedRow());
  CAppointDialogBase::OnOK();
}
