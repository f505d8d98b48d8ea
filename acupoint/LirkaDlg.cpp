/*
 * Turns a radio button, a digit, Enter or a double click into a mode index, which RunMode maps to
 * a handler. The search modes run a modal dialog first and, only on IDOK, pass its results to a
 * result window that is created when needed; the flow mode does the same with a window of its own.
 * These two windows live beside the menu, held in QPointers that are cleared when they close, and
 * OnCancel deletes both before it ends the dialog and with it the program's event loop.
 */
#include "LirkaDlg.h"

#include "ControlSpeech.h"
#include "DataListDlg.h"
#include "KeySearchDlg.h"
#include "LirkaApp.h"
#include "MessageBoxService.h"
#include "NameListDlg.h"
#include "ProgramHelpers.h"
#include "QueuedCall.h"
#include "RucyuTextDlg.h"
#include "ScreenSupport.h"
#include "SyutisyouListDlg.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"
#include "ZvAboutDialog.h"
#include "ZvColorSettingDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

const std::array<const char*, CLirkaDlg::kModeCount> CLirkaDlg::kModeCaptions = {
    "１．穴名検索", "２．主治症検索", "３．主治症一覧", "４．経絡表示", "５．流中表示", "６．文字色・背景色を設定する",
    "７．ソラベル起動"};

void CLirkaRadio::focusInEvent(QFocusEvent* event) {
  QRadioButton::focusInEvent(event);
  ZvSpeakFocus(text().toStdString());
}

CLirkaDlg::CLirkaDlg(CLirkaApp& app) : CLirkaDialog(kTemplateId, nullptr, true), m_app(app) {
  setWindowTitle(kTitle);
  // The window offers no close command; the program ends with 終了.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
  QMenu* help = AddMenu("ヘルプ(&H)");
  AddCommand(help, kIdHelp, "ヘルプの表示(&V)...", [this] { OnHelp(); });
  AddCommand(help, kIdAboutMain, "バージョン情報(&A)...", [this] { OnAbout(); });
  // The help menus of other windows send kIdAbout, while this window's own entry uses
  // kIdAboutMain, so both ids must lead to OnAbout.
  AddHandler(kIdAbout, [this] { OnAbout(); });
  AddMenuKeys();

  SetTemplateSize(200, 176);
  m_label.setText("処理を選択してください");
  AddClientControl(&m_label, kStaticId, 20, 8, 160, 10);
  m_group.setExclusive(true);
  // Button ids in the group equal the mode index, so checkedId can be passed straight to RunMode.
  // Control ids run from 1000 to 1006 and the rows from y 24 to 126.
  for (int i = 0; i < kModeCount; ++i) {
    m_radios[i].setText(kModeCaptions[i]);
    AddClientControl(&m_radios[i], kIdFirstMode + i, 30, 24 + i * 17, 150, 13);
    m_group.addButton(&m_radios[i], i);
    m_radios[i].installEventFilter(this);
  }
  m_btnOK.setText("実行(&E)");
  m_btnCancel.setText("終了(&X)");
  AddClientControl(&m_btnOK, kIdOk, 40, 150, 55, 16);
  AddClientControl(&m_btnCancel, kIdCancel, 105, 150, 55, 16);
  QWidget* previous = &m_radios[0];
  for (QWidget* next : {static_cast<QWidget*>(&m_radios[1]), static_cast<QWidget*>(&m_radios[2]),
                        static_cast<QWidget*>(&m_radios[3]), static_cast<QWidget*>(&m_radios[4]),
                        static_cast<QWidget*>(&m_radios[5]), static_cast<QWidget*>(&m_radios[6]),
                        static_cast<QWidget*>(&m_btnOK), static_cast<QWidget*>(&m_btnCancel)}) {
    setTabOrder(previous, next);
    previous = next;
  }
  Client()->installEventFilter(this);
  SetLirkaMainWindow(this);
}

CLirkaDlg::~CLirkaDlg() {
  // Both windows are created without this dialog as parent, so Qt does not delete them with it;
  // after OnCancel the pointers are already null and these lines do nothing.
  delete m_pDataList.data();
  delete m_pRucyuText.data();
}

bool CLirkaDlg::OnInitDialog() {
  CLirkaDialog::OnInitDialog();
  if (CVoiceReader* voice = ZvVoice()) {
    voice->SetRead(1);
    voice->ReadTextLimit(std::string(CLirkaApp::kProductName) + "を起動しました。", 1, 3000);
  }
  SelectMode(0);
  CenterChildWindows(Client());
  setWindowState(Qt::WindowMaximized);
  m_radios[0].setFocus();
  return true;
}

bool CLirkaDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Client() && event->type() == QEvent::Resize) CenterChildWindows(Client());
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int i = 0; i < kModeCount; ++i) {
      if (watched == &m_radios[i]) {
        SelectMode(i);
        // Queued so that the double click is finished before the mode opens a modal dialog with an
        // event loop of its own.
        PostCall(this, [this, i] { RunMode(i); });
        return true;
      }
    }
  }
  return CLirkaDialog::eventFilter(watched, event);
}

int CLirkaDlg::SelectedMode() const { return m_group.checkedId(); }

void CLirkaDlg::SelectMode(int index) {
  // An index outside 0 to 6 clears the choice: digit 0 arrives here as -1.
  if (index < 0 || index >= kModeCount) {
    // An exclusive group keeps one button checked.
    m_group.setExclusive(false);
    for (auto& radio : m_radios) radio.setChecked(false);
    m_group.setExclusive(true);
    return;
  }
  m_radios[index].setChecked(true);
}

void CLirkaDlg::RunMode(int index) {
  switch (index) {
    case 0: OnKetumeiSrch(); break;
    case 1: OnSyutisyouSrch(); break;
    case 2: OnSyutisyouList(); break;
    case 3: OnKeiraku(); break;
    case 4: OnRucyu(); break;
    case 5: OnColorSetting(); break;
    case 6: OnStartDovra(); break;
    default: break;
  }
}

// With no mode selected checkedId gives -1, which falls to RunMode's default and does nothing.
void CLirkaDlg::OnOK() { RunMode(SelectedMode()); }

void CLirkaDlg::OnCancel() {
  // The flow window ends its reader before it goes.
  if (CRucyuTextDlg* flow = m_pRucyuText.data()) flow->StopReader();
  delete m_pDataList.data();
  delete m_pRucyuText.data();
  // Emits finished, which ends the loop in CLirkaApp::Run, so it comes after both windows are
  // gone.
  done(IDCANCEL);
}

void CLirkaDlg::closeEvent(QCloseEvent* event) {
  setEnabled(false);
  if (CVoiceReader* voice = ZvVoice())
    voice->ReadTextLimit(std::string(CLirkaApp::kProductName) + "を終了します。", 1, 3000);
  CLirkaDialog::closeEvent(event);
}

bool CLirkaDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = event->key();
    // The keypad flag is dropped so that digits and Enter from the numeric keypad count as
    // unmodified.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
      OnOK();
      return true;
    }
    // Escape is taken here to silence the speech; QDialog's own handling of the key would reject
    // the dialog.
    if (key == Qt::Key_Escape) {
      ZvStopRead();
      return true;
    }
    if (key == Qt::Key_0 && mods == (Qt::ControlModifier | Qt::AltModifier)) {
      OnStartDovra();
      return CLirkaDialog::PreTranslateKey(event);
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_7 && mods == Qt::NoModifier) {
      OnDigit(static_cast<char>('0' + (key - Qt::Key_0)));
      return true;
    }
  }
  return CLirkaDialog::PreTranslateKey(event);
}

void CLirkaDlg::OnDigit(char digit) {
  // Press decides between selecting and running. On kRun a digit other than 0 runs the checked
  // radio through OnOK, so it relies on an earlier press having selected it.
  if (m_numKeys.Press(digit) == CZvNumKeyMenu::kRun) {
    if (digit == '0')
      OnCancel();
    else
      OnOK();
    return;
  }
  // For '3' the index is 2, the third mode; for '0' it is -1, which clears the radios, and the
  // caption of the end button is spoken instead.
  const int index = digit - '1';
  SelectMode(index);
  const QString& caption = digit == '0' ? m_btnCancel.text() : m_radios[index].text();
  ZvSpeak(StripAccessKeys(caption.toStdString()));
}

void CLirkaDlg::BackToThisWindow() {
  // A dialog that has come up meanwhile keeps the focus.
  const QWidget* modal = QApplication::activeModalWidget();
  if (!isVisible() || (modal && modal != this)) return;
  activateWindow();
  raise();
  const int mode = SelectedMode();
  if (mode >= 0)
    m_radios[mode].setFocus();
  else
    m_btnOK.setFocus();
}

// Dialog must offer DoModal, m_strKey and m_records; a result other than IDOK leaves the result
// window as it was.
template <class Dialog>
void CLirkaDlg::SearchAndShow(int mode) {
  Dialog dlg(m_app, this);
  if (dlg.DoModal() != IDOK) return;
  DataListWindow().ShowResult(mode, dlg.m_strKey, dlg.m_records, Qt::WindowMaximized);
}

CDataListDlg& CLirkaDlg::DataListWindow() {
  if (!m_pDataList) {
    m_pDataList = new CDataListDlg();  // a window of its own; it deletes itself when closed
    m_pDataList->SetOnClosed([this] {
      // The closing window still exists until its deferred deletion. Clearing the pointer at once
      // makes the next search build a new window instead of filling the one about to go.
      m_pDataList = nullptr;
      PostCall(this, [this] { BackToThisWindow(); });
    });
  }
  return *m_pDataList;
}

void CLirkaDlg::OnKetumeiSrch() { SearchAndShow<CKetumeiSrchDlg>(datalist::kPointName); }

void CLirkaDlg::OnSyutisyouSrch() { SearchAndShow<CSyutisyouSrchDlg>(datalist::kIndication); }

void CLirkaDlg::OnSyutisyouList() {
  CSyutisyouListDlg dlg(m_app, this);
  if (dlg.DoModal() != IDOK) return;
  DataListWindow().ShowSyutisyouList(datalist::kIndicationList, dlg.m_checkedNames, dlg.m_records,
                                     Qt::WindowMaximized);
}

void CLirkaDlg::OnKeiraku() { SearchAndShow<CKeirakuSelectDlg>(datalist::kMeridian); }

void CLirkaDlg::OnRucyu() {
  CRucyuSelectDlg dlg(m_app, this);
  if (dlg.DoModal() != IDOK) return;
  if (CRucyuTextDlg* flow = m_pRucyuText.data()) {
    // An open flow window is reused with the new name, so a second one is not created beside it.
    flow->SetRucyu(dlg.m_strName);
    // Brought to the front, so that the user is where the new text is.
    flow->showMaximized();
    flow->activateWindow();
    flow->raise();
    return;
  }
  m_pRucyuText = new CRucyuTextDlg(m_app.RucyuData(), dlg.m_strName);  // deletes itself when closed
  m_pRucyuText->SetOnClosed([this] {
    m_pRucyuText = nullptr;
    PostCall(this, [this] { BackToThisWindow(); });
  });
}

void CLirkaDlg::OnColorSetting() {
  CZvColorSettingDlg dlg(this);
  dlg.DoModal();
  // Runs whichever way the dialog ended, as its result is not checked.
  RefreshColors();
}

void CLirkaDlg::OnStartDovra() {
  CZvWaitCursor wait;
  if (!RunProgram(m_app.ChartProgramPath(), m_app.ProgramFolder(), {"/L", "Lirka"}))
    AppContext().MessageBoxes().Show(this, std::string(kChartName) + "が見つかりません。", CLirkaApp::kProductName);
}

void CLirkaDlg::OnHelp() {
  CZvWaitCursor wait;
  // The help viewer shows its own message when it cannot be started.
  ShellExecuteProgram(kHelpName, m_app.HelpProgramPath(), m_app.ProgramFolder(), {m_app.ManualPath()});
}

void CLirkaDlg::OnAbout() {
  CZvAboutDialog dlg(this);
  dlg.DoModal();
}
