/*
 * Shows one flow in a read-only field while a worker speaks it and the caret follows. A reading
 * command ends the old worker, takes a slice of the field's text and hands it over with the
 * slice's position; the positions reported back are posted to the window's thread, where widgets
 * must be used. Keys stop a reading without waiting, but closing waits, because the worker's
 * callback uses this object. The flow data is held by reference and must outlive the window.
 */
#include "RucyuTextDlg.h"

#include "AppContext.h"
#include "QueuedCall.h"
#include "RucyuData.h"
#include "ScreenSupport.h"
#include "VoiceReader.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>

namespace {
CRucyuReader::Voice ProgramVoice() {
  CRucyuReader::Voice voice;
  voice.speakAndWait = [](const std::string& text) {
    if (CVoiceReader* reader = ZvVoice()) reader->ReadText(text, 0, 1);
  };
  voice.stop = [] { ZvStopRead(); };
  return voice;
}
}  // namespace

void CRucyuEdit::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  setCursorWidth(fontMetrics().averageCharWidth() + 2);
}

CRucyuTextDlg::CRucyuTextDlg(const CRucyuData& data, const std::string& name)
    : CLirkaDialog(kTemplateId, nullptr, true),
      m_data(data),
      m_strName(name),
      m_reader(ProgramVoice(), [this](int offset) {
        // From the reader: the caret moves on the window's thread, which
        // waits for the reader before the window goes.
        PostCall(this, [this, offset] {
          QTextCursor cursor = m_edit.textCursor();
          // The worker adds one for a separator even after the last piece, which has none: "ab cd"
          // reports 3, then 6, while the last valid position is 5. The limit also covers a text
          // replaced by a shorter one during a reading.
          cursor.setPosition(std::min(offset, m_edit.document()->characterCount() - 1));
          m_edit.setTextCursor(cursor);
          m_edit.ensureCursorVisible();
        });
      }) {
  setWindowTitle("流中");
  QMenu* screen = AddMenu("画面(&F)");
  AddCommand(screen, kIdClose, "閉じる(&C)", [this] { close(); });
  QMenu* guide = AddMenu("ガイド(&G)");
  auto* group = new QActionGroup(this);  // owned by the dialog
  group->setExclusive(true);
  const std::pair<unsigned, const char*> readings[] = {{kIdReadAll, "全文読み(&1)"},
                                                       {kIdReadToCursor, "最初からカーソル位置まで読み上げ(&2)"},
                                                       {kIdReadFromCursor, "カーソル位置から最後まで読み上げ(&3)"}};
  for (const auto& [id, text] : readings) {
    // id comes from a structured binding, so an init capture gives the lambda its own copy.
    QAction* action = AddCommand(guide, id, text, [this, id = id] {
      if (id == kIdReadAll) ReadAll();
      else if (id == kIdReadToCursor) ReadToCursor();
      else ReadFromCursor();
    });
    action->setCheckable(true);
    group->addAction(action);
  }
  AddHelpMenu(kIdAbout);
  AddMenuKeys();

  SetTemplateSize(300, 200);
  AddClientControl(&m_edit, kIdText, 0, 0, 300, 200);
  m_edit.setReadOnly(true);
  // Read-only, yet the caret moves and shows where the reading is.
  m_edit.setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  m_edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  m_edit.setAccessibleName("流中");
  m_btnOK.setEnabled(false);
  m_btnCancel.setEnabled(false);
  show();
  raise();
  activateWindow();
}

// The worker has to be gone before the members its callback works with are destroyed.
CRucyuTextDlg::~CRucyuTextDlg() { StopReader(); }

bool CRucyuTextDlg::OnInitDialog() {
  CLirkaDialog::OnInitDialog();
  SetRucyu(m_strName);
  m_edit.setFocus();
  setWindowState(Qt::WindowMaximized);
  // Posted, so that the initialisation returns before the reading starts.
  PostCall(this, [this] { RunCommand(kIdReadAll); });
  return true;
}

void CRucyuTextDlg::SetRucyu(const std::string& name) {
  m_strName = name;
  setWindowTitle(QString::fromStdString("流中 - " + name));
  // Each CR LF becomes one block break, which toPlainText gives back as a single LF. Offsets
  // counted in that text therefore match cursor positions.
  m_edit.setPlainText(QString::fromStdString(m_data.GetText(name)));
  QTextCursor cursor = m_edit.textCursor();
  cursor.setPosition(0);
  m_edit.setTextCursor(cursor);
  m_edit.ensureCursorVisible();
}

void CRucyuTextDlg::StartReading(unsigned command, const QString& text, int offset) {
  if (QAction* action = Action(command)) action->setChecked(true);
  m_reader.Start(text, offset);
}

void CRucyuTextDlg::ReadAll() {
  m_reader.Stop();
  StartReading(kIdReadAll, m_edit.toPlainText(), 0);
}

void CRucyuTextDlg::ReadToCursor() {
  // Stopped before the caret is read, so that the old worker posts no further moves meanwhile.
  m_reader.Stop();
  // With a selection from 3 to 7 this gives 7; without one it is the caret itself.
  const int caret = m_edit.textCursor().selectionEnd();
  StartReading(kIdReadToCursor, m_edit.toPlainText().left(caret), 0);
}

void CRucyuTextDlg::ReadFromCursor() {
  m_reader.Stop();
  const int caret = m_edit.textCursor().selectionEnd();
  // The slice starts at caret, so its position goes along: from caret 10, the piece "ab" and its
  // blank move the caret to 13.
  StartReading(kIdReadFromCursor, m_edit.toPlainText().mid(caret), caret);
}

void CRucyuTextDlg::StopReader() { m_reader.Stop(); }

void CRucyuTextDlg::InterruptReading() { m_reader.RequestStop(); }

bool CRucyuTextDlg::PreTranslateKey(QKeyEvent* event) {
  if (event->type() != QEvent::KeyPress) return CLirkaDialog::PreTranslateKey(event);
  const int key = event->key();
  switch (key) {
    case Qt::Key_Tab:
    // Swallowed, so the focus stays in the text.
    case Qt::Key_Backtab: return true;
    case Qt::Key_Escape:
      InterruptReading();
      PostCall(this, [this] { close(); });
      return true;
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Alt: InterruptReading(); break;
    default:
      if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        InterruptReading();
        // A character outside Latin-1 becomes 0, which the test for '0' below does not match.
        const char c = event->text()[0].toLatin1();
        // Press runs for every printable key, so 0, 5, 0 does not close the window, while 0, 0
        // does.
        if (m_numKeys.Press(c) == CZvNumKeyMenu::kRun && c == '0') {
          PostCall(this, [this] { close(); });
          return true;
        }
      }
      break;
  }
  return CLirkaDialog::PreTranslateKey(event);
}

void CRucyuTextDlg::closeEvent(QCloseEvent* event) {
  // StopReader does nothing when no worker was started, so other speech is stopped here.
  ZvStopRead();
  StopReader();
  CLirkaDialog::closeEvent(event);
}

void CRucyuTextDlg::OnCancel() {
  StopReader();
  CloseForGood();
}
