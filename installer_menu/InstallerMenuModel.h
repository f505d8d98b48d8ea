// What the installer menu does, without its window: the selection of the
// packages, the confirmation, the package files beside the program and the
// order the package installer runs in.
#pragma once

#include <string>
#include <vector>

// Runs the package installer; tests stand in for it.
class IInstallerLauncher {
 public:
  virtual ~IInstallerLauncher() = default;
  // Runs the command to its end; false when it cannot be started, else its
  // exit status in status (non-zero too when it was killed).
  virtual bool Run(const std::vector<std::string>& argv, int& status) = 0;
};

class CInstallerMenuModel {
 public:
  // Selection bits.
  static constexpr int kServer = 1;
  static constexpr int kClient = 2;
  static constexpr int kBoth = kServer | kClient;

  static constexpr unsigned kTemplateId = 129;
  static constexpr int kIdGuide = 1000;
  static constexpr int kIdRadioBoth = 1008;
  static constexpr int kIdRadioServer = 1009;
  static constexpr int kIdRadioClient = 1010;

  static constexpr const char* kCaption = "ソラベルVer4インストーラメニュー";
  static constexpr const char* kGuide =
      "下にソラベルVer4のインストーラメニューを表示します。タブキーで移動してから、上下矢印キーで3つの中から選択してください。";
  static constexpr const char* kGroupText = "処理メニュー";
  static constexpr const char* kRadioBothText = "１．サーバー版とクライアント版の両方のインストーラを起動する";
  static constexpr const char* kRadioServerText = "２．サーバー版インストーラのみを起動する";
  static constexpr const char* kRadioClientText = "３．クライアント版のインストーラのみを起動する";
  static constexpr const char* kRunText = "実行(&E)";
  static constexpr const char* kEndText = "終了(&X)";
  static constexpr const char* kConfirmServer = "サーバー版インストーラのみを起動します。よろしいですか？";
  static constexpr const char* kConfirmClient = "クライアント版のインストーラのみを起動します。よろしいですか？";
  static constexpr const char* kConfirmBoth = "サーバー版とクライアント版の両方のインストーラを起動します。よろしいですか？";
  static constexpr const char* kStartFailed = "インストーラの起動に失敗しました。";
  static constexpr const char* kStartFailedCaption = "確認";

  // The folder the packages lie in, on the installation medium beside the
  // program.
  static constexpr const char* kPackageFolder = "packages";
  // The installer command, before the package files; the environment
  // variable replaces it (words split at blanks, no shell).
  static constexpr const char* kInstallerVariable = "ORLO_INSTALLER_COMMAND";
  static constexpr const char* kDefaultInstaller = "pkexec apt-get install -y";

  // The package names' patterns and versions, as the build sets them.
  struct Packages {
    std::string serverPattern;
    std::string serverVersion;
    std::string clientPattern;
    std::string clientVersion;
    // The part both need; installed with each.
    std::string commonPattern;
  };
  static Packages BuiltPackages();

  CInstallerMenuModel(std::string packageFolder, std::vector<std::string> installer, Packages packages,
                      IInstallerLauncher& launcher);

  // The installer command from the environment, else the default.
  static std::vector<std::string> InstallerFromEnvironment();
  // The words of a command line, split at blanks and tabs.
  static std::vector<std::string> SplitWords(const std::string& line);

  int Selection() const { return m_nSelection; }
  // A radio button was clicked.
  void OnRadio(int id);
  // The radio button of the current selection.
  int SelectedRadio() const;
  std::string ConfirmText() const;

  // The file of a package: the pattern formed with the version, in the
  // package folder; "" when the pattern or the version is empty.
  std::string PackageFile(const std::string& pattern, const std::string& version) const;
  // The installer's argument vector for the common part and the packages,
  // in the order given.
  std::vector<std::string> InstallCommand(const std::vector<std::string>& packageFiles) const;

  // Asks, then installs the chosen packages, the server before the client,
  // in one run of the installer (one password), and waits for its end.
  // True when the install ended well (the menu then ends); an install that
  // failed is said and the menu stays.
  bool LaunchSelectedInstallers();
  // True while the install runs.
  bool Running() const { return m_bRunning; }
  // The menu's window went away (closed, or the program was told to end)
  // while the install runs: the install goes on to its end (an install
  // broken off halfway would leave the computer's packages half set up),
  // but nothing more is said or installed after it.
  void Close() { m_bClosed = true; }

 private:
  bool StartFailed();
  // The command of the packages when all their files are there; empty
  // otherwise.
  std::vector<std::string> CommandFor(const std::vector<std::string>& packageFiles) const;

  std::string m_strPackageFolder;
  std::vector<std::string> m_installer;
  Packages m_packages;
  IInstallerLauncher& m_launcher;
  int m_nSelection = kBoth;
  bool m_bRunning = false;
  bool m_bClosed = false;
};
