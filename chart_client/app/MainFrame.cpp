/*
 * Runs the main window: it builds the menus, routes commands, holds the frames and panes, and does
 * the window work for the connection and the shutdown. Menu items and shortcut keys meet in
 * OnCommand, which checks the command state; RunCommand then offers the command to the active
 * view, the window and the document, in that order. The connector calls back through
 * IConnectionFrame for waits and server start, so events keep arriving while a connection is under
 * way. Commands and connections are therefore counted in m_nCommandDepth, and closeEvent turns a
 * close down until the count is 0 and the socket is idle.
 */
#include "MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include <chrono>

#include "AdminCommands.h"
#include "ChartPanes.h"
#include "ChartViewBase.h"
#include "ChildFrame.h"
#include "DovraApp.h"
#include "DovraIds.h"
#include "FileHelpers.h"
#include "FixedChargeDlg.h"
#include "KnownFolders.h"
#include "LeftView.h"
#include "PersonSearchDlg.h"
#include "MainMenu.h"
#include "PersonalView.h"
#include "PrintHagakiAtenaView.h"
#include "PrinterSource.h"
#include "MessageBoxService.h"
#include "PaneView.h"
#include "Printers.h"
#include "ProgramHelpers.h"
#include "ProgramStart.h"
#include "QueuedCall.h"
#include "ReceiptDocData.h"
#include "ScreenSupport.h"
#include "SplitFrame.h"
#include "SummaryCommands.h"
#include "TemplateCommands.h"
#include "TextHelpers.h"
#include "ViewCommands.h"
#include "WindowHelpers.h"
#include "Trace.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "ZvColorSettingDlg.h"
#include "ZvPasswordCommands.h"

using namespace dovra;

namespace {
// The function keys of the menu, their labels and commands.
struct FunctionKey {
  int key;
  const char* label;
  unsigned command;
};
// Used twice: the constructor hands the entries to m_fkeyMenu, and PreTranslateKey uses the keys
// to pick what it catches. F5 and F6 are not in the table and pass through.
constexpr FunctionKey kFunctionKeys[] = {
    {Qt::Key_F1, "名前で検索", ID_SEARCH_NAME},        {Qt::Key_F2, "新規作成　個人情報", ID_NEW_PERSON},
    {Qt::Key_F3, "新規作成　初診カルテ", ID_NEW_INIDOVRA}, {Qt::Key_F4, "新規作成　再診カルテ", ID_NEW_REDOVRA},
    {Qt::Key_F7, "条件検索", ID_SEARCH_CONDITION},      {Qt::Key_F8, "カルテ集計", ID_SUMMARY},
};

bool IsMenuFunctionKey(int key) {
  for (const FunctionKey& f : kFunctionKeys)
    if (f.key == key) return true;
  return false;
}

// The commands the main window carries out itself.
constexpr unsigned kFrameCommands[] = {
    ID_SERVER_CONNECT,   ID_TREE_LABEL_NAME,  ID_TREE_LABEL_NUMBER, ID_TREE_LABEL_CARD,  ID_TREE_ADDRESS,
    ID_EXPAND_PERSON,    ID_EXPAND_INIDOVRA,  ID_EXPAND_REDOVRA,    ID_COLOR_SETTING,    ID_PASSWORD_SETTING,
    ID_PASSWORD_CHANGE,  ID_START_ACUPOINT,   ID_START_APPOINTMENT, ID_OPEN_SERVER,      ID_HELP_VIEW,
    ID_WINDOW_CASCADE,   ID_WINDOW_TILE,      ID_APP_ABOUT,         ID_APP_EXIT,         ID_FILE_PRINT_SETUP,
    ID_NEW_PERSON,       ID_SEARCH_NAME,      ID_YUBIN_SEARCH,      ID_MAILER_SETTING,
    ID_FIXED_CHARGE,
    ID_NEW_INIDOVRA,     ID_NEW_REDOVRA,
    ID_SEARCH_CONDITION, ID_SUMMARY,
    ID_PRINT_POSTCARD,   ID_PRINT_CARD_FRONT, ID_PRINT_CARD_BACK,
    ID_PRINT_ISSUED,
};

std::string NowText() { return QDateTime::currentDateTime().toString("yyyy/MM/dd HH:mm:ss").toStdString(); }

// A program's mark is its product name and "_" (the single-instance mark).
std::string MarkOf(const std::string& productName) { return productName + "_"; }

// Counts a command (or the connection) that runs under the window.
class CommandScope {
 public:
  // A count rather than a flag, because commands nest: one can start while another waits in an
  // event loop. With two running, the end of the inner one leaves 1 and CloseAllowed still says
  // no. The destructor counts down on every way out, early returns included.
  explicit CommandScope(int& depth) : m_depth(depth) { ++m_depth; }
  ~CommandScope() { --m_depth; }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  int& m_depth;
};
}  // namespace

// The document must exist before the window is made: the connector takes a reference to it here,
// without the null check that other methods make.
CMainFrame::CMainFrame(CDovraApp& app)
    : m_app(app), m_mdi(new QMdiArea), m_connector(app.Socket(), *app.Document(), *this) {
  CZvKeyRouter::Ensure();
  setWindowTitle(QString::fromUtf8(CDovraApp::kAppName));
  setCentralWidget(m_mdi);  // the window owns the area
  // The area is no control of its own: the keyboard goes to the panes.
  m_mdi->setFocusPolicy(Qt::NoFocus);
  // The viewport is a widget of its own with its own focus policy, so setting the area alone is
  // not enough.
  m_mdi->viewport()->setFocusPolicy(Qt::NoFocus);
  m_mdi->setAccessibleName(QString::fromUtf8(CDovraApp::kAppName));
  BuildMenus();
  for (const FunctionKey& f : kFunctionKeys) m_fkeyMenu.AddCommand(static_cast<unsigned>(f.key), f.label, f.command);
  m_fkeyMenu.SetOwner(this);
  m_adminCommands = std::make_unique<CAdminCommands>(app, this);
}

std::unique_ptr<IMainWindow> CMainFrame::Make(CDovraApp& app) { return std::make_unique<CMainFrame>(app); }

CMainFrame::~CMainFrame() {
  // The frames go with the area after this window's members: their
  // activation no longer changes the menu bar.
  m_mdi->disconnect(this);
}

// --- menus --------------------------------------------------------------------

void CMainFrame::BuildMenus() {
  // All five sets are built once and kept; ShowMenusFor only swaps which of them is on the bar.
  // The admin flag is read just here, so a later change of it would not alter the menus.
  m_mainMenus = MakeMenus(MainMenuDefinition(m_app.m_nAdmin != 0), m_actions);
  // Each set has its own action map, because the same command id may stand in several sets and one
  // shared map would keep only the last item.
  m_personMenus = MakeMenus(PersonFrameMenuDefinition(), m_personActions);
  m_iniDovraMenus = MakeMenus(ChartFrameMenuDefinition(true), m_iniDovraActions);
  m_reDovraMenus = MakeMenus(ChartFrameMenuDefinition(false), m_reDovraActions);
  m_postcardMenus = MakeMenus(PostcardFrameMenuDefinition(), m_postcardActions);
  for (QMenu* menu : m_mainMenus) menuBar()->addMenu(menu);
  connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
    // While the main window itself is inactive the last active frame counts.
    ShowMenusFor(frame ? frame : m_mdi->currentSubWindow());
  });
}

std::vector<QMenu*> CMainFrame::MakeMenus(const std::vector<MenuEntry>& popups,
                                          std::map<unsigned, QAction*>& actions) {
  std::vector<QMenu*> menus;
  for (const MenuEntry& popup : popups) {
    // The parent keeps the menu alive while its set is off the bar: clear() takes the actions from
    // the bar but does not delete the menus.
    auto* menu = new QMenu(QString::fromStdString(popup.text), menuBar());  // owned by the menu bar
    AddMenuEntries(menu, popup.items, actions);
    menus.push_back(menu);
  }
  return menus;
}

void CMainFrame::ShowMenusFor(QMdiSubWindow* frame) {
  // A record in a window of its own brings the menu of its kind.
  QWidget* view = frame ? frame->widget() : nullptr;
  // With no frame, view is null, the casts give null too, and the main menus are chosen. The same
  // happens for a frame whose view is of none of these kinds.
  const auto* chart = dynamic_cast<CChartViewBase*>(view);
  const bool firstVisit = chart && chart->Model().GetKind() == ChartFormModel::kFirstVisit;
  const std::vector<QMenu*>& menus = dynamic_cast<CPersonalView*>(view)          ? m_personMenus
                                     : chart                                       ? (firstVisit ? m_iniDovraMenus : m_reDovraMenus)
                                     : dynamic_cast<CPrintHagakiAtenaView*>(view) ? m_postcardMenus
                                                                                   : m_mainMenus;
  const QList<QAction*> shown = menuBar()->actions();
  // The first menu stands for its whole set, so a change between two frames of one kind leaves the
  // bar alone. This needs at least one menu in each set.
  if (!shown.isEmpty() && shown.front() == menus.front()->menuAction()) return;
  // The popups stay; only the bar changes.
  menuBar()->clear();
  for (QMenu* menu : menus) menuBar()->addMenu(menu);
}

void CMainFrame::AddMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries,
                                std::map<unsigned, QAction*>& actions) {
  // A menu shows the command states of the moment it opens.
  connect(menu, &QMenu::aboutToShow, this, [this] { UpdateMenus(); });
  for (const MenuEntry& entry : entries) {
    if (entry.IsSeparator()) {
      menu->addSeparator();
    } else if (entry.IsPopup()) {
      // The recursion also connects the submenu to UpdateMenus, and its items land in the same
      // action map.
      AddMenuEntries(menu->addMenu(QString::fromStdString(entry.text)), entry.items, actions);
    } else {
      // The text after a tab is the key shown beside the item; the keys
      // themselves are handled by the window.
      QAction* action = menu->addAction(QString::fromStdString(entry.text));
      // The lambda runs long after the menu entry is gone, so it captures a copy of the id.
      const unsigned id = entry.id;
      action->setData(id);
      action->setObjectName(QString::number(id));
      connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
      // If an id stands twice in one set, the later item replaces the earlier one here, and
      // UpdateMenus reaches only the later.
      actions[id] = action;
    }
  }
}

// Looks only in the main window's own set; null for an id that stands just in a person, chart or
// postcard menu.
QAction* CMainFrame::Action(unsigned id) const {
  const auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

// Tells whether anyone would carry out the command, not whether it is enabled now; the state that
// the postcard and view checks return is dropped. A command added to RunFrameCommand's switch must
// also go into kFrameCommands, or it is reported as having no handler.
bool CMainFrame::HasHandler(unsigned id) const {
  bool enabled = false;
  if (int check = -1; PostcardCommandState(id, enabled, check)) return true;
  if (IViewCommands* view = CommandView(); view && view->CommandState(id, enabled)) return true;
  for (unsigned own : kFrameCommands)
    if (own == id) return true;
  if (CAdminCommands::Handles(id)) return true;
  if (IsTemplateCommand(id)) return true;
  const CDovraDoc* doc = m_app.Document();
  return doc && doc->HasCommand(id);
}

bool CMainFrame::CommandEnabled(unsigned id) {
  // A command nobody carries out is off, as its menu item shows.
  if (!HasHandler(id)) return false;
  // Postcard and view commands carry their own state, and their answer is final. For the others
  // the general rules decide, and a command without a rule is enabled.
  bool viewEnabled = false;
  if (int check = -1; PostcardCommandState(id, viewEnabled, check)) return viewEnabled;
  if (IViewCommands* view = CommandView(); view && view->CommandState(id, viewEnabled)) return viewEnabled;
  CommandUi ui;
  return !UpdateCommand(id, m_app.CommandState(), ui) || ui.enabled;
}

// Follows the same order as CommandEnabled, so that an item looks enabled exactly when OnCommand
// would run it. All five sets are refreshed, including those off the bar.
void CMainFrame::UpdateMenus() {
  const DovraAppState state = m_app.CommandState();
  IViewCommands* view = CommandView();
  for (const auto* actions :
       {&m_actions, &m_personActions, &m_iniDovraActions, &m_reDovraActions, &m_postcardActions}) {
    for (const auto& [id, action] : *actions) {
      bool viewEnabled = false;
      if (int check = -1; PostcardCommandState(id, viewEnabled, check)) {
        action->setEnabled(viewEnabled);
        // check is -1 for an item without a check mark, 0 for unchecked and 1 for checked.
        action->setCheckable(check >= 0);
        if (check >= 0) action->setChecked(check == 1);
        continue;
      }
      if (view && view->CommandState(id, viewEnabled)) {
        action->setEnabled(viewEnabled);
        // Goes on to the next item so that the general rules below do not overwrite the view's
        // answer.
        continue;
      }
      CommandUi ui;
      const bool ruled = UpdateCommand(id, state, ui);
      // A rule can switch off a command that has a handler, but cannot switch on one that has
      // none.
      action->setEnabled(HasHandler(id) && (!ruled || ui.enabled));
      action->setCheckable(ui.check >= 0);
      if (ui.check >= 0) action->setChecked(ui.check == 1);
      if (!ui.text.empty()) action->setText(QString::fromStdString(ui.text));
    }
  }
}

// --- commands -----------------------------------------------------------------

void CMainFrame::OnCommand(unsigned id) {
  // The state is checked again because shortcut keys come here without a menu having been opened,
  // and a menu's state dates from the moment it opened.
  if (!CommandEnabled(id)) {
    WriteTrace("[CMainFrame::OnCommand] コマンド %u は使用できません\n", id);
    return;
  }
  RunCommand(id);
}

// Does not check whether the command is enabled; callers other than OnCommand have to decide that
// themselves.
void CMainFrame::RunCommand(unsigned id) {
  WriteTrace("[CMainFrame::OnCommand] コマンド %u\n", id);
  CommandScope scope(m_nCommandDepth);
  bool enabled = false;
  // The view comes first, so a view that knows the command replaces the window's and the
  // document's handling of it.
  if (IViewCommands* view = CommandView(); view && view->CommandState(id, enabled)) {
    view->RunCommand(id);
    return;
  }
  if (RunFrameCommand(id)) return;
  if (CDovraDoc* doc = m_app.Document()) doc->OnCommand(id);
}

// True means that the command belongs to the window, even if there was nothing to do, for example
// when the tree is not there. False lets RunCommand pass it on to the document.
bool CMainFrame::RunFrameCommand(unsigned id) {
  if (RunPostcardCommand(id)) return true;
  switch (id) {
    case ID_SERVER_CONNECT: OnConnectDisconnect(); return true;
    case ID_TREE_LABEL_NAME: SetTreePrefix(0); return true;
    // The stored values do not follow the order of the commands: name is 0, card 1 and number 2.
    case ID_TREE_LABEL_NUMBER: SetTreePrefix(2); return true;
    case ID_TREE_LABEL_CARD: SetTreePrefix(1); return true;
    case ID_TREE_ADDRESS: OnTreeAddress(); return true;
    case ID_EXPAND_PERSON:
    case ID_EXPAND_INIDOVRA:
    case ID_EXPAND_REDOVRA:
      // Each command opens the tree one level further: person 1, first visit 2, return visit 3.
      if (CLeftView* tree = GetTreePane())
        tree->ExpandTree(id == ID_EXPAND_PERSON ? 1 : id == ID_EXPAND_INIDOVRA ? 2 : 3);
      return true;
    case ID_COLOR_SETTING: OnColorSetting(); return true;
    case ID_SEARCH_NAME: OnSearchName(); return true;
    case ID_NEW_INIDOVRA: OpenNewChart(m_app, *this, kKindIniDovra); return true;
    case ID_NEW_REDOVRA: OpenNewChart(m_app, *this, kKindReDovra); return true;
    case ID_PRINT_ISSUED:
      // The receipt of the chart the data pane shows, else of the chart
      // selected in the tree.
      if (auto* view = dynamic_cast<CChartViewBase*>(GetDataPane()))
        view->OnOpenReceiptDlg();
      else
        OpenPrintReceiptForSelection(m_app, this);
      return true;
    case ID_FIXED_CHARGE:
      if (CDovraDoc* doc = m_app.Document()) CFixedChargeDlg::Run(this, *doc, m_app.CurrentSelection().personId);
      return true;
    case ID_PASSWORD_SETTING:
      ZvPasswordSetOrRemove(this, CDovraApp::kRegistryKey, [this](const std::string& text) { m_app.Message(text); });
      UpdateMenus();
      return true;
    case ID_PASSWORD_CHANGE:
      ZvPasswordChange(this, CDovraApp::kRegistryKey, [this](const std::string& text) { m_app.Message(text); });
      return true;
    case ID_START_APPOINTMENT:
      StartSuiteProgram("Ruriveda4", MarkOf(kAppointmentName), {"/L", "Dovra"}, kAppointmentName);
      return true;
    case ID_START_ACUPOINT: StartSuiteProgram("Lirka4", MarkOf(kAcupointName), {}, kAcupointName); return true;
    case ID_OPEN_SERVER: {
      // The call needs a place for this answer; the menu command has no use for it.
      bool alreadyRunning = false;
      FindOrStartServer(true, alreadyRunning);
      return true;
    }
    case ID_HELP_VIEW: OnHelp(); return true;
    case ID_FILE_PRINT_SETUP: OnPrintSetup(); return true;
    case ID_PRINT_POSTCARD: OnPrintPostcard(); return true;
    case ID_PRINT_CARD_FRONT: OnPrintCard(8); return true;
    case ID_PRINT_CARD_BACK: OnPrintCard(9); return true;
    case ID_WINDOW_CASCADE: m_mdi->cascadeSubWindows(); return true;
    case ID_WINDOW_TILE: m_mdi->tileSubWindows(); return true;
    case ID_APP_ABOUT: m_app.OnAppAbout(); return true;
    case ID_APP_EXIT: m_app.OnAppExit(); return true;
    case ID_NEW_PERSON: OnNewPersonal(); return true;
    case ID_YUBIN_SEARCH: OnYubinSearch(); return true;
    case ID_MAILER_SETTING: OnMailerSetting(); return true;
    case ID_SEARCH_CONDITION: RunConditionSearch(m_app, *this); return true;
    case ID_SUMMARY: RunSummary(m_app, *this); return true;
    // Template commands are tried first, then the administration commands; if neither takes the
    // id, the result is false.
    default: return RunTemplateCommand(m_app, this, id) || m_adminCommands->Run(id);
  }
}

void CMainFrame::SetTreePrefix(int prefix) {
  // Saved before the document is looked up, so the choice is kept even when there is no view to
  // tell.
  m_app.Ini().SetTreePrefix(prefix);
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  // Prefix 0 goes out without a payload, so a receiver has to take an empty payload as 0.
  if (prefix == 0) doc->UpdateAllViews(nullptr, ID_TREE_PREFIX_CHANGED);
  else doc->UpdateAllViews(nullptr, ID_TREE_PREFIX_CHANGED, prefix);
}

void CMainFrame::OnTreeAddress() {
  // The settings file holds the current state, so the toggle reads it from there: a stored 0 is
  // written back as 1 and sent to the views as 1.
  const int on = m_app.Ini().GetTreeAddr() ? 0 : 1;
  m_app.Ini().SetTreeAddr(on);
  if (CDovraDoc* doc = m_app.Document()) doc->UpdateAllViews(nullptr, ID_TREE_ADDRESS_CHANGED, on);
}

void CMainFrame::OnSearchName() {
  CPersonSearchDlg dlg(m_app.Ini(), this);
  if (dlg.DoModal() != IDOK) return;
  CDovraDoc* doc = m_app.Document();
  if (!doc) return;
  CZvWaitCursor wait;
  m_app.SetBusy(true);
  // An empty text sends the hint without a payload. Otherwise column and text are joined: column
  // "氏名" and text "佐藤" give "氏名=佐藤".
  if (dlg.m_strText.empty()) doc->UpdateAllViews(nullptr, ID_SEARCH_BY_NAME);
  else doc->UpdateAllViews(nullptr, ID_SEARCH_BY_NAME, std::string(dlg.m_strColumn + "=" + dlg.m_strText));
  m_app.SetBusy(false);
}

void CMainFrame::OnColorSetting() {
  CZvColorSettingDlg dlg(this);
  if (dlg.DoModal() != IDOK) return;
  // Sent only after OK; a cancelled dialog leaves the views untouched.
  if (CDovraDoc* doc = m_app.Document()) doc->UpdateAllViews(nullptr, ID_COLOR_CHANGED);
}

void CMainFrame::StartSuiteProgram(const std::string& exeName, const std::string& mark,
                                   const std::vector<std::string>& args, const char* name) {
  // The path is kept in a variable because the message shows the user where the program was looked
  // for.
  const std::string path = m_app.ProgramPath(exeName);
  m_app.SetBusy(true);
  const bool started = StartOrActivateProgram(mark, path, m_app.ExecutableFolder(), args, nullptr, true);
  m_app.SetBusy(false);
  if (!started) m_app.Message(FormatStdString("%sが見つかりません。\n%s", name, path.c_str()));
}

void CMainFrame::OnPrintSetup() {
  // A stored printer that is gone gives way to the default printer, else to
  // a PDF file, as in every print: the user can always choose anew.
  const PrinterDevMode mode = PrintDialogDevMode(PrinterSystem(), m_app.m_strPrinter, m_app.m_nPaperSize);
  QPrinter printer;
  // The stored choice must be on the printer before the dialog is made from it, so that the dialog
  // opens with the current printer and paper.
  ApplyPrinterDevMode(mode, printer);
  // Setup only: no page range, no selection.
  QPrintDialog dialog(&printer, this);
  dialog.setOptions(QAbstractPrintDialog::PrintDialogOptions());
  // Cancelling leaves both the members and the settings file as they were.
  if (m_app.MessageBoxes().RunModal(dialog) != QDialog::Accepted) return;
  // Printing to a file can show as the PDF format or as an empty printer name. Both are stored
  // under the fixed PDF name, so the next setup finds a usable entry.
  const bool toFile = printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty();
  m_app.m_strPrinter = toFile ? std::string(kPdfPrinterName) : printer.printerName().toStdString();
  // The paper is kept as the Windows paper number; A4, for instance, is 9.
  m_app.m_nPaperSize = printer.pageLayout().pageSize().windowsId();
  m_app.Ini().SetPrinterName(m_app.m_strPrinter);
  m_app.Ini().SetPaperSize(m_app.m_nPaperSize);
}

void CMainFrame::OnHelp() {
  const std::string manual = ShippedDataFolder() + "/" + CDovraApp::kManualName;
  m_app.SetBusy(true);
  std::string message;
  // The file check comes first, so a missing help program is never started and leads straight to
  // the message below.
  const bool started = FileExists(m_app.HelpProgram()) &&
                       ShellExecuteProgram(kHelpName, m_app.HelpProgram(), GetParentFolder(m_app.HelpProgram()),
                                           {manual}, nullptr, &message);
  m_app.SetBusy(false);
  if (!started) m_app.Message(std::string(kHelpName) + "が見つかりません。");
}

// --- keys -----------------------------------------------------------------------

bool CMainFrame::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Only Ctrl and Alt are looked at. Ctrl+Shift+S therefore saves like Ctrl+S, while Ctrl+Alt+S
    // does not match and is passed on.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier) {
      switch (event->key()) {
        // True is returned even when the command is switched off, so the shortcut never reaches
        // the focused control.
        case Qt::Key_D: OnCommand(ID_DATA_DELETE); return true;
        case Qt::Key_S: OnCommand(ID_DATA_SAVE); return true;
        // The name search opens from Ctrl+F whatever its menu item says.
        case Qt::Key_F:
          if (HasHandler(ID_SEARCH_NAME)) RunCommand(ID_SEARCH_NAME);
          return true;
        default: break;
      }
    }
    // Repeats of a held key are left out here, so holding F1 down does not call the function-key
    // menu again and again.
    if (mods == Qt::NoModifier && IsMenuFunctionKey(event->key()) && !event->isAutoRepeat()) {
      if (m_fkeyMenu.OnCommandKey(static_cast<unsigned>(event->key())) == 1) {
        m_bKeySpoken = true;
        // Switched off while a function key is being spoken; the next key that reaches the end of
        // this method switches it on again.
        m_app.Voice().SetReadTreeList(0);
      }
      return true;
    }
  }
  // The key after a spoken function key only ends the speaking state.
  if (m_bKeySpoken) {
    m_bKeySpoken = false;
    m_app.Voice().SetReadTreeList(1);
    return true;
  }
  return false;
}

// --- frames and panes -------------------------------------------------------------

bool CMainFrame::OpenMainSplitFrame() {
  // The order below matters: GetTreePane works only once m_splitFrame is set and the panes are
  // installed, and the tree gets its callback before its first update runs.
  CDovraDoc* doc = m_app.Document();
  if (!doc) return false;
  auto* frame = new CSplitFrame(m_app, *doc);
  m_mdi->addSubWindow(frame);  // the area owns the frame
  m_splitFrame = frame;
  std::vector<int> menuKeys;
  // The split frame is told the access keys of the main menus, the only set on the bar at this
  // point unless another frame has been activated.
  for (const QMenu* menu : m_mainMenus) menuKeys.push_back(MnemonicKey(menu->title().toStdString()));
  frame->SetMenuAccessKeys(std::move(menuKeys));
  InstallPersonPane(m_app, frame);
  InstallChartPanes(m_app, *doc, frame);
  frame->showMaximized();
  if (CLeftView* tree = GetTreePane()) {
    // A patient the program link names and the user agrees to register
    // starts as a new patient with that item filled in.
    tree->onRegisterPerson = [this](const std::string& column, const std::string& value) {
      AddNewPersonal(column, value);
    };
    tree->OnInitialUpdate();
  }
  return true;
}

// This and the next two getters give null or kNone until OpenMainSplitFrame has run, so callers
// must check the result.
CLeftView* CMainFrame::GetTreePane() const { return m_splitFrame ? m_splitFrame->TreePane() : nullptr; }
QWidget* CMainFrame::GetDataPane() const { return m_splitFrame ? m_splitFrame->DataPane() : nullptr; }
DataPaneView CMainFrame::DataPaneKind() const {
  return m_splitFrame ? m_splitFrame->DataPaneKind() : DataPaneView::kNone;
}

void CMainFrame::ActivateTreePane() {
  if (m_splitFrame) m_splitFrame->ActivateTreePane();
}

// With activate false the frame is added but neither shown nor made active, which leaves the
// caller to do it through the returned pointer.
CChildFrame* CMainFrame::OpenViewFrame(QWidget* view, bool activate) {
  auto* frame = new CChildFrame(view);
  m_mdi->addSubWindow(frame);  // the area owns the frame
  if (activate) {
    frame->show();
    m_mdi->setActiveSubWindow(frame);
  }
  return frame;
}

namespace {
// A null view, or one that is no IPaneView, holds no edits.
bool HoldsEdits(QWidget* view) {
  auto* record = dynamic_cast<IPaneView*>(view);
  return record && record->HasUnsavedEdits();
}
}  // namespace

// With keepEdited false, edited records are closed too, without a question here; a caller that
// must not lose them asks first or passes true. subWindowList returns a list by value, so closing
// frames does not disturb the loop.
void CMainFrame::CloseChildFrames(bool keepEdited) {
  // Each frame goes once control is back in the loop that closed it, so a
  // view whose request waits further up the stack is never cut from under it.
  for (QMdiSubWindow* window : m_mdi->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(window); child && !(keepEdited && HoldsEdits(child->View())))
      child->close();
}

bool CMainFrame::AnyRecordEdited() const {
  // The data pane sits in the split frame, not in a child frame, so the loop below would miss it.
  if (HoldsEdits(GetDataPane())) return true;
  for (QMdiSubWindow* window : m_mdi->subWindowList())
    if (auto* child = dynamic_cast<CChildFrame*>(window); child && HoldsEdits(child->View())) return true;
  return false;
}

// --- connection -------------------------------------------------------------------

int CMainFrame::DoConnectToServer() {
  // Counted like a command because the connector waits while events keep running; without the
  // count the window could be closed under it.
  CommandScope scope(m_nCommandDepth);
  CZvWaitCursor wait;
  const int result = m_connector.DoConnectToServer(m_app.m_nAdmin != 0, m_app.ServerKnown());
  // The application keeps its own copy of the code beside the connector's; DoDisconnct sets both
  // back to 0.
  m_app.m_nLastConnect = result;
  return result;
}

int CMainFrame::DoDisconnct() {
  m_app.m_nLastConnect = 0;
  return m_connector.DoDisconnect();
}

void CMainFrame::OnConnectDisconnect() {
  // One command has three meanings, chosen by the socket's state: connect when idle, disconnect
  // when connected, and give up while a connection is being made. The last case arises because
  // events still arrive during the connector's waits.
  switch (m_app.Socket().GetStatus()) {
    case CClientSocket::kNotConnected: {
      WriteTrace("[CMainFrame::OnConnectDisconnect] サーバーに接続要求\n");
      const int result = DoConnectToServer();
      if (result != 0) {
        const std::string text = m_app.GetErrorText(result);
        WriteTrace("[CMainFrame::OnConnectDisconnect] %s\n", text.c_str());
        m_app.Message(text);
      } else {
        m_app.Voice().ReadText("ソラベルサーバーに接続しました。", 1, 0);
      }
      break;
    }
    case CClientSocket::kConnected:
      // The pane is released while the connection is still up, so its edits can be saved. If the
      // release is refused, the method returns and the connection stays.
      WriteTrace("[CMainFrame::OnConnectDisconnect] サーバーから切断要求\n");
      // The data pane's record goes with the tree: unsaved edits are asked about.
      if (CLeftView* tree = GetTreePane(); tree && !tree->ReleasePane()) return;
      DoDisconnct();
      m_app.Voice().ReadText("ソラベルサーバーから切断しました。", 1, 0);
      if (CLeftView* tree = GetTreePane()) tree->ClearTree();
      break;
    case CClientSocket::kConnecting:
      WriteTrace("[CMainFrame::OnConnectDisconnect] 接続中止要求\n");
      // Only breaks off the attempt. The DoConnectToServer call further up the stack still has to
      // return with its own result.
      m_app.Socket().AbortConnect();
      m_app.Voice().ReadText("ソラベルサーバーへの接続を中止しました。", 1, 0);
      // Edits kept since the server stopped still wait for a connection.
      if (CLeftView* tree = GetTreePane()) tree->ClearTree(true);
      break;
    default:
      break;
  }
}

void CMainFrame::OnSocketClosed(int) {
  WriteTrace("[CMainFrame::OnSocketClosed] ■ サーバ停止通知\n");
  // Told from inside the connection's wait: the windows are cleared once the
  // wait has ended.
  PostCall(this, [this] { OnServerStopped(); });
}

void CMainFrame::OnServerStopped() {
  // Closed first so that it does not stand in front of the message box.
  m_app.CloseSplash();
  // Edits cannot be saved without the server: the records that hold them
  // stay, with their text, to be saved once it is back.
  const bool kept = AnyRecordEdited();
  // Taken before the box opens, because the box takes the focus. A QPointer turns null by itself
  // if the widget is deleted while the box is up or the windows are cleared.
  QPointer<QWidget> back = QApplication::focusWidget();
  m_app.Message(kept ? std::string(kServerStopped) + kEditsKept : std::string(kServerStopped));
  WriteTrace("[CMainFrame::OnSocketClosed] ビュークリア\n");
  // Without edits everything goes, and there is no widget worth giving the focus back to.
  if (!kept) {
    if (CLeftView* tree = GetTreePane()) tree->ClearTree();
    CloseChildFrames();
    return;
  }
  {
    // The keyboard stays where the user was; the tree it passes on its
    // way is not said.
    const CZvQuietFocus quiet;
    if (CLeftView* tree = GetTreePane()) tree->ClearTree(true);
    CloseChildFrames(true);
  }
  // The earlier widget gets the focus only if it is still alive, visible and enabled, and only if
  // it does not have it already.
  if (back && back->isVisible() && back->isEnabled() && !back->hasFocus()) back->setFocus(Qt::OtherFocusReason);
}

bool CMainFrame::FindOrStartServer(bool bringToFront, bool& alreadyRunning) {
  // Serves both the connector and the menu command. False means that the user has already been
  // shown the path, so callers need no message of their own.
  const std::string path = m_app.ProgramPath(CDovraApp::kServerExeName);
  m_app.SetBusy(true);
  const bool found = StartProgram(MarkOf(CDovraApp::kServerProductName), path, m_app.ExecutableFolder(),
                                  {"/i", "start"}, bringToFront, &alreadyRunning);
  m_app.SetBusy(false);
  if (!found) {
    m_app.Message(FormatStdString("%sが見つかりません。\n%s", CDovraApp::kServerProductName, path.c_str()));
    return false;
  }
  return true;
}

// Raised and activated in place: toggling the stay-on-top flag would make the
// window anew and lose its focus.
void CMainFrame::BringToTop() { ForceForegroundWindow(nullptr, this); }

void CMainFrame::Pause(int milliseconds) {
  // A nested loop keeps the window responsive during the wait, which also means that commands and
  // close requests can arrive inside it.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

void CMainFrame::SetLinkReady(bool ready) { m_app.Linker().SetReady(ready); }

std::string CMainFrame::FocusClassName() {
  const QWidget* focus = QApplication::focusWidget();
  // With nothing focused the result is empty text, not a failure.
  return focus ? focus->metaObject()->className() : std::string();
}

// --- closing ----------------------------------------------------------------------

bool CMainFrame::CloseAllowed() {
  // A request or the connection waits inside this window's code: the window
  // must outlive the wait.
  return m_nCommandDepth == 0 && !m_app.Socket().IsWaiting();
}

void CMainFrame::CloseFromSignal() {
  // Tells closeEvent that nobody is waiting at the window, so it leaves out the busy message.
  m_bCloseRequested = true;
  if (m_app.Socket().GetStatus() == CClientSocket::kConnecting) m_app.Socket().AbortConnect();
  // A box or dialog of a command holds the command (and the window) until
  // it is answered.
  RejectOpenDialogs();
  if (!CloseAllowed()) {
    // Tries again in 100 ms, because the running command can end only after control has gone back
    // to it. Each round aborts and rejects anew, which also catches a dialog opened in the
    // meantime. The timer is bound to the window and dies with it.
    QTimer::singleShot(100, this, [this] { CloseFromSignal(); });
    return;
  }
  close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The shutdown has already run; a further close event must not run it a second time.
  if (m_bClosed) {
    event->accept();
    return;
  }
  if (!CloseAllowed()) {
    event->ignore();
    // A user who closes the window is told why it stays open. A close from CloseFromSignal stays
    // silent, because that method checks again by itself.
    if (!m_bCloseRequested) {
      m_app.m_bClosing = false;
      m_app.Message(kBusyMessage);
    }
    return;
  }
  WriteTrace("[CMainFrame::OnClose] 終了処理開始... %s\n", NowText().c_str());
  CDovraDoc* doc = m_app.Document();
  // Comes before the terminate request and the disconnect, because saving needs the server.
  if (doc && !doc->SaveModified()) {
    // The user's refusal also ends a close asked for by a signal, and a later busy close shows its
    // message again.
    m_bCloseRequested = false;
    m_app.m_bClosing = false;
    event->ignore();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  m_app.Voice().StopRead();
  m_app.m_bClosing = true;
  // Keeps clicks and keys off the window while the steps below take it apart.
  setEnabled(false);
  CClientSocket& socket = m_app.Socket();
  if (socket.GetStatus() == CClientSocket::kConnected && doc) {
    WriteTrace("[CMainFrame::OnClose] ■ REQ_TERMINATE コマンド送信\n");
    // A failure is only traced: the program closes whether or not the server answers. The request
    // has to go out before the socket is disconnected.
    if (doc->General().Terminate(3000) != 0) WriteTrace("[CMainFrame::OnClose] ▲ REQ_TERMINATE コマンド失敗\n");
  }
  socket.Disonnect();
  // The views hear of the closing while they still exist; their frames are taken down after this.
  if (doc) doc->UpdateAllViews(nullptr, ID_APP_CLOSING);
  setFocus(Qt::OtherFocusReason);
  m_app.Voice().ReadTextLimit(FormatStdString("%sを終了します。", CDovraApp::kAppName), 1, 3000);
  CloseChildFrames();
  if (m_splitFrame) {
    m_splitFrame->close();
    // Deleted at once rather than later with the area, so the panes go while the document and the
    // application are still there.
    delete m_splitFrame;
  }
  // Set before quit(), which can lead to another close event for this window; that one is then
  // accepted at the top.
  m_bClosed = true;
  event->accept();
  // The program ends with its main window.
  QCoreApplication::quit();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  WriteTrace("[CMainFrame::OnClose] 終了処理終了... %s  [Time = %d ms]\n", NowText().c_str(),
             static_cast<int>(ms.count()));
}
