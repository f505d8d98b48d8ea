#include "FileInfoDialog.h"

#include <QLabel>

#include "QueuedCall.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"

namespace {
// Rows of the window, in dialog units.
constexpr int kTop = 8;
constexpr int kRowHeight = 14;
constexpr int kLabelX = 8;
constexpr int kLabelWidth = 72;
constexpr int kValueX = 84;
constexpr int kValueWidth = 162;       // a value without a list
constexpr int kShortValueWidth = 44;   // a value with a list beside it
constexpr int kListX = 132;
constexpr int kListWidth = 114;
}  // namespace

CFileInfoDialog::CFileInfoDialog(const std::string& title, std::vector<FileInfoField> fields, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent), m_fields(std::move(fields)) {
  setWindowTitle(QString::fromStdString(title));
  SetTemplateSize(254, 152);
  int y = kTop;
  for (const FileInfoField& f : m_fields) {
    auto* label = new QLabel(QString::fromStdString(f.label));  // owned by the dialog once placed
    AddControl(label, f.labelId, kLabelX, y + 2, kLabelWidth, 10);
    auto value = std::make_unique<CZvEdit>();
    value->setReadOnly(true);
    value->SetText(f.value);
    AddControl(value.get(), f.valueId, kValueX, y, f.listId != 0 ? kShortValueWidth : kValueWidth, 12);
    label->setBuddy(value.get());
    if (f.listId != 0) {
      auto list = std::make_unique<CZvVComboBox>();
      for (const std::string& name : f.list) list->AddString(name);
      AddControl(list.get(), f.listId, kListX, y, kListWidth, 60);
      // Both carry the row's label for screen readers: the value by name, the
      // list (named by its label on Linux) as the label's buddy.
      value->setAccessibleName(QString::fromStdString(f.label));
      label->setBuddy(list.get());
      m_lists.push_back(std::move(list));
    }
    m_values.push_back(std::move(value));
    y += kRowHeight;
  }
  // Below the last row's list, whose box is taller than a row.
  AddControl(&m_btnCancel, kIdCancel, 190, 135, 56, 14);
  m_btnCancel.setText(QStringLiteral("閉じる(&C)"));
  m_btnOK.setText(QStringLiteral("OK(&O)"));
}

CFileInfoDialog::~CFileInfoDialog() = default;

bool CFileInfoDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  m_btnCancel.setFocus();
  // Under PC-Talker the values are read out once the window is up.
  if (CVoiceReader* voice = ZvVoice(); voice && voice->IsPCTalker())
    PostCall(this, [this, voice] { ReadValues(*voice); });
  return true;
}

CZvEdit* CFileInfoDialog::ValueField(int valueId) const {
  for (const auto& v : m_values)
    if (GetDlgCtrlID(v.get()) == valueId) return v.get();
  return nullptr;
}

CZvVComboBox* CFileInfoDialog::ListBox(int listId) const {
  for (const auto& l : m_lists)
    if (GetDlgCtrlID(l.get()) == listId) return l.get();
  return nullptr;
}

void CFileInfoDialog::ReadValues(CVoiceReader& voice) {
  // Each field with its own label (labels take no focus, so the reader's
  // previous-control rule would name the wrong one).
  bool first = true;
  for (std::size_t i = 0; i < m_values.size() && i < m_fields.size(); ++i) {
    voice.ReadText(FieldSpeechText(m_fields[i].label, m_values[i]->Text()), first ? 1 : 0, 0);
    first = false;
  }
}
