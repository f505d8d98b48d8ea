/*
 * Connects six colour fields and two named-colour lists with CZvColorSettingModel, which holds the
 * state. A list change goes to the model, reloads the fields and recolours the dialog as a
 * preview; a field losing focus recolours it only if the model accepts the texts. The settings
 * receive the colours only in OnOK. Fields, names and IDs share one order, text red, green, blue
 * and then background, so side * 3 + k finds each.
 */
#include "ZvColorSettingDlg.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "WindowHelpers.h"
#include "ZvInifileBase.h"
#include "ZvSettingInfoBase.h"

#include <QLabel>

namespace {

const char* const kFieldNames[6] = {"文字色の赤のエディット", "文字色の緑のエディット", "文字色の青のエディット",
                                    "背景色の赤のエディット", "背景色の緑のエディット", "背景色の青のエディット"};

QLabel* label(const char* text) { return new QLabel(QString::fromUtf8(text)); }

}  // namespace

void CZvColorField::focusInEvent(QFocusEvent* event) {
  CZvIntegerEdit::focusInEvent(event);
  if (onFocusIn) onFocusIn();
}

void CZvColorField::focusOutEvent(QFocusEvent* event) {
  CZvIntegerEdit::focusOutEvent(event);
  if (onFocusOut) onFocusOut();
}

std::string CZvColorSettingDlg::FieldSpeechName(int id) {
  return id >= kIdTextRed && id < kIdTextRed + 6 ? kFieldNames[id - kIdTextRed] : "";
}

CZvColorSettingDlg::CZvColorSettingDlg(QWidget* parent) : CZvVDialogBase(kTemplateId, parent) {
  setWindowTitle("文字色・背景色設定");
  SetTemplateSize(176, 110);
  AddControl(label("文字色"), kStaticId, 7, 9, 38, 10);
  AddControl(&m_comboText, kIdTextList, 48, 7, 120, 150);
  const char* primaries[3] = {"赤", "緑", "青"};
  for (int side = 0; side < 2; ++side) {
    const int y = side == 0 ? 26 : 66;
    if (side == 1) {
      AddControl(label("背景色"), kStaticId, 7, 49, 38, 10);
      AddControl(&m_comboBack, kIdBackList, 48, 47, 120, 150);
    }
    for (int k = 0; k < 3; ++k) {
      AddControl(label(primaries[k]), kStaticId, 48 + k * 41, y + 2, 12, 10);
      // For the blue of the background, side 1 and k 2 give field 5, ID 1020, at x 142 and y 66.
      AddControl(&m_edit[side * 3 + k], kIdTextRed + side * 3 + k, 60 + k * 41, y, 26, 12);
    }
  }
  AddControl(&m_btnOK, kIdOk, 62, 89, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 118, 89, 50, 14);

  // Both lists take the table's order, because a list index is passed to the model as a table
  // index.
  for (const auto& named : kNamedColors) {
    m_comboText.addItem(QString::fromUtf8(named.name));
    m_comboBack.addItem(QString::fromUtf8(named.name));
  }
  for (int i = 0; i < 6; ++i) {
    // The label before each field says only the primary; the name says whose.
    m_edit[i].setAccessibleName(QString::fromUtf8(kFieldNames[i]));
    m_edit[i].onFocusIn = [i] {
      // The field's name after the screen reader's own reading.
      ZvSpeakFocus(kFieldNames[i]);
    };
    m_edit[i].onFocusOut = [this, i] { OnFieldKillFocus(i); };
  }
  // Connected only after the lists are filled: adding the first item to an empty QComboBox changes
  // its current index, which would run OnSelChange during construction.
  QObject::connect(&m_comboText, &QComboBox::currentIndexChanged, this,
                   [this] { OnSelChange(CZvColorSettingModel::Text); });
  QObject::connect(&m_comboBack, &QComboBox::currentIndexChanged, this,
                   [this] { OnSelChange(CZvColorSettingModel::Back); });
}

bool CZvColorSettingDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_model.Init(AppFontColor(), AppBackColor());
  for (auto& edit : m_edit) {
    edit.SetRange(0, 0, 255, 3);
    edit.SetInputMode(0);
  }
  for (auto side : {CZvColorSettingModel::Text, CZvColorSettingModel::Back}) {
    QComboBox& combo = Combo(side);
    // Blocked so that setting the index does not run OnSelChange, which would read the fields
    // before LoadFields has filled them.
    const QSignalBlocker block(combo);
    combo.setCurrentIndex(m_model.State(side).selection);
  }
  LoadFields();
  Preview();
  m_comboText.setFocus();

  // Laid out once at the program's dialog factor, whatever the zoom keys do.
  CZvSettingInfoBase* zoom = ZoomSettings();
  // Zoom is switched on just for the layout below and then put back, so the setting is the same
  // afterwards.
  const int wasEnabled = zoom ? zoom->m_bZoomEnabled : 0;
  if (zoom) zoom->m_bZoomEnabled = 1;
  InitLayout();
  m_layout.SetScale(AppContext().DialogScale());
  m_layout.RepositionControls();
  if (zoom) zoom->m_bZoomEnabled = wasEnabled;
  return false;
}

void CZvColorSettingDlg::OnSelChange(CZvColorSettingModel::Side side) {
  // What was typed on either side stays when the fields are reloaded.
  for (auto s : {CZvColorSettingModel::Text, CZvColorSettingModel::Back})
    m_model.FieldsChanged(s, m_edit[s * 3].Text(), m_edit[s * 3 + 1].Text(), m_edit[s * 3 + 2].Text());
  // Comes after FieldsChanged: the other way round, choosing the last entry would take over the
  // old named colour still shown in the fields.
  m_model.SelectionChanged(side, Combo(side).currentIndex());
  LoadFields();
  Preview();
}

// The model refuses the texts while a named colour is selected or when one of the three is
// invalid; the preview then stays as it was.
void CZvColorSettingDlg::OnFieldKillFocus(int index) {
  ZvStopRead();
  const auto side = index < 3 ? CZvColorSettingModel::Text : CZvColorSettingModel::Back;
  const int first = side * 3;
  if (m_model.FieldsChanged(side, m_edit[first].Text(), m_edit[first + 1].Text(), m_edit[first + 2].Text()))
    Preview();
}

void CZvColorSettingDlg::LoadFields() {
  for (auto side : {CZvColorSettingModel::Text, CZvColorSettingModel::Back}) {
    const auto texts = m_model.FieldTexts(side);
    for (int k = 0; k < 3; ++k) {
      CZvColorField& edit = m_edit[side * 3 + k];
      edit.SetText(texts[k]);
      edit.setEnabled(m_model.State(side).fieldsEnabled);
    }
  }
}

void CZvColorSettingDlg::Preview() {
  ApplyColors(this, m_model.FontColor(), m_model.BackColor());
  update();
}

void CZvColorSettingDlg::OnOK() {
  std::array<std::string, 6> texts;
  for (int i = 0; i < 6; ++i) texts[i] = m_edit[i].Text();
  const auto result = m_model.Ok(texts);
  // All six fields are checked, disabled ones too. On failure the first bad field gets the focus
  // with its text selected, and the dialog stays open with nothing saved.
  if (!result.ok()) {
    ZvMessageBox(this, result.message);
    m_edit[result.badField].setFocus();
    m_edit[result.badField].selectAll();
    return;
  }
  if (CZvInifileBase* settings = AppContext().Settings()) {
    settings->SetFontColor(m_model.FontColor());
    settings->SetBackColor(m_model.BackColor());
  }
  Preview();
  CZvVDialogBase::OnOK();
}
