/*
 * Shows the model's offered items in a combo box and its chosen items in a list, and passes button
 * clicks on to the model. After a change the list widget is rebuilt from the model, so a widget
 * row is also an index into the model's list. The chosen items reach the caller only through OK.
 */
#include "SummaryItemDlg.h"

#include "AppContext.h"
#include "ClientMessage.h"
#include "DovraIniFile.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "TemplateCatalog.h"

CSummaryItemDlg::CSummaryItemDlg(ITemplateCatalog& catalog, CDovraIniFile& settings, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent),
      m_btnAdd("追加(&A)"),
      m_btnDelete("削除(&D)"),
      m_catalog(catalog),
      m_settings(settings) {
  setWindowTitle("集計項目追加");
  SetTemplateSize(260, 170);
  m_labelItems.setText("項目(&1)");
  m_labelItems.setBuddy(&m_comboItems);
  m_labelList.setText("追加された項目(&2)");
  m_labelList.setBuddy(&m_list);
  m_comboItems.SetSpeech("項目", 0, 0);
  m_list.setAccessibleName("追加された項目");
  AddControl(&m_labelItems, -1, 7, 7, 200, 9);
  AddControl(&m_comboItems, kIdItems, 7, 17, 190, 14);
  AddControl(&m_btnAdd, kIdAdd, 203, 17, 50, 14);
  AddControl(&m_labelList, -1, 7, 37, 200, 9);
  AddControl(&m_list, kIdList, 7, 47, 190, 95);
  AddControl(&m_btnDelete, kIdDelete, 203, 47, 50, 14);
  AddControl(&m_btnOK, kIdOk, 147, 150, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 203, 150, 50, 14);
  connect(&m_btnAdd, &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(&m_btnDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  // The list says the chosen item as the cursor reaches it.
  connect(&m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    // FillList changes the current row too, so the focus test keeps rebuilds started from
    // elsewhere silent.
    if (m_list.hasFocus() && !text.isEmpty()) ZvSpeakFocus(text.toStdString());
  });
}

CSummaryItemDlg::~CSummaryItemDlg() = default;

void CSummaryItemDlg::Message(const std::string& text) {
  ClientMessage(this, text, mb::kOk | mb::kIconInformation);
}

bool CSummaryItemDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  // A failed request is reported, but the entries loaded before it stay on offer.
  if (m_model.LoadEntries(m_catalog) != 0) Message(m_catalog.LastErrorText());
  for (const CSummaryItemModel::Entry& entry : m_model.entries) m_comboItems.AddString(entry.text);
  m_comboItems.setCurrentIndex(m_model.entries.empty() ? -1 : 0);
  std::vector<SearchFieldDef> saved;
  m_settings.GetSummaryItems(saved);
  // Must follow LoadEntries, because saved items are tied to the entries by index.
  m_model.LoadSaved(saved);
  FillList(-1);
  return true;
}

void CSummaryItemDlg::FillList(int select) {
  m_list.clear();
  for (const CSummaryItemModel::ListEntry& listed : m_model.list) m_list.addItem(QString::fromStdString(listed.text));
  if (select >= 0) m_list.setCurrentRow(select);
}

void CSummaryItemDlg::OnAdd() {
  const std::size_t before = m_model.list.size();
  const std::string message = m_model.Add(m_comboItems.currentIndex(), m_settings.GetMaxHistorys());
  if (!message.empty()) Message(message);
  // An empty message does not prove an addition, since an invalid index gives one too; the size
  // does. A new item goes to the top, hence row 0.
  if (m_model.list.size() != before) FillList(0);
}

void CSummaryItemDlg::OnDelete() {
  const int row = m_list.currentRow();
  if (row < 0) return;
  // Selects the row that moved into the gap, or the new last row; -1 selects nothing when the list
  // is now empty.
  FillList(m_model.Delete(row));
}

void CSummaryItemDlg::OnOK() {
  items = m_model.Items();
  CZvVDialogBase::OnOK();
}
