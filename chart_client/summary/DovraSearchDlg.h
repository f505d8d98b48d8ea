// Up to five search conditions on patient and chart data, joined with AND or
// OR (dialog 136). Each row is a check box, a field list and value controls
// made for the chosen field's kind. The summary (mode 0) and the patient
// tree's condition search (mode 1) each keep their last conditions in the
// settings file; after IDOK the caller reads `conditions`.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include <array>
#include <memory>
#include <vector>

#include "DovraSearchModel.h"
#include "TemplateCatalog.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CDovraIniFile;

class CDovraSearchDlg : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 136;
  static constexpr int kIdLogic = 1074;
  static constexpr int kIdClear = 1267;
  static constexpr int kFirstValueId = 40000;
  static constexpr std::array<int, 5> kCheckIds = {1283, 1273, 1274, 1275, 1276};
  static constexpr std::array<int, 5> kFieldIds = {1064, 1066, 1068, 1070, 1072};
  static constexpr std::array<int, 5> kAreaIds = {1234, 1235, 1236, 1237, 1238};

  CDovraSearchDlg(ITemplateCatalog& catalog, CDovraIniFile& settings, QWidget* parent = nullptr);
  ~CDovraSearchDlg() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnClear();
  // A new field in the row: its value controls are made anew.
  void OnFieldSelected(int row);

  // The row as the model reads it.
  SearchRow ReadRow(int row) const;
  // The row's value controls (labels not included).
  const std::vector<QWidget*>& ValueControls(int row) const { return m_rows[static_cast<std::size_t>(row)].controls; }

  int mode = CDovraSearchModel::kSummaryMode;
  CSearchConditions conditions;

  std::array<QCheckBox, 5> m_checks;
  std::array<CZvVComboBox, 5> m_fields;
  CZvVComboBox m_comboLogic;
  CZvButton m_btnClear;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct RowState {
    SearchFieldDef field;
    // The value controls and their labels.
    std::vector<std::unique_ptr<QWidget>> owned;
    std::vector<QWidget*> controls;
  };

  void BuildValueControls(int row);
  void FillValues(int row, const SearchRowValues& values);
  void RestoreCondition(int row, const CCondition& saved);
  void EnableRows();
  void UpdateTabOrder();
  void SpeakValueControl(QWidget* control);
  void Message(const std::string& text);

  ITemplateCatalog& m_catalog;
  CDovraIniFile& m_settings;
  std::array<RowState, 5> m_rows;
  std::array<QLabel, 5> m_valueLabels;
  // The field lists' names for screen readers (the check box before a list
  // says the same).
  std::array<QLabel, 5> m_fieldNames;
  std::array<QFrame, 5> m_areas;
  QLabel m_labelLogic;
  std::vector<FieldEntry> m_entries;
};
