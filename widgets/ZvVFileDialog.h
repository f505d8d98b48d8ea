// The file and folder choosers of the suite: Qt's own (not the desktop's)
// dialogs, so that focus and selection changes can be spoken, and they speak
// the chosen file or folder name under PC-Talker.
#pragma once

#include <QFileDialog>

#include <string>
#include <vector>

class CVoiceReader;

// Open-file-name flags the callers pass.
namespace ofn {
constexpr unsigned kOverwritePrompt = 0x2;
constexpr unsigned kHideReadOnly = 0x4;
constexpr unsigned kNoChangeDir = 0x8;
constexpr unsigned kEnableHook = 0x20;
constexpr unsigned kAllowMultiSelect = 0x200;
constexpr unsigned kPathMustExist = 0x800;
constexpr unsigned kFileMustExist = 0x1000;
constexpr unsigned kExplorer = 0x80000;
}  // namespace ofn

// "Text (*.txt)|*.txt|All (*.*)|*.*||" as Qt name filters: one per
// description and pattern pair, patterns split at ";", "*.*" meaning every file.
std::vector<std::string> ConvertFileFilter(const std::string& filter);
// The flags a chooser runs with: the caller's plus explorer style, hook,
// path-must-exist and no change of folder, and the overwrite prompt when saving.
unsigned FileDialogFlags(bool open, unsigned flags);

class CZvVFileDialog : public QFileDialog {
 public:
  CZvVFileDialog(bool open, const char* defaultExt = nullptr, const char* fileName = nullptr,
                 unsigned flags = ofn::kHideReadOnly | ofn::kOverwritePrompt, const char* filter = nullptr,
                 QWidget* parent = nullptr);

  unsigned Flags() const { return m_flags; }
  // IDOK when a file was chosen, else IDCANCEL (through the message-box service).
  int DoModal();
  std::string GetPathName() const;
  std::string GetFileName() const;

  void OnFileNameChange(const QString& path);
  void OnFolderChange(const QString& path);

  CVoiceReader* m_pVoiceReader = nullptr;

 private:
  unsigned m_flags = 0;
};

class CZvFolderDialog {
 public:
  CZvFolderDialog(QWidget* owner, const char* title, const char* initialFolder, int newStyle);
  // IDOK with m_strPath set, or IDCANCEL with it empty.
  int DoModal();
  void OnSelChanged(const QString& path);

  QWidget* m_pOwner = nullptr;
  std::string m_strTitle;
  std::string m_strInitialFolder;
  int m_bNewStyle = 0;
  std::string m_strPath;
  CVoiceReader* m_pVoiceReader = nullptr;
};
