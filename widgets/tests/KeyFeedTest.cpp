// The key feed's lines as key presses at the focused control: key names,
// letters and single characters of any script (kana as committed input).
#include "KeyFeed.h"

#include "ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <unistd.h>

namespace {

TEST(KeyFeed, LinesTypeKeysAndCharactersIntoTheFocusedField) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
  QLineEdit edit;
  edit.show();
  edit.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&edit, 3000));
  edit.setFocus();
  const struct {
    const char* line;
    const char* text;  // the field afterwards
  } cases[] = {
      {"a", "a"},
      {"Shift+B", "aB"},
      {"ち", "aBち"},
      {"ﾁ", "aBちﾁ"},
      {"1", "aBちﾁ1"},
      {"Ctrl+A", "aBちﾁ1"},  // selects all: no text
      {"Backspace", ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(CKeyFeed::Type(QString::fromUtf8(c.line))) << c.line;
    EXPECT_EQ(edit.text().toStdString(), c.text) << c.line;
  }
}

TEST(KeyFeed, ReadsWholeLinesFromItsInput) {
  if (!screentest::HaveWidgets()) GTEST_SKIP() << "no widget application";
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  QLineEdit edit;
  edit.show();
  edit.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&edit, 3000));
  edit.setFocus();
  {
    CKeyFeed feed(fds[0]);
    // A line split across writes, even inside a character, is typed once
    // it is whole.
    ASSERT_EQ(::write(fds[1], "x\nふ", 4), 4);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == "x"; }, 3000)) << edit.text().toStdString();
    ASSERT_EQ(::write(fds[1], "\xb5\n\n  y \n", 8), 8);
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text() == QString::fromUtf8("xふy"); }, 3000))
        << edit.text().toStdString();
  }
  ::close(fds[1]);
  ::close(fds[0]);
}

}  // namespace
