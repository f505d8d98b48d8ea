/*
 * Finds a patient, lists that patient's appointments and lets each be opened and changed. OnSearch
 * asks the model for patients, lets the user pick in CPersonListDialog when there are several, and
 * ends in ListAppointments, which fills the grid and m_rows together. Grid row 0 is the header, so
 * grid row n shows m_rows[n - 1]; ShowAppoint depends on this to fetch, edit and save the right
 * record.
 */
#include "SearchDialog.h"

#include "AppContext.h"
#include "AppointDialogHost.h"
#include "AppointDlg.h"
#include "PersonListDialog.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"

namespace {
const char* const kHeaders[4] = {"日付", "時刻", "分類", "備考"};
const int kWidths[4] = {100, 50, 100, 230};
}  // namespace

CSearchDialog::CSearchDialog(IAppointDialogHost& host, QWidget* parent)
    : CAppointDialogBase(kTemplateId, parent), m_model(host), m_host(host) {
  setWindowTitle("予約検索");
  SetTemplateSize(340, 220);
  m_labelText.setText("名前またはフリガナ");
  m_labelText.setBuddy(&m_cbText);
  m_cbText.setEditable(true);
  m_cbText.setInsertPolicy(QComboBox::NoInsert);
  m_labelDirection.setText("方向");
  m_labelDirection.setBuddy(&m_cbDirection);
  m_btnSearch.setText("検索(&S)");
  m_labelName.setText("名前");
  m_labelCount.setText("ヒット件数");
  m_btnOK.setText("閉じる(&C)");
  m_btnCancel.setText("キャンセル");
  // The visible button at the bottom is the OK button, labelled as close, so pressing it runs OnOK
  // and stores the direction.
  m_btnCancel.hide();
  AddControl(&m_labelText, -1, 7, 9, 80, 10);
  AddControl(&m_cbText, kIdText, 90, 7, 130, 120);
  AddControl(&m_labelDirection, -1, 226, 9, 20, 10);
  AddControl(&m_cbDirection, kIdDirection, 250, 7, 50, 80);
  AddControl(&m_btnSearch, kIdSearch, 90, 25, 50, 14);
  AddControl(&m_labelName, -1, 7, 45, 30, 10);
  AddControl(&m_name, kIdName, 40, 45, 150, 10);
  AddControl(&m_labelCount, -1, 200, 45, 50, 10);
  AddControl(&m_count, kIdCount, 252, 45, 60, 10);
  AddControl(&m_grid, kIdGrid, 7, 60, 326, 130);
  AddControl(&m_btnOK, kIdOk, 283, 198, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 283, 198, 1, 1);
  connect(&m_btnSearch, &QPushButton::clicked, this, [this] { OnSearch(); });
  // The activated signal comes from the user's choice and not from setCurrentIndex, so setting the
  // direction in OnInitDialog does not start a listing.
  connect(&m_cbDirection, qOverload<int>(&QComboBox::activated), this, [this] { ListAppointments(); });
  m_grid.setAccessibleName("予約検索結果");
  connect(&m_grid, &QAbstractItemView::doubleClicked, this, [this] { ShowAppoint(); });
}

bool CSearchDialog::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  m_cbText.SetSpeechInfo("名前またはフリガナ", 2, 0);
  Fill(m_cbText, m_model.History(), "");
  m_cbDirection.SetSpeechInfo("方向", 0, 0);
  m_cbDirection.clear();
  for (const char* d : CSearchDialogModel::kDirections) m_cbDirection.addItem(QString::fromUtf8(d));
  m_cbDirection.setCurrentIndex(m_model.Direction());
  m_grid.InitLogPixels();
  // The header and one blank row. Until a search fills m_rows, ShowAppoint ignores the blank one.
  m_grid.SetRows(2);
  m_grid.SetCols(4);
  m_grid.SetFixedRows(1);
  m_grid.SetFixedCols(0);
  // The user's colours, the header row white on dark blue.
  m_grid.SetForeColor(AppFontColor());
  m_grid.SetBackColor(AppBackColor());
  m_grid.SetBackColorBkg(AppBackColor());
  // Blue is the high byte in these colour values and red the low one.
  m_grid.SetBackColorFixed(0x7F0000);
  m_grid.SetForeColorFixed(0xFFFFFF);
  const double zoom = AppContext().DialogScale();
  for (int c = 0; c < 4; ++c) {
    m_grid.SetTextMatrix(0, c, kHeaders[c]);
    // At a scale of 1.5 the last column becomes 230 * 1.5 = 345 pixels wide.
    m_grid.SetColWidthPixels(c, static_cast<int>(kWidths[c] * zoom));
  }
  ZoomToDialogScale();
  // The focus is placed before the window shows, so that it opens on this
  // control alone and it is said once.
  m_cbText.setFocus(Qt::OtherFocusReason);
  return true;
}

bool CSearchDialog::OnEnter(QWidget* focus) {
  // An editable combo box has an inner edit that can hold the focus, hence the test for a child as
  // well.
  if (focus == &m_cbText || m_cbText.isAncestorOf(focus)) {
    m_btnSearch.setFocus(Qt::OtherFocusReason);
    OnSearch();
    return true;
  }
  if (focus == &m_grid || m_grid.isAncestorOf(focus)) {
    ShowAppoint();
    return true;
  }
  return false;
}

void CSearchDialog::OnSearch() {
  std::vector<std::string> history;
  // The history is read back from the combo box, so names added by earlier searches in this dialog
  // are kept.
  for (int i = 0; i < m_cbText.count(); ++i) history.push_back(m_cbText.itemText(i).toStdString());
  const std::string typed = m_cbText.Text();
  std::vector<CPerson> patients;
  std::string message;
  const auto found = m_model.FindPatients(typed, history, patients, message);
  // The list is refilled before the result is examined, because FindPatients adds a new name even
  // when its request then fails.
  Fill(m_cbText, history, typed);
  if (found == CSearchDialogModel::Search::kFailed) {
    Message(message);
    return;
  }
  if (found == CSearchDialogModel::Search::kChoose) {
    CPersonListDialog list(m_host, this, patients);
    if (list.DoModal() != IDOK) return;
    m_model.Choose(list.m_chosen);
  }
  ListAppointments();
}

void CSearchDialog::SetRow(long row, const CSearchDialogModel::GridRow& cells) {
  m_grid.SetTextMatrix(row, 0, cells.date);
  m_grid.SetTextMatrix(row, 1, cells.time);
  m_grid.SetTextMatrix(row, 2, cells.category);
  m_grid.SetTextMatrix(row, 3, cells.remarks);
  m_grid.SetRowData(row, cells.id);
}

void CSearchDialog::ListAppointments() {
  // With no patient chosen the model returns an empty, successful listing, which clears the grid
  // and shows a count of 0.
  const CSearchDialogModel::Listing listing = m_model.List(m_cbDirection.currentIndex());
  if (!listing.ok) {
    Message(listing.message);
    return;
  }
  m_name.setText(QString::fromStdString(m_model.chosenName));
  m_count.setText(QString::fromStdString(listing.countText));
  if (CVoiceReader* voice = AppContext().VoiceReader()) voice->ReadText(listing.speech, 0, 0);
  // m_rows keeps the record ids and must change together with the grid.
  m_rows = listing.rows;
  m_grid.SetRows(static_cast<long>(m_rows.size()) + 1);
  for (std::size_t r = 0; r < m_rows.size(); ++r) SetRow(static_cast<long>(r) + 1, m_rows[r]);
}

void CSearchDialog::ShowAppoint() {
  const long row = m_grid.GetRow();
  // Row 0 is the header; with three appointments, rows 1 to 3 are accepted.
  if (row < 1 || row > static_cast<long>(m_rows.size())) return;
  // A reference into m_rows, used again after the dialog closes; nothing may replace m_rows in
  // between.
  CSearchDialogModel::GridRow& cells = m_rows[static_cast<std::size_t>(row - 1)];
  CAppointData record;
  std::string message;
  // The record is fetched anew because the row holds little more than display text and the id.
  if (m_model.Fetch(cells.id, record, message) != 0) {
    Message(message);
    return;
  }
  CAppointDlg dialog(m_host, this, CAppointDlgModel::kChange, CAppointDlgModel::kTime);
  dialog.m_model.record = record;
  // The record's own date and time, not the text the grid shows.
  dialog.m_model.date = record.date;
  if (dialog.DoModal() != IDOK) return;
  // Save brings cells up to date after a successful update, so on an error the grid row stays as
  // it was.
  if (m_model.Save(dialog.m_model.record, dialog.m_model.Changed(), cells, message) != 0) {
    Message(message);
    return;
  }
  SetRow(row, cells);
}

void CSearchDialog::OnOK() {
  m_model.SaveDirection(m_cbDirection.currentIndex());
  CAppointDialogBase::OnOK();
}
