// The one way the programs speak: finds the running screen reader, speaks
// texts and controls through it, stops and waits, and switches its reading
// off and on. Without a screen reader every call is silent.
// Each program owns one CVoiceReader for its lifetime.
#pragma once

#include "ScrFactory.h"

#include <memory>
#include <string>

class QTimer;
class QWidget;

class CVoiceReader {
 public:
  CVoiceReader();
  virtual ~CVoiceReader();
  // One owner per driver: a copy would free the speech library twice.
  CVoiceReader(const CVoiceReader&) = delete;
  CVoiceReader& operator=(const CVoiceReader&) = delete;

  // Finds the screen reader and prepares its driver; TRUE when there is one.
  // Called again, it keeps the driver and makes it usable again after a
  // fault in the speech library.
  int Init();
  // Drops the driver; silent until Init is called again.
  void Destroy();

  // Speaks a UTF-8 text the program says on purpose (a result, an error, a
  // guidance): a message. interrupt: stop the speech under way first (else
  // wait for it to end); wait: return only when the text has been spoken.
  // A message is heard whole: focus speech that follows waits for its end,
  // and only the user's next key (UserActed) lets speech cut it off.
  void ReadText(const std::string& text, int interrupt, int wait);
  // As ReadText, but the final wait lasts at most limit ms; 0: no wait.
  void ReadTextLimit(const std::string& text, int interrupt, unsigned int limit);
  // Speaks the control's text.
  void ReadControl(const QWidget* control, int interrupt, int wait);
  // Speaks the text of the item before the control in the tab order (its
  // label), a blank and the control's text. A focus reading: silent under a
  // screen reader that reads the focus itself.
  void ReadControlWithLabel(const QWidget* control, int interrupt, int wait);
  // What a control says as it gets the focus or as the cursor moves in it:
  // silent under a screen reader that reads the focus itself (Orca reads the
  // control's accessible name, role and value), so nothing is said twice.
  // With interrupt it cuts off earlier focus speech, but not a message under
  // way: then it is held and spoken when the message has ended, and a later
  // focus speech takes its place (only where the focus lands is said).
  // The same text as the focus speech before it, with no key in between, is
  // not said again.
  void ReadFocus(const std::string& text, int interrupt, int wait);
  // The name of a screen the focus comes back into (its window returned):
  // left to a reader that reads the focus, held behind a message under way
  // as focus speech is, else said as a message, so that the focus speech of
  // the control the focus lands on follows it rather than cutting it off.
  // The same text again with no key in between is not said again.
  void ReadFocusHeading(const std::string& text);
  // The user pressed a key or clicked: the message under way may now be cut
  // off by the next speech.
  void UserActed();
  // TRUE when the screen reader reads the focus itself.
  int ReaderReadsFocus();
  // Switches focus speech (ReadFocus, ReadControlWithLabel) off while the
  // focus only passes through windows on its way to a screen that names
  // itself. Counted: each switch off is undone by one switch on, in any
  // order. Returns whether it was off before.
  int SetFocusQuiet(int on);
  int IsFocusQuiet() const { return m_nFocusQuiet > 0 ? 1 : 0; }
  // Stops all speech, held focus speech included.
  void StopRead();
  // Waits for the speech under way to end, held focus speech included; limit
  // in ms, 0 or less: no limit.
  void WaitRead(int limit);

  // Switches speech on or off; returns the previous switch.
  int SetRead(int on);
  int GetRead();
  // Switch PC-Talker's own reading of input modes / trees and lists; with
  // the other readers nothing changes and the current switch comes back.
  int SetReadIME(int on);
  int SetReadTreeList(int on);

  int GetReaderID();
  std::string GetScReaderName();
  int IsPCTalker();
  int IsFocusTalk();
  int IsXPReader();
  int IsOrca();

 private:
  enum class Kind { Message, Focus };
  void Speak(const std::string& text, int interrupt, Kind kind);
  // Sends the held focus speech once the speech under way has ended.
  void SendHeldWhenQuiet();
  void DropHeld();
  int SetReadForPcTalker(int on);

  CScrFactory m_factory;
  CScrReader* m_pReader = nullptr;  // the factory's driver
  bool m_bMessage = false;          // the last speech sent was a message not yet passed by a key
  int m_nFocusQuiet = 0;            // focus speech is switched off this many times
  std::string m_held;               // focus speech waiting for a message to end
  std::string m_lastFocus;          // the last focus speech since the user's last key
  std::unique_ptr<QTimer> m_heldTimer;
};
