// The clinic information dialog ("診療所の情報"): one label and one edit box
// per field of the server's format definition, made at run time inside a
// scrolling area; OK saves, Cancel asks when something changed. Opened from
// a receipt print with the items that were too long, it leads from one such
// field to the next with F4 and back with F3.
#pragma once

#include <QScrollArea>

#include <memory>
#include <vector>

#include "ClinicInfoModel.h"
#include "ZvVDialogBase.h"

class QLabel;

class CClinicInfoDlg : public CZvVDialogBase, private IClinicInfoScreen {
 public:
  static constexpr unsigned kTemplateId = 142;
  static constexpr int kIdArea = 1077;

  CClinicInfoDlg(IClinicInfoSource& source, QWidget* parent = nullptr, const PrintItemList* excessItems = nullptr);
  ~CClinicInfoDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  bool PreTranslateKey(QKeyEvent* event) override;

  CClinicInfoModel& Model() { return m_model; }
  // The edit box of a field (in the order of the fields).
  QWidget* FieldEdit(std::size_t index) const { return index < m_edits.size() ? m_edits[index] : nullptr; }
  std::size_t FieldCount() const { return m_edits.size(); }
  // Scrolls by one field (Ctrl+Up / Ctrl+Down) or to a field.
  void ScrollFields(int position);

  QScrollArea m_area;

 protected:
  // The fields are laid out again at the dialog's new font and size.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateFieldControls();
  // Each field's label and box, one under the other, sized from the font.
  void PlaceFieldControls();
  void ShowValues();
  std::vector<std::string> EditTexts() const;
  int FocusEditIndex() const;
  void FocusField(const std::string& name);
  // IClinicInfoScreen
  int Message(const std::string& text, unsigned type) override;
  void Speak(const std::string& text) override;

  CClinicInfoModel m_model;
  PrintItemList m_given;
  QWidget* m_fieldsPane = nullptr;  // owned by the area
  std::vector<QLabel*> m_labels;    // owned by the pane
  std::vector<QWidget*> m_edits;    // owned by the pane
};
