/*
 * Lets the user set four colours through a named list and three number fields per row, with the
 * model holding the values. Choosing a name updates the model and then the fields; typing in a
 * field updates the model directly. m_bFilling separates the two directions by silencing the
 * change handlers while code fills the widgets. The settings are written only when OK finds the
 * numbers in range.
 */
#include "ColourSettingsDlg.h"

#include "DateDialogs.h"
#include "DateLimits.h"

namespace {
// Red sits in the lowest byte: 0x000080FF gives red 255, green 128 and blue 0.
QColor FromColorRef(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

CSchColorSettingsDlg::CSchColorSettingsDlg(IAppointSettings& settings, QWidget* parent)
    : CAppointDialogBase(kTemplateId, parent), m_model(settings) {
  setWindowTitle("文字色・背景色設定");
  SetTemplateSize(300, 150);
  const char* const components[3] = {"赤", "緑", "青"};
  for (int b = 0; b < 4; ++b) {
    const int y = 7 + b * 30;
    m_boxLabels[b].setText(CSchColorSettingsModel::BoxLabel(b));
    m_boxLabels[b].setBuddy(&m_boxes[b]);
    AddControl(&m_boxLabels[b], -1, 7, y + 2, 70, 10);
    AddControl(&m_boxes[b], kBoxIds[b], 80, y, 90, 120);
    for (int c = 0; c < 3; ++c) {
      CZvIntegerEdit& edit = m_edits[b][c];
      edit.SetRange(0, 0, 255, 3);
      edit.SetSpeechName(CSchColorSettingsModel::EditLabel(b, c));
      m_editLabels[b][c].setText(components[c]);
      m_editLabels[b][c].setBuddy(&edit);
      AddControl(&m_editLabels[b][c], -1, 176 + c * 40, y + 2, 12, 10);
      AddControl(&edit, kEditIds[b][c], 190 + c * 40, y, 24, 13);
      connect(&edit, &QLineEdit::textChanged, this, [this, b] { OnEditChanged(b); });
    }
    connect(&m_boxes[b], qOverload<int>(&QComboBox::currentIndexChanged), this, [this, b](int index) {
      // Index -1 means no selection and must not reach the model, which uses the index to look up
      // its colour table.
      if (m_bFilling || index < 0) return;
      m_model.Select(b, index);
      Apply(b);
    });
  }
  m_btnOK.setText("OK");
  m_btnCancel.setText("キャンセル");
  AddControl(&m_btnOK, kIdOk, 184, 128, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 244, 128, 50, 14);
}

bool CSchColorSettingsDlg::OnInitDialog() {
  CAppointDialogBase::OnInitDialog();
  m_model.Open();
  // Adding the first item to an empty box can select it. Without the flag that would store entry 0
  // in the model before its real selection is read below.
  m_bFilling = true;
  for (int b = 0; b < 4; ++b) {
    m_boxes[b].SetSpeechInfo(CSchColorSettingsModel::BoxLabel(b), 0, 0);
    m_boxes[b].clear();
    for (const auto& named : CSchColorSettingsModel::kNamedColours) m_boxes[b].addItem(QString::fromUtf8(named.name));
    m_boxes[b].setCurrentIndex(m_model.GetBox(b).selection);
  }
  // Cleared before the Apply calls, as Apply sets the flag itself and leaves it false.
  m_bFilling = false;
  for (int b = 0; b < 4; ++b) Apply(b);
  // The focus is placed before the window shows, so that it opens on this
  // control alone and it is said once.
  m_boxes[0].setFocus(Qt::OtherFocusReason);
  return true;
}

// Copies a row's colour from the model to its fields. The flag is needed because setText triggers
// OnEditChanged, which would read the fields not yet updated and put the previous colour's green
// and blue back into the model.
void CSchColorSettingsDlg::Apply(int b) {
  m_bFilling = true;
  for (int c = 0; c < 3; ++c) {
    m_edits[b][c].setText(QString::number(m_model.GetBox(b).rgb[c]));
    m_edits[b][c].setEnabled(m_model.EditsEnabled(b));
  }
  m_bFilling = false;
  Preview();
}

void CSchColorSettingsDlg::OnEditChanged(int b) {
  if (m_bFilling) return;
  auto& box = m_model.GetBox(b);
  // A negative reading counts as 0 for the preview; OnOK reads the fields again and refuses it.
  for (int c = 0; c < 3; ++c) box.rgb[c] = std::max(0, FieldNumber(m_edits[b][c]));
  // Remembered so that going to a named colour and back to the custom entry restores these
  // numbers.
  if (m_model.EditsEnabled(b)) box.customColour = m_model.Colour(b);
  // Only the text and background rows, 0 and 1, show in the preview.
  if (b < 2) Preview();
}

void CSchColorSettingsDlg::Preview() {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, FromColorRef(m_model.Colour(1)));
  palette.setColor(QPalette::WindowText, FromColorRef(m_model.Colour(0)));
  setPalette(palette);
  update();
}

// Reads the twelve fields row by row and stops at the first one outside 0 to 255, with the focus
// on it. Rows already read are in the model by then, but the settings stay unchanged until
// m_model.OnOK.
void CSchColorSettingsDlg::OnOK() {
  for (int b = 0; b < 4; ++b)
    for (int c = 0; c < 3; ++c) {
      const int n = FieldNumber(m_edits[b][c]);
      if (n < 0 || n > 255) {
        Message(DateLimits::RangeMessage(0, 255));
        m_edits[b][c].setFocus(Qt::OtherFocusReason);
        return;
      }
      m_model.GetBox(b).rgb[c] = n;
    }
  m_model.OnOK();
  CAppointDialogBase::OnOK();
}
