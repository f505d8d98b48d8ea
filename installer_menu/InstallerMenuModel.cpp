/*
 * Turns the chosen packages into one installer command and runs it. The selection made through
 * OnRadio decides the confirmation text and which package files are named; CommandFor puts them
 * behind the installer's own words and checks that they exist. An empty command stands for one
 * that can't be started and leads to the same message as a failed run. The running and closed
 * flags cover the time the launcher is at work, when the dialog may call in again.
 */
#include "InstallerMenuModel.h"

#include "AppContext.h"
#include "MessageBoxService.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

CInstallerMenuModel::Packages CInstallerMenuModel::BuiltPackages() {
  return {SUITE_SERVER_PACKAGE_PATTERN, SUITE_PACKAGE_VERSION, SUITE_CLIENT_PACKAGE_PATTERN, SUITE_PACKAGE_VERSION,
          SUITE_COMMON_PACKAGE_PATTERN};
}

CInstallerMenuModel::CInstallerMenuModel(std::string packageFolder, std::vector<std::string> installer,
                                         Packages packages, IInstallerLauncher& launcher)
    : m_strPackageFolder(std::move(packageFolder)),
      m_installer(std::move(installer)),
      m_packages(std::move(packages)),
      m_launcher(launcher) {}

// Splits at spaces and tabs only. Quotes have no special meaning, so a word can't contain a blank;
// runs of blanks give no empty words, and "a  b" becomes two.
std::vector<std::string> CInstallerMenuModel::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no guaranteed content, so it is cleared before the next word is
      // collected.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// A variable that is unset, empty or only blanks falls back to the default command.
std::vector<std::string> CInstallerMenuModel::InstallerFromEnvironment() {
  const char* set = std::getenv(kInstallerVariable);
  std::vector<std::string> words = SplitWords(set ? set : "");
  return words.empty() ? SplitWords(kDefaultInstaller) : words;
}

// An unknown id leaves the selection as it was.
void CInstallerMenuModel::OnRadio(int id) {
  switch (id) {
    case kIdRadioBoth: m_nSelection = kBoth; break;
    case kIdRadioServer: m_nSelection = kServer; break;
    case kIdRadioClient: m_nSelection = kClient; break;
    default: break;
  }
}

int CInstallerMenuModel::SelectedRadio() const {
  switch (m_nSelection) {
    case kServer: return kIdRadioServer;
    case kClient: return kIdRadioClient;
    default: return kIdRadioBoth;
  }
}

std::string CInstallerMenuModel::ConfirmText() const {
  switch (m_nSelection) {
    case kServer: return kConfirmServer;
    case kClient: return kConfirmClient;
    default: return kConfirmBoth;
  }
}

// An empty pattern or version gives an empty string, which callers can tell from a path. Only the
// first "%s" is replaced: "app_%s.pkg" with version "1.2" becomes "app_1.2.pkg" in the package
// folder. A pattern without it is used as it stands.
std::string CInstallerMenuModel::PackageFile(const std::string& pattern, const std::string& version) const {
  if (pattern.empty() || version.empty()) return {};
  std::string name = pattern;
  if (const auto at = name.find("%s"); at != std::string::npos) name.replace(at, 2, version);
  return m_strPackageFolder + "/" + name;
}

std::vector<std::string> CInstallerMenuModel::InstallCommand(const std::vector<std::string>& packageFiles) const {
  std::vector<std::string> argv = m_installer;
  // The part both packages need goes with them; the installer leaves it
  // alone when it is there already.
  if (const std::string common = PackageFile(m_packages.commonPattern, m_packages.serverVersion); !common.empty())
    argv.push_back(common);
  argv.insert(argv.end(), packageFiles.begin(), packageFiles.end());
  return argv;
}

// An empty result means there is nothing that can be started, either for want of an installer or
// because a file is missing.
std::vector<std::string> CInstallerMenuModel::CommandFor(const std::vector<std::string>& packageFiles) const {
  if (m_installer.empty()) return {};
  std::vector<std::string> argv = InstallCommand(packageFiles);
  // A package that is not on the medium cannot be installed: said as a
  // start that failed, not left to the installer's own words.
  for (std::size_t i = m_installer.size(); i < argv.size(); ++i) {
    // With the error code, a path that can't be examined counts as missing and doesn't throw.
    std::error_code ec;
    if (!fs::is_regular_file(argv[i], ec)) return {};
  }
  return argv;
}

// The result is false in each case, so a caller can show the message and return in one statement.
bool CInstallerMenuModel::StartFailed() {
  AppContext().ShowMessage(kStartFailed, kStartFailedCaption, mb::kOk);
  return false;
}

// True only for an install that ran and ended with status 0. A refused confirmation and an empty
// version or pattern return false without a message; a missing file or a failed run shows one.
bool CInstallerMenuModel::LaunchSelectedInstallers() {
  if (m_bRunning) return false;
  if (AppContext().ShowMessage(ConfirmText(), std::string(), mb::kOkCancel) != IDOK) return false;
  if (m_packages.serverVersion.empty() || m_packages.clientVersion.empty()) return false;
  std::vector<std::string> files;
  // The selection is tested bit by bit, so kBoth has to contain the bits of kServer and kClient.
  // The server's file is put first.
  if (m_nSelection & kServer) {
    if (m_packages.serverPattern.empty()) return false;
    files.push_back(PackageFile(m_packages.serverPattern, m_packages.serverVersion));
  }
  if (m_nSelection & kClient) {
    if (m_packages.clientPattern.empty()) return false;
    files.push_back(PackageFile(m_packages.clientPattern, m_packages.clientVersion));
  }
  const std::vector<std::string> argv = CommandFor(files);
  if (argv.empty()) return StartFailed();
  // Both packages in one run: the installer asks for the password once, and
  // the server's install that fails takes the client's with it. The menu
  // waits for the end, so that an install that failed is told.
  m_bRunning = true;
  m_bClosed = false;
  // Stays a failure unless the launcher writes a status of 0.
  int status = -1;
  const bool ran = m_launcher.Run(argv, status);
  m_bRunning = false;
  // Checked before the result: once the menu has been closed, even a failed install brings up no
  // box.
  if (m_bClosed) return false;
  if (!ran || status != 0) return StartFailed();
  return true;
}
