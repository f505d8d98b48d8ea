/*
 * Builds the find dialog and turns its controls into a FindOptions value and back. The constructor
 * places the controls, sets the tab order and fills them from the options it gets; Options() reads
 * them again at any time. The dialog searches nothing itself: OnOK and OnCancel call the owner's
 * callbacks, and the owner decides when the dialog goes away. The check boxes speak their own
 * focus and state changes through the event filter and the toggled signal.
 */
#include "FindDialog.h"

#include "ControlSpeech.h"
#include "ScreenSupport.h"
#include "ZvInputScope.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>

namespace {
constexpr int kHiragana = 1;
}

CFindDialog::CFindDialog(const FindOptions& start, QWidget* parent)
    : CZvVDialogBase(kTemplateId, parent),
      m_chkWholeWord(QStringLiteral("単語単位で探す(&W)")),
      m_chkMatchCase(QStringLiteral("大文字と小文字を区別する(&C)")),
      m_chkUp(QStringLiteral("上へ検索する(&U)")) {
  setWindowTitle(QStringLiteral("検索"));
  setModal(false);
  SetTemplateSize(250, 74);
  auto* label = new QLabel(QStringLiteral("検索する文字列(&N):"));  // owned by the dialog once placed
  AddControl(label, kStaticId, 6, 9, 70, 9);
  AddControl(&m_editFind, IDC_FIND_TEXT, 78, 7, 110, 13);
  label->setBuddy(&m_editFind);
  AddCheckBox(m_chkWholeWord, IDC_WHOLE_WORD, 6, 28, 160);
  AddCheckBox(m_chkMatchCase, IDC_MATCH_CASE, 6, 42, 160);
  AddCheckBox(m_chkUp, IDC_UP, 6, 56, 160);
  AddControl(&m_btnOK, kIdOk, 194, 6, 50, 14);
  AddControl(&m_btnCancel, kIdCancel, 194, 24, 50, 14);
  m_btnOK.setText(QStringLiteral("次を検索(&F)"));
  m_btnCancel.setText(QStringLiteral("キャンセル"));
  // The order of the platform's find dialog: text, options, buttons.
  QWidget::setTabOrder(&m_editFind, &m_chkWholeWord);
  QWidget::setTabOrder(&m_chkWholeWord, &m_chkMatchCase);
  QWidget::setTabOrder(&m_chkMatchCase, &m_chkUp);
  QWidget::setTabOrder(&m_chkUp, &m_btnOK);
  QWidget::setTabOrder(&m_btnOK, &m_btnCancel);

  m_editFind.SetInputMode(kHiragana);
  m_editFind.SetText(start.text);
  m_chkWholeWord.setChecked(start.wholeWord);
  m_chkMatchCase.setChecked(start.matchCase);
  // The box holds the opposite of FindOptions::down, here and in Options(); change both together
  // or the direction flips each time the dialog is opened.
  m_chkUp.setChecked(!start.down);
}

void CFindDialog::AddCheckBox(QCheckBox& box, int id, int x, int y, int cx) {
  AddControl(&box, id, x, y, cx, 10);
  box.setFocusPolicy(Qt::StrongFocus);
  box.installEventFilter(this);
  // A screen reader says the new state of a box the user ticks or unticks.
  connect(&box, &QCheckBox::toggled, this, [&box](bool on) {
    // Without the focus test, the constructor's setChecked calls would be spoken too, since the
    // signal is connected before the start values are set.
    if (box.hasFocus()) ZvSpeak(on ? "チェックをつけました。" : "チェックをはずしました。");
  });
}

bool CFindDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (auto* box = qobject_cast<QCheckBox*>(watched))
      ZvSpeakFocus(StripAccessKeys(box->text().toStdString()) + (box->isChecked() ? " チェックあり" : " チェックなし"));
  }
  // The event is passed on, never consumed, so the box still gets its focus.
  return CZvVDialogBase::eventFilter(watched, event);
}

FindOptions CFindDialog::Options() const {
  FindOptions options;
  options.text = m_editFind.Text();
  options.down = !m_chkUp.isChecked();
  options.matchCase = m_chkMatchCase.isChecked();
  options.wholeWord = m_chkWholeWord.isChecked();
  return options;
}

bool CFindDialog::OnInitDialog() {
  CZvVDialogBase::OnInitDialog();
  ApplyInputMode(&m_editFind, kHiragana);
  m_editFind.selectAll();
  m_editFind.setFocus();
  return true;
}

// Does not hide the dialog; an owner that wants it closed calls OnCancel, as
// CMainFrame::OnFindRequest does.
void CFindDialog::OnOK() {
  if (onFindNext) onFindNext();
}

// The owner may give up the dialog inside onClosing, so the call stays last and nothing here
// touches a member after it.
void CFindDialog::OnCancel() {
  hide();
  if (onClosing) onClosing();
}

bool CFindDialog::PreTranslateKey(QKeyEvent* event) {
  // As in the platform's find dialog, Enter in the text field finds.
  if (event->type() == QEvent::KeyPress && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && QApplication::focusWidget() == &m_editFind) {
    // Shift+Enter finds as well; with Ctrl or Alt held, or the focus on another control, the key
    // goes to the base class.
    OnOK();
    return true;
  }
  return CZvVDialogBase::PreTranslateKey(event);
}
