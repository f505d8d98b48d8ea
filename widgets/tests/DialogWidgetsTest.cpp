// The dialogs on screen where focus, keys and speech are the behaviour.
#include "PasswordStore.h"
#include "ScreenTestSupport.h"
#include "YubinSelectDlg.h"
#include "ZvColorSettingDlg.h"
#include "ZvVLoginDlg.h"

#include <QTest>

#include <algorithm>

namespace {

using screentest::ScreenFixture;

class LoginDialogTest : public ScreenFixture {};

TEST_F(LoginDialogTest, ReadingIsOffOnlyWhileThePasswordFieldHasTheFocus) {
  // Each login test uses a registry key of its own, so that a password set by the other one has no
  // effect here.
  const std::string key = "SOFTWARE\\Orlo\\LoginDialogTest";
  IsPasswordON(key);
  CZvVLoginDlg dialog(nullptr, key);
  ASSERT_TRUE(ShowActive(dialog));
  Pump();
  ASSERT_TRUE(dialog.m_editPassword.hasFocus());
  EXPECT_EQ(m_voice.GetRead(), 0);
  QTest::keyClicks(&dialog.m_editPassword, "secret");
  EXPECT_EQ(m_voice.GetRead(), 0);

  // Tab moves the focus on without closing the dialog, which shows that leaving the field alone is
  // enough to turn reading back on.
  Key(Qt::Key_Tab);
  Pump();
  EXPECT_FALSE(dialog.m_editPassword.hasFocus());
  EXPECT_EQ(m_voice.GetRead(), 1) << "leaving the field";

  dialog.m_editPassword.setFocus();
  Pump();
  EXPECT_EQ(m_voice.GetRead(), 0);
  const auto spoken = Spoken();
  EXPECT_NE(std::find(spoken.begin(), spoken.end(), "パスワードのエディット アスタリスク"), spoken.end());
  // The field is announced with a fixed phrase, and the typed letters must not turn up in any
  // spoken line.
  for (const auto& line : spoken) EXPECT_EQ(line.find("secret"), std::string::npos) << line;

  dialog.OnCancel();  // Escape or Cancel while the field has the focus
  Pump();
  EXPECT_EQ(m_voice.GetRead(), 1) << "closing the dialog";
}

TEST_F(LoginDialogTest, WrongPasswordKeepsTheDialogOpen) {
  const std::string key = "SOFTWARE\\Orlo\\LoginDialogWrong";
  IsPasswordON(key);
  ASSERT_TRUE(SetPersonKey(key, "abcd"));
  ASSERT_TRUE(SetPasswordON(key, 1));
  CZvVLoginDlg dialog(nullptr, key);
  ASSERT_TRUE(ShowActive(dialog));
  dialog.m_editPassword.SetText("abce");
  dialog.OnOK();
  // Exactly one message box, and the dialog is still up, so the user can try again in the same
  // window.
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0].text, "パスワードが違います。");
  EXPECT_TRUE(dialog.isVisible());
  // The blanks around the password are dropped before the check. OnOK then closes the dialog, and
  // reading has to be on again although the field may still have held the focus.
  dialog.m_editPassword.SetText(" abcd ");
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(m_voice.GetRead(), 1);
}

class ColorDialogTest : public ScreenFixture {};

TEST_F(ColorDialogTest, OpensOnTheStoredColoursAndStoresOnlyValidOnes) {
  m_settings.SetFontColor(0x0000FF);
  m_settings.SetBackColor(0x123456);
  CZvColorSettingDlg dialog;
  ASSERT_TRUE(ShowActive(dialog));
  EXPECT_EQ(dialog.m_comboText.currentText().toStdString(), "赤");
  EXPECT_EQ(dialog.m_comboBack.currentText().toStdString(), "その他、三原色で指定");
  const char* expected[6] = {"255", "0", "0", "86", "52", "18"};
  // Fields 0 to 2 belong to the text colour and 3 to 5 to the background. Only the second group is
  // open, because only the background sits on the last entry.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(dialog.m_edit[i].Text(), expected[i]) << i;
    EXPECT_EQ(dialog.m_edit[i].isEnabled(), i >= 3) << i;
  }

  // Field 3 is the background's red. A refused OK must leave the stored setting alone as well as
  // the dialog open.
  dialog.m_edit[3].SetText("300");
  dialog.OnOK();
  ASSERT_FALSE(m_boxes.empty());
  EXPECT_EQ(m_boxes.back().text, "0から255の間の数値を指定してください。");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(m_settings.GetBackColor(), 0x123456);

  // Red 10 is 0x0A and replaces the low byte 0x56 of 0x123456, which makes 0x12340A.
  dialog.m_edit[3].SetText("10");
  dialog.m_comboText.setCurrentIndex(1);  // 黒
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), IDOK);
  EXPECT_EQ(m_settings.GetFontColor(), 0x000000);
  EXPECT_EQ(m_settings.GetBackColor(), 0x12340A);
}

class YubinDialogTest : public ScreenFixture {};

TEST_F(YubinDialogTest, EnterInTheListTakesTheSelectedRow) {
  // The two lists run in parallel: a number and its address share an index.
  std::vector<std::string> numbers{"1000001", "600000"};
  std::vector<std::string> addresses{"東京都千代田区千代田", "北海道札幌市中央区"};
  CYubinSelectDlg dialog(nullptr, &numbers, &addresses);
  numbers[0] = "9999999";  // the dialog keeps its own copies
  ASSERT_TRUE(ShowActive(dialog));
  ASSERT_EQ(dialog.m_listCandidates.GetItemCount(), 2);
  EXPECT_EQ(dialog.m_listCandidates.GetItemText(0, 0), "100-0001");
  dialog.m_listCandidates.setFocus();
  dialog.m_listCandidates.setCurrentItem(dialog.m_listCandidates.topLevelItem(1));
  Pump();
  Key(Qt::Key_Return);
  EXPECT_EQ(dialog.result(), IDOK);
  // The result carries the number as the list shows it, filled up and hyphenated, not the 600000
  // that was passed in.
  EXPECT_EQ(dialog.m_strSelectedNumber, "060-0000");
  EXPECT_EQ(dialog.m_strSelectedAddress, "北海道札幌市中央区");
}

}  // namespace
