// The suite's push button: drawn by the program (bold caption), speaks when it
// gets the focus, and Enter clicks it.
#pragma once

#include "ZvKeyRouter.h"

#include <QPushButton>

#include <string>

class CZvButton : public QPushButton, public IZvKeyHook {
 public:
  explicit CZvButton(QWidget* parent = nullptr);
  CZvButton(const std::string& caption, QWidget* parent = nullptr);

  // A text spoken on focus in place of the caption; a screen reader that
  // reads the focus itself gets it as the button's description.
  void SetSpeechText(const std::string& text);
  const std::string& SpeechText() const { return m_strSpeech; }
  // A plain (not owner-drawn) button is not announced after another button.
  void SetOwnerDraw(bool on) { m_bOwnerDraw = on; }

  bool PreTranslateKey(QKeyEvent* event) override;
  // What the button says when it gets the focus ("" for nothing).
  std::string FocusSpeech() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  std::string m_strSpeech;
  bool m_bOwnerDraw = true;
};
