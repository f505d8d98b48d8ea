/*
 * Shows one template's name and items and passes each edit to CMainTemplEditModel, which holds the
 * lines and the change map. A button handler opens a dialog or asks for confirmation, calls the
 * model, then refills the list from the model's lines. Row numbers are therefore also line
 * indexes, and every handler depends on that match. OK and Cancel let the model decide whether to
 * close, stay with a refusal or ask first; the caller reads Template() and Changes() after OK.
 */
#include "MainTemplEditDlg.h"

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "TemplItemRules.h"
#include "Trace.h"
#include "TmplItemAttribDlg.h"
#include "ZvInputScope.h"

#include <cstdio>

namespace {
const char* const kButtonTexts[] = {"追加(&A)", "変更(&U)", "削除(&D)", "最初に移動", "上に移動", "下に移動", "最後に移動"};

std::string SameName(const std::string& name) {
  // snprintf stops at the buffer's end, so a very long name shortens the message instead of
  // overrunning it.
  char text[256];
  std::snprintf(text, sizeof text, "同じ名称 %s が既にあります。", name.c_str());
  return text;
}
}  // namespace

CMainTemplEditDlg::CMainTemplEditDlg(int kind, NameListed isListed, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_model(kind), m_isListed(std::move(isListed)) {
  Build();
}

CMainTemplEditDlg::CMainTemplEditDlg(int kind, const CTemplate& stored, NameListed isListed, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_model(kind, stored), m_isListed(std::move(isListed)) {
  Build();
}

void CMainTemplEditDlg::Build() {
  setWindowTitle("雛型の編集");
  SetTemplateSize(300, 200);
  m_labelName.setText("雛型の名前(&1)");
  m_labelName.setBuddy(&m_editName);
  m_editName.setAccessibleName("雛型の名前");
  AddControl(&m_labelName, -1, 7, 7, 60, 10);
  AddControl(&m_editName, kIdName, 70, 5, 150, 14);
  m_labelItems.setText("項目名（&2)");
  m_labelItems.setBuddy(&m_listItems);
  m_listItems.setAccessibleName("項目名");
  AddControl(&m_labelItems, -1, 7, 26, 60, 10);
  AddControl(&m_listItems, kIdList, 7, 38, 220, 154);
  // The order must match kButtonTexts and the m_buttons indexes connected below. Rows are 18 units
  // apart: the seventh button starts at 38 + 6 * 18 = 146 and ends at 160, where the save button
  // begins.
  const int ids[] = {kIdAdd, kIdChange, kIdDelete, kIdFirst, kIdUp, kIdDown, kIdLast};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].setText(kButtonTexts[i]);
    AddControl(&m_buttons[i], ids[i], 233, 38 + static_cast<int>(i) * 18, 60, 14);
  }
  m_btnOK.setText("保存(&O)");
  m_btnCancel.setText("キャンセル(&C)");
  AddControl(&m_btnOK, kIdOk, 233, 160, 60, 14);
  AddControl(&m_btnCancel, kIdCancel, 233, 178, 60, 14);
  connect(&m_buttons[0], &QPushButton::clicked, this, [this] { OnAdd(); });
  connect(&m_buttons[1], &QPushButton::clicked, this, [this] { OnChange(); });
  connect(&m_buttons[2], &QPushButton::clicked, this, [this] { OnDelete(); });
  // The targets are passed unchecked because MoveTo rejects bad ones: "up" on row 0 asks for -1,
  // and with nothing selected the source row itself is -1.
  connect(&m_buttons[3], &QPushButton::clicked, this, [this] { MoveTo(0); });
  connect(&m_buttons[4], &QPushButton::clicked, this, [this] { MoveTo(Selected() - 1); });
  connect(&m_buttons[5], &QPushButton::clicked, this, [this] { MoveTo(Selected() + 1); });
  connect(&m_buttons[6], &QPushButton::clicked, this,
          [this] { MoveTo(static_cast<int>(m_model.Lines().size()) - 1); });
  AddCommandUpdate(kIdChange, [this](CZvCmdUI& ui) { ui.Enable(Selected() >= 0); });
  AddCommandUpdate(kIdDelete, [this](CZvCmdUI& ui) { ui.Enable(Selected() >= 0); });
  for (int id : {kIdFirst, kIdUp}) AddCommandUpdate(id, [this](CZvCmdUI& ui) { ui.Enable(m_model.CanMoveUp(Selected())); });
  for (int id : {kIdDown, kIdLast})
    AddCommandUpdate(id, [this](CZvCmdUI& ui) { ui.Enable(m_model.CanMoveDown(Selected())); });
}

bool CMainTemplEditDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_editName.SetInputMode(1);  // hiragana
  WriteTrace("[CMainTemplEditDlg::OnInitDialog] 既存 = %d\n", m_model.IsExisting() ? 1 : 0);
  m_listItems.InsertColumn(0, "項目名", 160);
  m_listItems.InsertColumn(1, "種類", 50);
  m_listItems.InsertColumn(2, "単位", 60);
  if (m_model.IsExisting()) {
    m_editName.SetText(m_model.DisplayName());
    // The name of a stored template is fixed here; BuildTemplate uses the typed name only for a
    // new one.
    m_editName.setEnabled(false);
    FillList(0);
    m_listItems.setFocus();
  } else {
    m_editName.setFocus();
  }
  // False follows the MFC convention for a dialog that has set the focus itself.
  return false;
}

// Rebuilds all rows from the model, which keeps row and line indexes equal after an insertion,
// move or deletion. A select outside the list, such as -1 for an empty one, selects nothing.
void CMainTemplEditDlg::FillList(int select) {
  m_listItems.DeleteAllItems();
  const auto& lines = m_model.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = static_cast<int>(i);
    m_listItems.InsertItem(row, lines[i].name);
    m_listItems.SetItemText(row, 1, lines[i].IsNumeric() ? "数値" : "");
    m_listItems.SetItemText(row, 2, lines[i].unit);
    m_listItems.SetItemData(row, lines[i].kind);
  }
  if (select >= 0 && select < m_listItems.GetItemCount())
    m_listItems.setCurrentItem(m_listItems.topLevelItem(select));
}

void CMainTemplEditDlg::OnAdd() {
  CTmplItemAttribDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // One input can hold several names. The model refuses them all if one is already listed, so
  // after a refusal the list on screen is still right and needs no refill.
  const std::string taken = m_model.AddItems(SplitItemLines(dlg.m_strName), dlg.m_bNumeric, dlg.m_strUnit);
  if (!taken.empty()) {
    ClientMessage(this, SameName(taken), mb::kOk | mb::kIconWarning);
    return;
  }
  // Additions go to the end, so the last row is the newest line.
  FillList(static_cast<int>(m_model.Lines().size()) - 1);
  m_listItems.setFocus();
}

void CMainTemplEditDlg::OnChange() {
  const int k = Selected();
  if (k < 0) return;
  // This refers into the model's own vector, so it is read before ChangeItem overwrites the line.
  const TemplItemLine& line = m_model.Lines()[static_cast<std::size_t>(k)];
  CTmplItemAttribDlg dlg(line.name, line.IsNumeric(), line.unit, this);
  if (dlg.DoModal() != IDOK) return;
  const std::string taken = m_model.ChangeItem(k, dlg.m_strName, dlg.m_bNumeric, dlg.m_strUnit);
  if (!taken.empty()) {
    ClientMessage(this, SameName(taken), mb::kOk | mb::kIconWarning);
    return;
  }
  FillList(k);
  m_listItems.setFocus();
}

void CMainTemplEditDlg::OnDelete() {
  const int k = Selected();
  if (k < 0) return;
  if (ClientMessage(this, "削除してよろしいですか？", mb::kOkCancel | mb::kIconQuestion) != IDOK) return;
  // DeleteItem must run first: it returns the row to select. Deleting row 2 of three rows gives 1,
  // and deleting the only row gives -1.
  FillList(m_model.DeleteItem(k));
  m_listItems.setFocus();
}

void CMainTemplEditDlg::MoveTo(int target) {
  const int from = Selected();
  if (from < 0 || target < 0 || target >= static_cast<int>(m_model.Lines().size()) || target == from) return;
  m_model.MoveItem(from, target);
  FillList(target);
  m_listItems.setFocus();
}

void CMainTemplEditDlg::OnOK() {
  std::string refusal;
  switch (m_model.Save(m_editName.Text(), m_isListed, refusal)) {
    case CMainTemplEditModel::Ending::kOk: CZvVDialogBase::OnOK(); return;
    case CMainTemplEditModel::Ending::kStay: ClientMessage(this, refusal, mb::kOk | mb::kIconWarning); return;
    // An empty name or an unchanged template ends as a cancel, so the manager sends no request for
    // it.
    default: EndDialog(IDCANCEL); return;
  }
}

void CMainTemplEditDlg::OnCancel() {
  std::string refusal;
  switch (m_model.Cancel(m_editName.Text(), refusal)) {
    case CMainTemplEditModel::Ending::kStay: ClientMessage(this, refusal, mb::kOk | mb::kIconWarning); return;
    case CMainTemplEditModel::Ending::kAsk:
      if (ClientMessage(this, "項目が更新されています。保存せず終了してよろしいですか？",
                        mb::kOkCancel | mb::kIconQuestion) != IDOK)
        return;
      // The user agreed to lose the changes, so this goes on to the normal cancel below.
      break;
    default: break;
  }
  CZvVDialogBase::OnCancel();
}
