/*
 * Runs a password field that announces itself once per visit and holds the reader's reading off
 * until the field is left or the dialog ends. The field reports focus changes through two
 * callbacks, and the base dialog turns them into ReadOff and ReadOn. A derived dialog calls
 * InitPasswordDialog from OnInitDialog, since nothing is announced before m_bReady is set there.
 * The login dialog adds the check of the typed text and closes only when it is accepted.
 */
#include "ZvVLoginDlg.h"

#include "AppContext.h"
#include "MessageBoxService.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"
#include "WindowHelpers.h"

#include <QKeyEvent>
#include <QLabel>

CZvPasswordEdit::CZvPasswordEdit(QWidget* parent) : CZvEdit(parent) { setEchoMode(QLineEdit::Password); }

void CZvPasswordEdit::focusInEvent(QFocusEvent* event) {
  // Not CZvEdit's reading: that would say the text.
  QLineEdit::focusInEvent(event);
  ApplyInputModeWithReaderOff();
  if (onFocusIn) onFocusIn();
}

void CZvPasswordEdit::focusOutEvent(QFocusEvent* event) {
  CZvEdit::focusOutEvent(event);
  if (onFocusOut) onFocusOut();
}

CZvPasswordDlgBase::CZvPasswordDlgBase(unsigned templateId, int labelId, QWidget* parent)
    : CZvVDialogBase(templateId, parent) {
  SetTemplateSize(170, 60);
  AddControl(new QLabel("パスワード"), labelId, 10, 12, 40, 10);
  AddControl(&m_editPassword, kIdPassword, 55, 10, 105, 12);
  AddControl(&m_btnOK, kIdOk, 55, 36, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 110, 36, 50, 14);
  m_editPassword.onFocusIn = [this] { OnFieldFocus(); };
  m_editPassword.onFocusOut = [this] {
    m_bFieldSaid = false;
    ReadOn();
  };
  // textEdited comes from the user's edits, not from setText, so each edit holds the reading off
  // again.
  QObject::connect(&m_editPassword, &QLineEdit::textEdited, this, [this] { ReadOff(); });
}

CZvPasswordDlgBase::~CZvPasswordDlgBase() { ReadOn(); }

void CZvPasswordDlgBase::ReadOff() {
  if (CVoiceReader* voice = ZvVoice()) voice->SetRead(0);
  m_bReadOff = true;
}

void CZvPasswordDlgBase::ReadOn() {
  // Several ways out call this, often one after another; only the first after a ReadOff reaches
  // the reader, and a dialog that never held the reading off leaves it alone.
  if (!m_bReadOff) return;
  m_bReadOff = false;
  if (CVoiceReader* voice = ZvVoice()) voice->SetRead(1);
}

void CZvPasswordDlgBase::OnFieldFocus() {
  // Before m_bReady is set a focus event must stay silent, or StopRead could cut off the prompt.
  if (!m_bReady || m_bFieldSaid) return;
  m_bFieldSaid = true;
  if (CVoiceReader* voice = ZvVoice()) {
    voice->StopRead();
    std::string text = "パスワードのエディット";
    // Said once for any length: "abc" and "abcdefgh" both give one アスタリスク, which tells that the
    // field is filled but not how long the text is.
    if (!m_editPassword.text().isEmpty()) text += " アスタリスク";
    voice->ReadFocus(text, 1, 1);
  }
  ReadOff();
}

void CZvPasswordDlgBase::InitPasswordDialog(const std::string& prompt) {
  m_editPassword.SetLimitText(kPasswordMaxBytes);
  m_editPassword.SetInputMode(0);
  update();
  if (!prompt.empty())
    if (CVoiceReader* voice = ZvVoice()) voice->ReadText(prompt, 1, 1);
  InitLayout();
  m_layout.SetScale(AppContext().DialogScale());
  m_layout.RepositionControls();
  m_editPassword.setFocus();
  m_bReady = 1;
}

void CZvPasswordDlgBase::FocusField() {
  m_editPassword.setFocus();
  m_editPassword.selectAll();
}

bool CZvPasswordDlgBase::PreTranslateKey(QKeyEvent* event) {
  // Enter counts as OK only from the field; with Cancel focused it goes to the base class.
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      m_editPassword.hasFocus()) {
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}

void CZvPasswordDlgBase::done(int result) {
  // However the dialog ends, the reader reads again.
  ReadOn();
  CZvVDialogBase::done(result);
}

void CZvPasswordDlgBase::hideEvent(QHideEvent* event) {
  ReadOn();
  CZvVDialogBase::hideEvent(event);
}

CZvVLoginDlg::CZvVLoginDlg(QWidget* parent, std::string registryKey)
    : CZvPasswordDlgBase(kTemplateId, kIdLabel, parent), m_model(std::move(registryKey)) {
  setWindowTitle("パスワード入力");
}

bool CZvVLoginDlg::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  const std::string title = m_strTitle.empty() ? AppContext().ProductName() : m_strTitle;
  setWindowTitle(QString::fromStdString(title));
  InitPasswordDialog(m_strPrompt.empty() ? std::string("パスワードを入力して下さい。") : m_strPrompt);
  return true;
}

void CZvVLoginDlg::OnOK() {
  const auto result = m_model.Check(m_editPassword.Text());
  if (result == CZvLoginModel::Accepted) {
    CZvVDialogBase::OnOK();
    return;
  }
  ZvMessageBox(this, CZvLoginModel::Message(result));
  // The refused text is left selected, so the next typed character replaces it.
  FocusField();
}
