// The acupoint program's screens in the test process: its application object
// on the shipped data (or a folder of the test's), the recording speech
// library with a process that passes for PC-Talker, every message box
// recorded and every modal dialog handed to the test, which drives it with
// keys.
#pragma once

#include "tests/ScreenTestSupport.h"

#include "LirkaApp.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lirkatest {

using Texts = std::vector<std::string>;

// Pumps events until the condition holds; false when the time is up.
bool WaitFor(const std::function<bool()>& done, int ms = 5000);
bool Contains(const Texts& texts, const std::string& text);

class LirkaScreens : public screentest::ScreenFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The application on the shipped data, or on dataFolder when given.
  void MakeApp(const std::string& dataFolder = std::string());
  // Shows a modal dialog the program runs, activates it, gives the keys and
  // returns the dialog's result (it is cancelled when the keys left it open).
  int Drive(QDialog& dialog, const std::function<void()>& keys);
  // Types a text as committed input, one key event per character.
  static void Type(const std::string& text);
  // A key that carries a character.
  static void Char(char c);

  std::unique_ptr<CLirkaApp> app;
  // How the next modal dialog is driven; null: cancelled at once.
  std::function<int(QDialog&)> onModal;
  std::vector<std::string> modalTitles;

 private:
  std::string m_savedData;
  bool m_hadData = false;
};

}  // namespace lirkatest
