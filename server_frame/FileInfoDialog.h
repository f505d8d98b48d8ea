// The data-file information window of a server: the file and what the
// server counted in it. Each server fills the values; the window shows them
// in read-only fields beside their labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ZvEdit.h"
#include "ZvVComboBox.h"
#include "ZvVDialogBase.h"

class CVoiceReader;

struct FileInfoField {
  int labelId = 0;
  std::string label;
  int valueId = 0;
  std::string value;
  // Names listed in a drop-down beside the value (templates); empty: none.
  std::vector<std::string> list;
  int listId = 0;
};

class CFileInfoDialog : public CZvVDialogBase {
 public:
  static constexpr unsigned kTemplateId = 225;

  CFileInfoDialog(const std::string& title, std::vector<FileInfoField> fields, QWidget* parent = nullptr);
  ~CFileInfoDialog() override;
  bool OnInitDialog() override;

  // Reads the values with their labels, the first one cutting off what is
  // being said (PC-Talker's users expect it when the window opens).
  void ReadValues(CVoiceReader& voice);
  const std::vector<FileInfoField>& Fields() const { return m_fields; }
  CZvEdit* ValueField(int valueId) const;
  CZvVComboBox* ListBox(int listId) const;

 private:
  std::vector<FileInfoField> m_fields;
  std::vector<std::unique_ptr<CZvEdit>> m_values;
  std::vector<std::unique_ptr<CZvVComboBox>> m_lists;
};
