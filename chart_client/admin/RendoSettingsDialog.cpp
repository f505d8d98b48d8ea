/*
 * Shows the link settings in controls and carries them between the user and the model, which does
 * the fetching, checking and storing. OnInitDialog has the model load, then copies the stored
 * settings and the three lists into the controls. The link switch and the browse button write to
 * the held settings straight away, while the other controls are read when OK is pressed.
 */
#include "RendoSettingsDialog.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

#include "ClientMessage.h"
#include "MessageBoxService.h"
#include "TextHelpers.h"
#include "ZvVFileDialog.h"

namespace {
QLabel* Label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

// The entries must be the model's own list in its order: OnOK hands back only the current index,
// and the model looks the name up by it.
void Fill(CZvVComboBox& combo, const std::vector<std::string>& entries, const std::string& stored) {
  combo.clear();
  for (const std::string& entry : entries) combo.AddString(entry);
  combo.setCurrentIndex(CRendoSettingsModel::SelectIndex(entries, stored));
  // The open list is as wide as its widest entry.
  int widest = 50;
  const QFontMetrics metrics(combo.font());
  for (const std::string& entry : entries)
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(entry)));
  // The scroll bar's width is added so that it does not cover the widest entry: 120 pixels of text
  // with a 16 pixel bar give 168.
  combo.view()->setMinimumWidth(widest + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 32);
}
}  // namespace

CRendoSettingsDialog::CRendoSettingsDialog(IRendoSource& source, RendoKey& held, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_btnBrowse("参照(&R)..."), m_model(source, held), m_held(held) {
  setWindowTitle("ヨルベ帳への登録");
  SetTemplateSize(260, 190);
  m_checkLinked.setText("代金をヨルベ帳に登録する(&1)");
  m_checkFees[0].setText("初診料(&2)");
  m_checkFees[1].setText("治療代(&3)");
  m_checkFees[2].setText("往診料(&4)");
  m_checkFees[3].setText("雑費(&5)");
  AddControl(&m_checkLinked, kIdLinked, 7, 7, 200, 10);
  AddControl(&m_group, kIdGroup, 7, 20, 246, 142);
  AddControl(&m_checkFees[0], kIdFee0, 15, 32, 60, 10);
  AddControl(&m_comboSyosinryo, kIdSyosinryo, 80, 30, 165, 100);
  AddControl(&m_checkFees[1], kIdFee1, 15, 46, 60, 10);
  AddControl(&m_checkFees[2], kIdFee2, 15, 60, 60, 10);
  AddControl(&m_checkFees[3], kIdFee3, 15, 74, 60, 10);
  AddControl(Label("初診カルテ項目(&6)"), 1276, 15, 92, 62, 8);
  AddControl(&m_comboItem1, kIdItem1, 80, 90, 165, 100);
  AddControl(Label("再診カルテ項目(&7)"), 1279, 15, 108, 62, 8);
  AddControl(&m_comboItem2, kIdItem2, 80, 106, 165, 100);
  AddControl(Label("出納帳のパス(&7)"), 1278, 15, 126, 62, 8);
  AddControl(&m_editPath, kIdPath, 80, 124, 120, 14);
  AddControl(&m_btnBrowse, kIdBrowse, 205, 124, 40, 14);
  AddControl(&m_btnOK, kIdOk, 145, 170, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 203, 170, 50, 14);
  m_btnOK.setText("OK(&O)");
  m_btnCancel.setText("ｷｬﾝｾﾙ(&C)");
  // The list beside the first-visit fee has no label of its own; screen
  // readers name a list by its label, so an unseen one gives it the fee's.
  auto* feeLabel = new QLabel(QString::fromUtf8("初診料"), this);
  feeLabel->setBuddy(&m_comboSyosinryo);
  feeLabel->hide();
  // The clicked signal comes from the user's action and not from setChecked, so filling the switch
  // in OnInitDialog does not write to the held settings.
  QObject::connect(&m_checkLinked, &QCheckBox::clicked, this, [this] { OnLinkClicked(); });
  QObject::connect(&m_btnBrowse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

CRendoSettingsDialog::~CRendoSettingsDialog() = default;

int CRendoSettingsDialog::Message(const std::string& text) { return ClientMessage(this, text, mb::kOk); }

bool CRendoSettingsDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_checkLinked.setFocus();
  // On failure the message has been shown and the controls stay unfilled. The model remembers that
  // nothing was loaded, so OK then closes without storing.
  if (!m_model.Load([this](const std::string& text) { Message(text); })) return false;
  const RendoKey& key = m_model.Stored();
  m_editPath.SetText(key.sDBFilePath);
  Fill(m_comboSyosinryo, m_model.SyosinryoItems(), key.sSyosinryoItem);
  Fill(m_comboItem1, m_model.Item1Entries(), key.sItemName1);
  Fill(m_comboItem2, m_model.Item2Entries(), key.sItemName2);
  m_checkLinked.setChecked(key.IsLinked != 0);
  // Box i and bFlag[i] belong together here and in OnOK, so the order of the boxes set up in the
  // constructor must not change.
  for (std::size_t i = 0; i < m_checkFees.size(); ++i) m_checkFees[i].setChecked(key.bFlag[i] != 0);
  // Called directly because setChecked above does not run OnLinkClicked.
  EnableLinkControls(key.IsLinked != 0);
  ZoomToDialogScale();
  return false;
}

// The link switch itself is left out; disabled along with the rest, it could not be turned on
// again.
void CRendoSettingsDialog::EnableLinkControls(bool on) {
  for (QCheckBox& fee : m_checkFees) fee.setEnabled(on);
  for (CZvVComboBox* combo : {&m_comboSyosinryo, &m_comboItem1, &m_comboItem2}) combo->setEnabled(on);
  m_editPath.setEnabled(on);
  m_btnBrowse.setEnabled(on);
}

void CRendoSettingsDialog::OnLinkClicked() {
  m_model.SetLinked(m_checkLinked.isChecked());
  EnableLinkControls(m_checkLinked.isChecked());
}

void CRendoSettingsDialog::OnBrowse() {
  const std::string filter = FormatStdString("%sファイル(*%s)|*%s|すべてのファイル(*.*)|*.*||", "VQM", ".vqm", ".vqm");
  CZvVFileDialog dialog(true, ".vqm", nullptr, ofn::kHideReadOnly | ofn::kNoChangeDir | ofn::kOverwritePrompt,
                        filter.c_str(), this);
  if (dialog.DoModal() != IDOK) return;
  const std::string path = dialog.GetPathName();
  m_editPath.SetText(path);
  // The held settings take a browsed path now; a path typed into the box reaches them only through
  // OnOK.
  m_model.SetPath(path);
}

// Closes on every outcome but kStay, so also when the server refused or nothing was loaded. Only a
// failed check leaves the dialog open for correction.
void CRendoSettingsDialog::OnOK() {
  RendoForm form;
  form.linked = m_checkLinked.isChecked();
  for (std::size_t i = 0; i < m_checkFees.size(); ++i) form.fees[i] = m_checkFees[i].isChecked();
  // A combo without a selection gives -1, which the model treats like entry 0: no item.
  form.syosinryo = m_comboSyosinryo.currentIndex();
  form.item1 = m_comboItem1.currentIndex();
  form.item2 = m_comboItem2.currentIndex();
  form.path = m_editPath.Text();
  if (m_model.OnOK(form, [this](const std::string& text) { Message(text); }) != CRendoSettingsModel::Ok::kStay)
    done(IDOK);
}
