// The program as its start builds it (the application's own start, on the
// shipped data, with its own home and XDG folders), worked from the keyboard
// alone the way a blind user works it: what it says is what is checked.
#include "LirkaScreenFixture.h"

#include "DataListDlg.h"
#include "KeySearchDlg.h"
#include "LirkaDlg.h"
#include "NameListDlg.h"
#include "RucyuTextDlg.h"

#include <QApplication>

namespace {

using namespace lirkatest;

class LirkaProgram : public LirkaScreens {
 protected:
  // Sends a key to where the keyboard is, and lets the program answer.
  static void Press(int key, const QString& text = QString()) {
    Key(key, Qt::NoModifier, text);
    Pump();
  }
  static void Digit(char d) { Press(Qt::Key_0 + (d - '0'), QString(QChar(d))); }
};

TEST_F(LirkaProgram, SearchesAPointReadsAFlowAndEnds) {
  MakeApp();
  std::unique_ptr<CLirkaDlg> main = app->Start();
  ASSERT_TRUE(main) << "the start check passes on the shipped data";
  ASSERT_TRUE(ShowActive(*main));
  Pump();
  const Texts atStart = Spoken();
  EXPECT_TRUE(Contains(atStart, "ポルタナ Ver4を起動しました。"));
  EXPECT_TRUE(Contains(atStart, "１．穴名検索")) << "the first mode has the focus and says so";

  // The dialogs the program runs modally answer the keys given here.
  onModal = [this](QDialog& dialog) {
    if (auto* search = dynamic_cast<CKetumeiSrchDlg*>(&dialog)) {
      return Drive(*search, [] {
        Type("ちゅうふ");
        Press(Qt::Key_Return);
      });
    }
    if (auto* flows = dynamic_cast<CRucyuSelectDlg*>(&dialog)) {
      return Drive(*flows, [] {
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
      });
    }
    return static_cast<int>(IDCANCEL);
  };

  // 1 says the point-name search, 1 again runs it: the result list comes up
  // and says what it found.
  Digit('1');
  EXPECT_EQ(Spoken(), Texts{"１．穴名検索"});
  Digit('1');
  ASSERT_TRUE(WaitFor([&] { return main->DataList() && main->DataList()->isActiveWindow(); }));
  CDataListDlg* list = main->DataList();
  EXPECT_EQ(list->windowTitle().toStdString(), "データ一覧 - ﾁｭｳﾌ");
  EXPECT_TRUE(Contains(Spoken(), "データ一覧 ﾁｭｳﾌ 1 件が抽出されました。"));
  Press(Qt::Key_Right);
  EXPECT_EQ(Spoken(), Texts{"番号 1 "});
  Press(Qt::Key_Left);
  Press(Qt::Key_Down);
  EXPECT_EQ(Spoken(), (Texts{"経絡名 手の太陰肺経 ",
                             "経絡名 手の太陰肺経 番号 1 穴名 ﾁｭｳﾌ 部位 前胸部 取穴 "
                             "第1肋間と同じ高さ、鎖骨下窩の外側、前正中線の外方6寸 解剖 "
                             "大胸筋、小胸筋／胸肩峰動脈／外側胸筋神経、鎖骨上神経 主冶症 "
                             "ｶﾞｲｿｳ、ｾﾞﾝｿｸ、ｷｮｳﾂｳ、ｶﾀｶﾝｾﾂﾂｳ 要穴 肺の募穴 参考 中府（LU1） "}));
  // Escape closes the list and the keyboard is back in the menu.
  Press(Qt::Key_Escape);
  ASSERT_TRUE(WaitFor([&] { return !main->DataList() && main->isActiveWindow(); }));
  Pump();
  EXPECT_TRUE(Contains(Spoken(), "１．穴名検索")) << "the mode with the focus says itself";

  // 5 twice: the flow list; the second flow is chosen and read at once.
  Digit('5');
  EXPECT_EQ(Spoken(), Texts{"５．流中表示"});
  Digit('5');
  ASSERT_TRUE(WaitFor([&] { return main->RucyuText() != nullptr; }));
  CRucyuTextDlg* flow = main->RucyuText();
  EXPECT_EQ(flow->windowTitle().toStdString(), "流中 - 手の陽明大腸経");
  ASSERT_TRUE(WaitFor([&] { return flow->Action(CRucyuTextDlg::kIdReadAll)->isChecked() && !flow->IsReading(); }));
  const Texts read = Spoken();
  EXPECT_TRUE(Contains(read, "示指の橈側端の商陽に起こり、示指の橈側をのぼって第1と第2中手骨の間の合谷に出る。"));
  EXPECT_TRUE(Contains(read, "経穴は商陽から迎香まで、左右それぞれ20穴。"));
  // 0 twice closes the flow window.
  ASSERT_TRUE(WaitFor([&] { return flow->isActiveWindow(); }));
  Digit('0');
  Digit('0');
  ASSERT_TRUE(WaitFor([&] { return !main->RucyuText() && main->isActiveWindow(); }));
  Pump();
  EXPECT_TRUE(Contains(Spoken(), "５．流中表示"));

  // 0 says the end button, 0 again ends the program.
  Digit('0');
  EXPECT_EQ(Spoken(), Texts{"終了"});
  Digit('0');
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(main->result(), IDCANCEL);
  EXPECT_TRUE(m_boxes.empty()) << m_boxes.front().text;
}

}  // namespace
