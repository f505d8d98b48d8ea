// The dialog that sets the program's text and background colours (template
// 208): a list of named colours per side, or red, green and blue typed in
// with the list's last entry. It shows the choice on itself while it is open;
// on OK the settings file holds the new colours.
#pragma once

#include "ZvColorSettingModel.h"
#include "ZvIntegerEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

#include <functional>

// A colour field that says its name after the field's own focus reading.
class CZvColorField : public CZvIntegerEdit {
 public:
  explicit CZvColorField(QWidget* parent = nullptr) : CZvIntegerEdit(parent) {}
  std::function<void()> onFocusIn;
  std::function<void()> onFocusOut;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CZvColorSettingDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 208;
  static constexpr int kIdTextList = 1013;
  static constexpr int kIdBackList = 1014;
  static constexpr int kIdTextRed = 1015;  // 1015 to 1020: text r, g, b, background r, g, b

  explicit CZvColorSettingDlg(QWidget* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override;

  // The spoken name of field 1015 to 1020; "" for other IDs.
  static std::string FieldSpeechName(int id);

  const CZvColorSettingModel& Model() const { return m_model; }

  CZvColorField m_edit[6];
  CZvVComboBox m_comboText;
  CZvVComboBox m_comboBack;

 private:
  void OnSelChange(CZvColorSettingModel::Side side);
  void OnFieldKillFocus(int index);
  void LoadFields();
  void Preview();
  QComboBox& Combo(CZvColorSettingModel::Side side) { return side == CZvColorSettingModel::Text ? m_comboText : m_comboBack; }

  CZvColorSettingModel m_model;
};
