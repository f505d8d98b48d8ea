/*
 * Sets up Qt's file and folder dialogs from old-style flags and filter strings, and speaks the
 * last path component as the user moves through them. The file chooser is a QFileDialog configured
 * once in its constructor, while the folder chooser builds a fresh dialog on each DoModal and
 * keeps only the resulting path. Both run through the message-box service and send selection
 * changes to speakForPcTalker, which stays silent without a voice reader, outside PC-Talker or for
 * an empty text.
 */
#include "ZvVFileDialog.h"

#include "MessageBoxService.h"
#include "AppContext.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"

#include <QComboBox>
#include <QLabel>

#include <utility>

namespace {

// Each bar closes a part, even an empty one, but an empty tail adds none: "a|b" and "a|b|" both
// give two parts.
std::vector<std::string> splitBars(const std::string& text) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == '|') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Trailing slashes go first, so "/home/docs/" gives "docs" and not an empty name. The root "/"
// keeps its slash in the loop and gives an empty string; a name without any slash comes back
// whole.
std::string lastComponent(const QString& path) {
  QString p = path;
  while (p.size() > 1 && p.endsWith('/')) p.chop(1);
  return p.mid(p.lastIndexOf('/') + 1).toStdString();
}

void speakForPcTalker(CVoiceReader* voice, const std::string& text) {
  if (voice && voice->IsPCTalker() && !text.empty()) voice->ReadText(text, 1, 0);
}

}  // namespace

std::vector<std::string> ConvertFileFilter(const std::string& filter) {
  std::vector<std::string> out;
  const auto parts = splitBars(filter);
  // Parts are taken in pairs. "Text (*.txt)|*.txt|All (*.*)|*.*||" splits into five parts, the
  // last one empty; at i = 4 there is no partner left and the loop ends after two filters.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) break;
    std::string patterns;
    std::string cur;
    const std::string& raw = parts[i + 1];
    for (std::size_t k = 0; k <= raw.size(); ++k) {
      // The end of the string counts as one more ";", so the last pattern is flushed by the same
      // code as the others.
      if (k == raw.size() || raw[k] == ';') {
        std::string pattern = cur;
        while (!pattern.empty() && pattern.front() == ' ') pattern.erase(0, 1);
        while (!pattern.empty() && pattern.back() == ' ') pattern.pop_back();
        if (pattern == "*.*") pattern = "*";
        // Qt separates patterns by blanks: "*.txt; *.csv" becomes "*.txt *.csv". Empty patterns
        // between two semicolons are dropped.
        if (!pattern.empty()) patterns += (patterns.empty() ? "" : " ") + pattern;
        cur.clear();
      } else {
        cur += raw[k];
      }
    }
    // Qt takes the patterns from the closing parentheses, so a description that already shows its
    // own, as "Text (*.txt)", still works as "Text (*.txt) (*.txt)". A description without
    // patterns gets "*".
    out.push_back(parts[i] + " (" + (patterns.empty() ? std::string("*") : patterns) + ")");
  }
  return out;
}

unsigned FileDialogFlags(bool open, unsigned flags) {
  flags |= ofn::kExplorer | ofn::kEnableHook | ofn::kPathMustExist | ofn::kNoChangeDir;
  if (!open) flags |= ofn::kOverwritePrompt;
  return flags;
}

CZvVFileDialog::CZvVFileDialog(bool open, const char* defaultExt, const char* fileName, unsigned flags,
                               const char* filter, QWidget* parent)
    : QFileDialog(parent), m_pVoiceReader(ZvVoice()), m_flags(FileDialogFlags(open, flags)) {
  // Qt's own dialog: the desktop's gives no focus and selection changes to speak.
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  if (open)
    setFileMode((m_flags & ofn::kAllowMultiSelect) ? QFileDialog::ExistingFiles
                : (m_flags & ofn::kFileMustExist) ? QFileDialog::ExistingFile
                                                  : QFileDialog::AnyFile);
  else
    setFileMode(QFileDialog::AnyFile);
  // Qt's option is the negative of the flag. FileDialogFlags adds the overwrite prompt for each
  // save dialog, so saving asks before replacing a file whatever the caller passed.
  setOption(QFileDialog::DontConfirmOverwrite, (m_flags & ofn::kOverwritePrompt) == 0);
  if (defaultExt && *defaultExt) setDefaultSuffix(QString::fromUtf8(defaultExt));
  if (filter && *filter) {
    QStringList filters;
    for (const auto& f : ConvertFileFilter(filter)) filters << QString::fromStdString(f);
    setNameFilters(filters);
  }
  if (fileName && *fileName) {
    const QString name = QString::fromUtf8(fileName);
    // A bare name is placed in the dialog's current folder; a name with a slash is handed over as
    // it is.
    if (name.contains('/'))
      selectFile(name);
    else
      selectFile(directory().absoluteFilePath(name));
  }
  // Qt on Linux names a combo box by its label's buddy; the chooser's own
  // labels of its two boxes have none.
  const std::pair<const char*, const char*> boxes[] = {{"lookInLabel", "lookInCombo"},
                                                       {"fileTypeLabel", "fileTypeCombo"}};
  // The boxes are looked up by the object names inside Qt's own dialog. Where a name is not found,
  // the pair is skipped and the dialog works without that label.
  for (const auto& [label, box] : boxes) {
    auto* text = findChild<QLabel*>(label);
    auto* combo = findChild<QComboBox*>(box);
    if (text && combo && !text->buddy()) text->setBuddy(combo);
  }
  // Connected last, so signals raised while the constructor sets the mode, filters and preset name
  // are not spoken.
  QObject::connect(this, &QFileDialog::currentChanged, this, [this](const QString& p) { OnFileNameChange(p); });
  QObject::connect(this, &QFileDialog::directoryEntered, this, [this](const QString& p) { OnFolderChange(p); });
}

int CZvVFileDialog::DoModal() {
  return AppContext().MessageBoxes().RunModal(*this) == QDialog::Accepted ? IDOK : IDCANCEL;
}

// With several files selected this is the first of them; with none it is an empty string.
std::string CZvVFileDialog::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? std::string() : files.first().toStdString();
}

std::string CZvVFileDialog::GetFileName() const { return lastComponent(QString::fromStdString(GetPathName())); }

void CZvVFileDialog::OnFileNameChange(const QString& path) {
  if (path.isEmpty()) return;
  speakForPcTalker(m_pVoiceReader, lastComponent(path));
}

void CZvVFileDialog::OnFolderChange(const QString& path) {
  if (path.isEmpty()) return;
  speakForPcTalker(m_pVoiceReader, "フォルダ " + lastComponent(path));
}

CZvFolderDialog::CZvFolderDialog(QWidget* owner, const char* title, const char* initialFolder, int newStyle)
    : m_pOwner(owner),
      m_strTitle(title ? title : ""),
      m_strInitialFolder(initialFolder ? initialFolder : ""),
      m_bNewStyle(newStyle),
      m_pVoiceReader(ZvVoice()) {}

int CZvFolderDialog::DoModal() {
  // Cleared before the dialog runs, so a cancelled second call does not leave the path of the
  // first one behind.
  m_strPath.clear();
  QFileDialog dialog(m_pOwner, QString::fromStdString(m_strTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // Only the new style lets the user make folders.
  dialog.setOption(QFileDialog::ReadOnly, m_bNewStyle == 0);
  if (!m_strInitialFolder.empty()) dialog.setDirectory(QString::fromStdString(m_strInitialFolder));
  QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [this](const QString& p) { OnSelChanged(p); });
  if (AppContext().MessageBoxes().RunModal(dialog) != QDialog::Accepted) return IDCANCEL;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return IDCANCEL;
  m_strPath = chosen.first().toStdString();
  return IDOK;
}

void CZvFolderDialog::OnSelChanged(const QString& path) {
  if (path.isEmpty()) return;
  speakForPcTalker(m_pVoiceReader, lastComponent(path));
}
