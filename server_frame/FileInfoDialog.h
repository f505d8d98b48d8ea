// The data-file information window of a server: the file and what the
// server counted in it. Each server fills the values; the window shows them.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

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

class CFileInfoDialog : public QDialog {
  Q_OBJECT
 public:
  CFileInfoDialog(const std::string& title, std::vector<FileInfoField> fields, QWidget* parent = nullptr);
  // Reads the values with their labels (PC-Talker's users expect it).
  void ReadValues(CVoiceReader& voice);
  const std::vector<FileInfoField>& Fields() const { return m_fields; }

 private:
  std::vector<FileInfoField> m_fields;
  std::vector<QWidget*> m_values;
};
