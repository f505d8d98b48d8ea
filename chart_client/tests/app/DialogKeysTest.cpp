// The chart client's dialogs with keys alone: each opens with the focus on
// its first control (never on OK or Cancel), and Enter in a name box
// confirms the dialog as its OK button does.
#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

#include "ClientTestSupport.h"
#include "DovraIniFile.h"
#include "FakeTemplateCatalog.h"
#include "FixedChargeDlg.h"
#include "MailerPathDlg.h"
#include "PrintTemplNameDlg.h"
#include "PrintTemplNewDlg.h"
#include "SummaryItemDlg.h"
#include "TypeChars.h"
#include "YubinSelectDlg.h"

namespace {

// Each request reports success and the charge lists come back empty, so the fixed-charge model
// loads and its dialog can open without a server or any data.
class NoChargesHost : public IFixedChargeHost {
 public:
  int GetPerson(int, CPerson&) override { return 0; }
  int GetCharges(int, int, std::vector<int>& values) override {
    values.clear();
    return 0;
  }
  int UpdateCharges(int, int, const std::vector<int>&) override { return 0; }
  std::string ErrorText(int code) override { return std::to_string(code); }
};

class DialogKeysTest : public clienttest::ContextFixture {
 protected:
  void SetUp() override {
    ContextFixture::SetUp();
    ini.SetFilePath(m_dir + "/Dovra4.ini");
  }
  // Shown modally, as DoModal shows it, without waiting for it to end.
  static bool ShowActive(QDialog& dialog) {
    // Modality is set before show because Qt applies a change only when the window is next shown.
    // The wait matters as well: QApplication::focusWidget reports the focus of the active window,
    // so before activation it could still be null.
    dialog.setModal(true);
    dialog.show();
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog, 3000);
  }
  CDovraIniFile ini;
  clienttest::FakeTemplateCatalog catalog;
  NoChargesHost host;
  std::vector<std::string> codes{"0600000", "0640941"};
  std::vector<std::string> addresses{"北海道札幌市中央区", "北海道札幌市中央区旭ケ丘"};
};

TEST_F(DialogKeysTest, EachDialogOpensOnItsFirstControl) {
  FixedChargeModel charges(4, host);
  ASSERT_TRUE(charges.Load());
  // make delays construction until the case's turn, so one dialog exists at a time. first casts
  // without a check, so the two functions of a row must name the same class.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CZvVDialogBase>()> make;
    std::function<QWidget*(CZvVDialogBase&)> first;
  } cases[] = {
      {"fixed charges", [&] { return std::make_unique<CFixedChargeDlg>(nullptr, charges); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CFixedChargeDlg&>(d).KindList(); }},
      {"summary items", [&] { return std::make_unique<CSummaryItemDlg>(catalog, ini); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CSummaryItemDlg&>(d).m_comboItems; }},
      {"postal choice", [&] { return std::make_unique<CYubinSelectDlg>(nullptr, &codes, &addresses); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CYubinSelectDlg&>(d).m_listCandidates; }},
      {"mail program", [&] { return std::make_unique<CMailerPathDlg>(ini); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CMailerPathDlg&>(d).m_editPath; }},
      {"print template name", [] { return std::make_unique<CPrintTemplNameDlg>(); },
       [](CZvVDialogBase& d) -> QWidget* { return &static_cast<CPrintTemplNameDlg&>(d).m_editName; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CZvVDialogBase> dialog = c.make();
    ASSERT_TRUE(ShowActive(*dialog)) << c.what;
    EXPECT_EQ(QApplication::focusWidget(), c.first(*dialog)) << c.what;
    dialog->hide();
  }
}

TEST_F(DialogKeysTest, EnterInANameBoxConfirms) {
  {
    CPrintTemplNameDlg dialog;
    dialog.m_strTitle = "複製雛型の名前を入力してください";
    dialog.m_strName = "年賀状の複製";
    ASSERT_TRUE(ShowActive(dialog));
    ASSERT_EQ(QApplication::focusWidget(), &dialog.m_editName);
    // keyClick delivers the key synchronously, so the dialog's result can be read on the next
    // line.
    QTest::keyClick(&dialog.m_editName, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), IDOK) << "duplicate / rename";
    // The name was set before the dialog opened and nothing was typed, so Enter has to hand back
    // the preset text unchanged.
    EXPECT_EQ(dialog.m_strName, "年賀状の複製");
  }
  {
    CPrintTemplNewDlg dialog;
    ASSERT_TRUE(ShowActive(dialog));
    // The focus is put in the name box explicitly, since this test does not rely on where this
    // dialog opens.
    dialog.m_editName.setFocus();
    clienttest::TypeChars(&dialog.m_editName, "暑中見舞い");
    QTest::keyClick(&dialog.m_editName, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), IDOK) << "new template";
    EXPECT_EQ(dialog.m_strName, "暑中見舞い");
  }
  {
    CPrintTemplNewDlg dialog;
    ASSERT_TRUE(ShowActive(dialog));
    dialog.m_editName.setFocus();
    QTest::keyClick(&dialog.m_editName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "an empty name keeps the dialog";
    // boxes is not cleared between the three parts, so finding only this message also shows that
    // the two confirmed names raised none.
    EXPECT_EQ(boxes, std::vector<std::string>{"雛型の名前を入力してください。"});
  }
}

}  // namespace
