#include "FileInfoDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VoiceReader.h"

CFileInfoDialog::CFileInfoDialog(const std::string& title, std::vector<FileInfoField> fields, QWidget* parent)
    : QDialog(parent), m_fields(std::move(fields)) {
  setWindowTitle(QString::fromStdString(title));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  int row = 0;
  for (const FileInfoField& f : m_fields) {
    auto* label = new QLabel(QString::fromStdString(f.label), this);
    label->setObjectName(QString::number(f.labelId));
    auto* value = new QLineEdit(QString::fromStdString(f.value), this);
    value->setReadOnly(true);
    value->setObjectName(QString::number(f.valueId));
    label->setBuddy(value);
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    if (f.listId != 0) {
      auto* combo = new QComboBox(this);
      combo->setObjectName(QString::number(f.listId));
      for (const std::string& name : f.list) combo->addItem(QString::fromStdString(name));
      grid->addWidget(combo, row, 2);
    }
    m_values.push_back(value);
    ++row;
  }
  layout->addLayout(grid);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("閉じる(&C)"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::rejected, this, &CFileInfoDialog::reject);
  layout->addWidget(buttons);
}

void CFileInfoDialog::ReadValues(CVoiceReader& voice) {
  bool first = true;
  for (QWidget* value : m_values) {
    voice.ReadControlWithLabel(value, first ? 1 : 0, 0);
    first = false;
  }
}
