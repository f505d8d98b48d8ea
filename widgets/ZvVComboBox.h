// The speaking combo box: one with an edit field says its name, "の文字入力
// または選択　" and its text when it gets the focus, and sets its input mode.
// A drop-down box is read by the screen reader, its value too; under Orca
// every box says a value that Up or Down chose.
#pragma once

#include "ZvKeyRouter.h"

#include <QComboBox>

#include <string>

class CZvVComboBox : public QComboBox, public IZvKeyHook {
 public:
  explicit CZvVComboBox(QWidget* parent = nullptr);

  // name: spoken with the box; inputMode as for CZvEdit; maxChars > 0 limits
  // the edit field to that many code page 932 bytes (not for a list-only box).
  virtual void SetSpeechInfo(const std::string& name, int inputMode, int maxChars);
  void SetSpeech(const std::string& name, int inputMode, int maxChars) { SetSpeechInfo(name, inputMode, maxChars); }
  // The focus announcement (without the input-mode step); nothing for a
  // list-only box.
  void Announce();
  std::string AnnouncementText() const;

  const std::string& Name() const { return m_strName; }
  int InputMode() const { return m_nInputMode; }
  std::string Text() const { return currentText().toStdString(); }
  void AddString(const std::string& text) { addItem(QString::fromStdString(text)); }

  bool PreTranslateKey(QKeyEvent*) override { return false; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  // Keeps the spoken name, which is also the box's name for screen readers.
  void SetName(const std::string& name);
  // The edit field takes what is typed as it is: Qt would complete it from
  // the list in place, so that Tab or Enter would take an entry the user
  // never chose (and a blind user would not notice). The list stays for
  // the arrow keys and the drop-down.
  void DropInlineCompletion();
  void SayChangedValue();

  std::string m_strName;
  int m_nInputMode = 0;
};
