#include "ServerDlgBase.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "AppContext.h"
#include "FileHelpers.h"
#include "KnownFolders.h"
#include "MessageBoxService.h"
#include "NetworkNames.h"
#include "PasswordStore.h"
#include "ProgramHelpers.h"
#include "Registry.h"
#include "SVRClientSocket.h"
#include "ServerApp.h"
#include "ServerIniFile.h"
#include "StartupSettingsDialog.h"
#include "Trace.h"
#include "UDPSocket.h"

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
QColor FromColorRef(int c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
int ToColorRef(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
}  // namespace

CServerDlgBase::CServerDlgBase(CServerApp& app, CServerDataManager& manager, ServerDlgConfig config)
    : m_app(app), m_manager(manager), m_config(std::move(config)) {
  WriteTrace("[CServerDlgBase::OnInitDialog] Enter...\n");
  setWindowTitle(Q(m_config.title));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  layout->setMenuBar(bar);
  const ServerMenuIds& ids = m_config.ids;
  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  AddAction(file, ids.fileNew, "新規作成(&N)...\tctrl+N", &CServerDlgBase::OnFileNew)->setShortcut(QKeySequence::New);
  AddAction(file, ids.fileOpen, "開く(&O)...\tctrl+O", &CServerDlgBase::OnFileOpen)->setShortcut(QKeySequence::Open);
  AddAction(file, ids.fileClose, "閉じる(&C)", &CServerDlgBase::OnFileClose);
  AddAction(file, ids.fileSaveAs, "名前を付けて保存(&A)...", &CServerDlgBase::OnFileSaveAs);
  file->addSeparator();
  AddAction(file, ids.fileInfo, "ファイル情報(&I)...", &CServerDlgBase::OnFileInfo);
  file->addSeparator();
  AddAction(file, ids.fileImport, "インポート(&I)...", &CServerDlgBase::OnFileImport);
  AddAction(file, ids.fileExport, "エクスポート(&E)...", &CServerDlgBase::OnFileExport);
  AddAction(file, ids.appExit, "アプリケーションの終了(&X)", &CServerDlgBase::OnAppExit);
  QMenu* settings = bar->addMenu(QStringLiteral("設定(&S)"));
  AddAction(settings, ids.colorSetting, "文字色・背景色設定(&C)...", &CServerDlgBase::OnColorSetting);
  settings->addSeparator();
  AddAction(settings, ids.passwordSetting, "パスワード設定(&P)...", &CServerDlgBase::OnPasswordSetting);
  AddAction(settings, ids.passwordChange, "パスワード変更(&Q)...", &CServerDlgBase::OnPasswordChange);
  settings->addSeparator();
  AddAction(settings, ids.startupSettings, "起動設定(&S)...", &CServerDlgBase::OnStartupSettings);
  QMenu* help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
  AddAction(help, ids.help, "ヘルプの表示(&V)...", &CServerDlgBase::OnHelp);
  AddAction(help, ids.about, "バージョン情報(&A)...", &CServerDlgBase::OnAbout);
  help->addSeparator();
  AddAction(help, ids.writeServerSettings, "サーバー設定ファイル出力(&S)...", &CServerDlgBase::OnWriteServerSettings);
  connect(file, &QMenu::aboutToShow, this, &CServerDlgBase::UpdateMenuState);
  connect(settings, &QMenu::aboutToShow, this, &CServerDlgBase::UpdateMenuState);

  auto* grid = new QGridLayout();
  auto* labelFile = new QLabel(QStringLiteral("ファイル"), this);
  m_editFile = new QLineEdit(this);
  m_editFile->setReadOnly(true);
  m_editFile->setObjectName("1005");
  labelFile->setBuddy(m_editFile);
  auto* labelStatus = new QLabel(QStringLiteral("状態"), this);
  m_editStatus = new QLineEdit(this);
  m_editStatus->setReadOnly(true);
  m_editStatus->setObjectName("1003");
  labelStatus->setBuddy(m_editStatus);
  m_btnStartStop = new QPushButton(Q(CServerDlgModel::kCaptionStart), this);
  m_btnStartStop->setObjectName("1000");
  connect(m_btnStartStop, &QPushButton::clicked, this, &CServerDlgBase::OnStartStop);
  grid->addWidget(labelFile, 0, 0);
  grid->addWidget(m_editFile, 0, 1, 1, 2);
  grid->addWidget(labelStatus, 1, 0);
  grid->addWidget(m_editStatus, 1, 1);
  grid->addWidget(m_btnStartStop, 1, 2);
  layout->addLayout(grid);
  m_listClients = new QTreeWidget(this);
  m_listClients->setObjectName("1004");
  m_listClients->setRootIsDecorated(false);
  m_listClients->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_listClients->setHeaderLabels({QStringLiteral("No."), QStringLiteral("名前"), QStringLiteral("IP Address")});
  m_listClients->setColumnWidth(0, 50);
  m_listClients->setColumnWidth(1, 250);
  m_listClients->setColumnWidth(2, 200);
  layout->addWidget(m_listClients);
  setTabOrder(m_editFile, m_editStatus);
  setTabOrder(m_editStatus, m_btnStartStop);
  setTabOrder(m_btnStartStop, m_listClients);
  resize(268 * 2, 174 * 2);

  m_app.m_nServerState = CServerApp::kStopped;
  UpdateStatusText();
  m_app.m_bBusy = true;
  m_app.m_bStartup = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ApplyColors();
  const bool minimised = std::atoi(m_app.IniFile().GetString("Startup", "TaskIcon", "").c_str()) != 0;
  if (minimised)
    setWindowState(Qt::WindowMinimized);
  else
    setWindowState(Qt::WindowMaximized);
  const bool listen = m_app.m_bListenStart;
  // The start step runs once the dialog's loop runs.
  QTimer::singleShot(0, this, [this, listen] { OnInitial(listen); });
}

CServerDlgBase::~CServerDlgBase() {
  if (m_app.m_bBusy) QApplication::restoreOverrideCursor();
}

QAction* CServerDlgBase::AddAction(QMenu* menu, int id, const char* text, void (CServerDlgBase::*handler)()) {
  QString label = QString::fromUtf8(text);
  label = label.section('\t', 0, 0);
  QAction* action = menu->addAction(label);
  action->setData(id);
  action->setObjectName(QString::number(id));
  connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  m_actions[id] = action;
  return action;
}

QAction* CServerDlgBase::Action(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

int CServerDlgBase::ShowMessage(const std::string& text, unsigned type) {
  WriteTrace("[CServerDlgBase::ShowMessage] %s\n", text.c_str());
  return AppContext().MessageBoxes().Show(this, text, m_config.title, type);
}

void CServerDlgBase::ApplyColors() {
  QPalette pal = m_listClients->palette();
  pal.setColor(QPalette::Base, FromColorRef(m_app.IniFile().GetBackColor()));
  pal.setColor(QPalette::Text, FromColorRef(m_app.IniFile().GetFontColor()));
  m_listClients->setPalette(pal);
}

bool CServerDlgBase::PrepareFirstDatabase() {
  if (m_config.firstDbName.empty()) return false;
  CreateFolder(m_app.DocumentsFolder(), true);
  const std::string path = m_app.DocumentsFolder() + "/" + m_config.firstDbName;
  if (FileExists(path)) return false;  // made before and since closed by the user: leave the choice to them
  const std::string templ = ShippedDataFolder() + "/" + m_manager.Config().dbTemplateName;
  if (!FileExists(templ)) {
    WriteTrace("[CServerDlgBase::PrepareFirstDatabase] ▲ データベースの雛型がありません <%s>\n", templ.c_str());
    std::fprintf(stderr, "%s: the database template %s is missing; running without a database.\n",
                 m_config.title.c_str(), templ.c_str());
    return false;
  }
  WriteTrace("[CServerDlgBase::PrepareFirstDatabase] ■ 初回起動 データベース作成 <%s>\n", path.c_str());
  if (m_manager.CreateDBFile(path) != 0) return false;
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  return true;
}

int CServerDlgBase::InitialBase() {
  const ServerMenuIds& ids = m_config.ids;
  const int fileIds[] = {ids.fileNew, ids.fileOpen, ids.fileClose, ids.fileImport, ids.fileExport};
  std::map<int, bool> remembered;
  for (int id : fileIds)
    if (QAction* a = Action(id)) {
      remembered[id] = a->isEnabled();
      a->setEnabled(false);
    }
  UpdatePasswordMenu();
  m_btnStartStop->setFocus();
  m_manager.Initialize(this);

  WriteTrace("[CServerDlgBase::OnInitial] ■ 同一サーバー起動チェック\n");
  std::string answer;
  const int rc = m_manager.Udp() ? m_manager.Udp()->SendCommandWait(answer, UDPSocket::kCommand) : UDPSocket::kSendFailed;
  if (rc == UDPSocket::kAnswered && !answer.empty()) {
    WriteTrace("[CServerDlgBase::OnInitial] *** 同一サーバー起動　あり\n");
    ShowMessage(m_config.title + "は既に他のパソコンで起動済みのため、終了します\n");
    m_bExitConfirmed = true;
    QTimer::singleShot(0, this, [this] { done(0); });
    return -1;
  }
  WriteTrace("[CServerDlgBase::OnInitial] □ 同一サーバー起動　なし\n");
  if (m_app.m_strDBFilePath.empty()) PrepareFirstDatabase();
  WriteTrace("[CServerDlgBase::OnInitial] ■ データベースファイル = <%s>\n", m_app.m_strDBFilePath.c_str());
  int result = 0;
  if (m_app.m_strDBFilePath.empty()) {
    m_btnStartStop->setEnabled(false);
    m_strStatus = CServerDlgModel::kStatusNoFile;
    m_editStatus->setText(Q(m_strStatus));
    ShowMessage("データベースファイルが設定されていません。ファイルメニューから設定してください。");
    result = -1;
  } else if (!m_manager.IsConnected() && !m_manager.ConnectTo(m_app.m_strDBFilePath)) {
    result = -1;
  }
  for (const auto& [id, enabled] : remembered)
    if (QAction* a = Action(id)) a->setEnabled(enabled);
  return result;
}

int CServerDlgBase::OnInitial(bool listen) {
  InitialBase();
  m_app.m_nServerState = CServerApp::kStopped;
  if (listen && !m_app.m_strDBFilePath.empty()) DoListen(true);
  UpdateStatusText();
  m_editFile->setFocus();
  if (m_app.m_bBusy) QApplication::restoreOverrideCursor();
  m_app.m_bBusy = false;
  m_app.m_bStartup = false;
  return 0;
}

bool CServerDlgBase::DoListen(bool start) {
  WriteTrace("[CServerDlgBase::DoListen] bListen = %d\n", start ? 1 : 0);
  if (start) {
    if (m_manager.ListenStart(m_app.BackLog())) {
      m_app.m_nServerState = CServerApp::kListening;
      return true;
    }
    WriteTrace("[CServerDlgBase::DoListen] ****** ListenStart Failed ******\n");
    m_app.m_nServerState = CServerApp::kStopped;
    m_model.Clear();
    RefreshClientList();
    return false;
  }
  if (!m_manager.ListenStop()) {
    WriteTrace("[CServerDlgBase::DoListen] ****** ListenStop Failed ******\n");
    return false;
  }
  m_app.m_nServerState = CServerApp::kStopped;
  m_model.Clear();
  RefreshClientList();
  return true;
}

void CServerDlgBase::OnStartStop() {
  m_btnStartStop->setEnabled(false);
  if (m_btnStartStop->text().startsWith(QStringLiteral("開始"))) {
    if (!DoListen(true)) ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  } else {
    DoListen(false);
  }
  UpdateStatusText();
  m_btnStartStop->setFocus();
}

void CServerDlgBase::UpdateStatusText() {
  const ServerDlgStatus s = CServerDlgModel::MakeStatus(m_app.m_strDBFilePath, m_manager.IsListening(),
                                                        m_manager.IsConnected(), m_btnStartStop->text().toStdString());
  m_strStatus = s.statusText;
  m_editFile->setText(Q(s.fileText));
  m_editStatus->setText(Q(s.statusText));
  m_btnStartStop->setText(Q(s.buttonCaption));
  m_btnStartStop->setEnabled(s.buttonEnabled);
  UpdateMenuState();
}

void CServerDlgBase::UpdateMenuState() {
  const bool passwordSet =
      IsPasswordON(m_app.Config().registryKey) && !GetPersonKey(m_app.Config().registryKey).empty();
  const ServerMenuState m =
      CServerDlgModel::MakeMenuState(m_app.m_nServerState, m_manager.IsListening(), !m_app.m_strDBFilePath.empty(),
                                     m_manager.IsConnected(), passwordSet);
  const ServerMenuIds& ids = m_config.ids;
  const std::pair<int, bool> states[] = {{ids.fileNew, m.fileNew},       {ids.fileOpen, m.fileOpen},
                                         {ids.fileClose, m.fileClose},   {ids.fileSaveAs, m.fileSaveAs},
                                         {ids.fileInfo, m.fileInfo},     {ids.fileImport, m.fileImport},
                                         {ids.fileExport, m.fileExport}, {ids.passwordChange, m.passwordChange}};
  for (const auto& [id, enabled] : states)
    if (QAction* a = Action(id)) a->setEnabled(enabled);
  UpdatePasswordMenu();
}

void CServerDlgBase::UpdatePasswordMenu() {
  const bool set = IsPasswordON(m_app.Config().registryKey) && !GetPersonKey(m_app.Config().registryKey).empty();
  if (QAction* a = Action(m_config.ids.passwordSetting))
    a->setText(set ? QStringLiteral("パスワード解除(&P)...") : QStringLiteral("パスワード設定(&P)..."));
}

void CServerDlgBase::RefreshClientList() {
  m_listClients->clear();
  for (const auto& row : m_model.Rows()) {
    auto* item = new QTreeWidgetItem(m_listClients);
    item->setText(0, QString::number(row.number));
    item->setText(1, Q(row.name));
    item->setText(2, Q(row.address));
  }
}

void CServerDlgBase::OnMessage(CSVRClientSocket* socket, int kind, const std::string&) {
  if (kind == kAccepted) {
    WriteTrace("[CServerDlgBase::OnMessage] ■ アクセプト <%p, %s, %s>\n", static_cast<void*>(socket),
               socket->HostName().c_str(), socket->IPAddress().c_str());
    m_model.AddClient(socket, socket->HostName(), socket->IPAddress());
  } else if (kind == kClosed) {
    m_model.RemoveClient(socket);
    UpdateStatusText();
  }
  RefreshClientList();
}

void CServerDlgBase::keyPressEvent(QKeyEvent* event) {
  // Escape must not end the server.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CServerDlgBase::closeEvent(QCloseEvent* event) {
  if (m_bExitConfirmed) {
    event->accept();
    return;
  }
  event->ignore();
  OnAppExit();
}

void CServerDlgBase::OnAppExit() {
  if (!m_manager.Clients().empty() &&
      ShowMessage("接続しているクライアントがあります。サーバーを停止してよろしいですか？",
                  mb::kOkCancel) != IDOK)
    return;
  m_bExitConfirmed = true;
  done(0);
}

int CServerDlgBase::DoFileNew(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.CreateDBFile(path);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
    if (!m_app.m_strDBFilePath.empty() && !m_manager.IsConnected()) m_manager.Connection().Connect(m_app.m_strDBFilePath);
    UpdateStatusText();
    return rc;
  }
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  UpdateStatusText();
  return 0;
}

int CServerDlgBase::DoFileOpen(const std::string& path) {
  m_app.m_strDBFilePath = path;
  m_app.SaveDBFileName(path);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_manager.m_nLastResult = 0;
  const bool ok = m_manager.ConnectTo(path);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    m_manager.m_nLastResult = CServerDataManager::kErrConnect;
    ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  }
  UpdateStatusText();
  return ok ? 0 : CServerDataManager::kErrConnect;
}

void CServerDlgBase::OnFileClose() {
  m_app.m_nServerState = CServerApp::kStopped;
  m_app.m_strDBFilePath.clear();
  m_manager.Connection().Close();
  UpdateStatusText();
}

int CServerDlgBase::DoFileSaveAs(const std::string& path) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.SaveAsDBFile(m_app.m_strDBFilePath, path);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(m_manager.m_nLastResult));
  } else {
    m_app.m_strDBFilePath = path;
  }
  UpdateStatusText();
  return rc;
}

int CServerDlgBase::DoFileImport(const std::string& backupPath, const std::string& folder) {
  if (!backupPath.empty()) {
    const int rc = m_manager.BackupDBFile(backupPath);
    if (rc != 0) {
      ShowMessage(m_app.GetErrorMessage(CServerDataManager::kErrCopy));
      return CServerDataManager::kErrCopy;
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.ImportDBFile(folder, m_app.m_strDBFilePath);
  QApplication::restoreOverrideCursor();
  if (rc != 0) {
    ShowMessage(m_app.GetErrorMessage(rc));
    return rc;
  }
  UpdateStatusText();
  ShowMessage("インポートが完了しました。");
  return 0;
}

int CServerDlgBase::DoFileExport(const std::string& folder, std::string* targetOut) {
  const std::string target = CServerDlgModel::MakeExportTarget(folder, m_app.m_strDBFilePath);
  if (targetOut) *targetOut = target;
  std::error_code ec;
  if (!std::filesystem::create_directory(target, ec) || ec) {
    ShowMessage("保存先フォルダを作成できませんでした。");
    return -1;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int rc = m_manager.ExportDBFile(target);
  QApplication::restoreOverrideCursor();
  if (rc == 0)
    ShowMessage("エクスポートが完了しました。保存先は" + target + "フォルダです。");
  else
    ShowMessage(m_app.GetErrorMessage(rc));
  return rc;
}

namespace {
std::string AskSavePath(QWidget* parent, const std::string& filter, const std::string& ext, const std::string& start) {
  QFileDialog dlg(parent);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QString::fromStdString(filter));
  dlg.setDefaultSuffix(QString::fromStdString(ext));
  if (!start.empty()) dlg.selectFile(QString::fromStdString(start));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::string();
  return dlg.selectedFiles().first().toStdString();
}
std::string AskFolder(QWidget* parent, const char* title) {
  return QFileDialog::getExistingDirectory(parent, QString::fromUtf8(title)).toStdString();
}
}  // namespace

void CServerDlgBase::OnFileNew() {
  const std::string path = AskSavePath(this, m_config.fileFilter, m_config.defaultExt, std::string());
  if (!path.empty()) DoFileNew(path);
}

void CServerDlgBase::OnFileOpen() {
  QFileDialog dlg(this);
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  dlg.setFileMode(QFileDialog::ExistingFile);
  dlg.setNameFilter(Q(m_config.fileFilter));
  dlg.setDefaultSuffix(Q(m_config.defaultExt));
  if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
    DoFileOpen(dlg.selectedFiles().first().toStdString());
}

void CServerDlgBase::OnFileSaveAs() {
  const std::string path = AskSavePath(this, m_config.fileFilter, m_config.defaultExt, m_app.m_strDBFilePath);
  if (!path.empty()) DoFileSaveAs(path);
}

void CServerDlgBase::OnFileImport() {
  if (!m_manager.IsConnected()) {
    ShowMessage("インポート先のデータファイルを新規作成するか、読み込んでから行ってください。");
    return;
  }
  const int answer =
      ShowMessage("現在のデータファイル内容が完全に置きかえられます。インポート前にこれをバックアップ保存しますか？",
                  mb::kYesNoCancel);
  if (answer == IDCANCEL) return;
  std::string backup;
  if (answer == IDYES) backup = AskSavePath(this, m_config.fileFilter, m_config.defaultExt, "");
  const std::string folder = AskFolder(this, "インポートするCSVファイルが含まれるフォルダを選択してください。");
  if (folder.empty()) return;
  DoFileImport(backup, folder);
}

void CServerDlgBase::OnFileExport() {
  const std::string folder = AskFolder(this, "");
  if (!folder.empty()) DoFileExport(folder);
}

void CServerDlgBase::OnColorSetting() {
  CZvInifileBase& s = m_app.IniFile();
  const QColor text = QColorDialog::getColor(FromColorRef(s.GetFontColor()), this, QStringLiteral("文字色"));
  if (!text.isValid()) return;
  const QColor back = QColorDialog::getColor(FromColorRef(s.GetBackColor()), this, QStringLiteral("背景色"));
  if (!back.isValid()) return;
  s.SetFontColor(ToColorRef(text));
  s.SetBackColor(ToColorRef(back));
  ApplyColors();
  update();
}

namespace {
bool AskPassword(QWidget* parent, const char* title, const char* prompt, std::string& typed) {
  bool ok = false;
  const QString text = QInputDialog::getText(parent, QString::fromUtf8(title), QString::fromUtf8(prompt),
                                             QLineEdit::Password, QString(), &ok);
  typed = text.toStdString();
  return ok;
}
}  // namespace

void CServerDlgBase::OnPasswordSetting() {
  const std::string& key = m_app.Config().registryKey;
  std::string typed;
  if (IsPasswordON(key) && !GetPersonKey(key).empty()) {
    if (!AskPassword(this, "パスワード解除", "現在のパスワードを入力してください。", typed)) return;
    if (!CheckPassword(key, typed)) {
      ShowMessage("パスワードが違います。");
      return;
    }
    SetPasswordON(key, 0);
    SetPersonKey(key, "");
    UpdatePasswordMenu();
    ShowMessage("パスワードが解除されました。");
    return;
  }
  if (!AskPassword(this, "パスワード設定", "パスワードを入力してください。", typed) || typed.empty()) return;
  RegistryKey(key).Create();
  SetPersonKey(key, typed);
  SetPasswordON(key, 1);
  UpdatePasswordMenu();
  ShowMessage("パスワードが設定されました。");
}

void CServerDlgBase::OnPasswordChange() {
  const std::string& key = m_app.Config().registryKey;
  std::string typed;
  if (!AskPassword(this, "パスワード変更", "現在のパスワードを入力してください。", typed)) return;
  if (!CheckPassword(key, typed)) {
    ShowMessage("パスワードが違います。");
    return;
  }
  if (!AskPassword(this, "パスワード変更", "新しいパスワードを入力してください。", typed) || typed.empty()) return;
  SetPersonKey(key, typed);
  ShowMessage("パスワードが変更されました。");
}

void CServerDlgBase::OnStartupSettings() {
  CStartupSettingsDialog dlg(m_app.IniFile(), m_app.Config().productName,
                             m_app.ProgramFolder() + "/" + m_app.Config().exeName, this);
  AppContext().MessageBoxes().RunModal(dlg);
}

void CServerDlgBase::OnHelp() {
  const std::string manual = ShippedDataFolder() + "/" + m_config.manualName;
  std::string message;
  if (!ShellExecuteProgram("Orloヘルプ Ver4", m_app.HelpProgram(), m_app.ProgramFolder(), {manual}, nullptr,
                           &message))
    ShowMessage(message);
}

void CServerDlgBase::OnAbout() {
  QMessageBox::about(this, Q(m_config.title),
                     Q(m_config.title + "\nバージョン " + m_app.Version()));
}

bool CServerDlgBase::DoWriteServerSettings(const std::string& path) {
  CServerIniFile file;
  file.SetFilePath(path);
  _ServerInfo info;
  info.ComputerName = GetFullComputerName();
  info.IPAddr = GetHostIPAddress("");
  info.Port = m_app.TcpPort();
  file.WriteServerInfo(info);
  return FileExists(path);
}

void CServerDlgBase::OnWriteServerSettings() {
  m_app.Voice().ReadText("サーバー設定ファイルの保存先を設定して下さい。", 1, 0);
  QFileDialog dlg(this);
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setNameFilter(QStringLiteral("サーバー設定ファイル (*.ini);;すべてのファイル (*)"));
  dlg.setDefaultSuffix(QStringLiteral("ini"));
  dlg.selectFile(Q(m_config.addressFileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
  if (DoWriteServerSettings(dlg.selectedFiles().first().toStdString()))
    m_app.Voice().ReadText("サーバー設定ファイルの保存が完了しました。", 1, 0);
}
