// The program link's receiving end: which texts select a patient, and the
// reader thread that hands each text to the UI thread and sets "ready" again.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include "ClientTestSupport.h"
#include "LinkShm.h"
#include "NamedEvent.h"
#include "ServerLinker.h"

namespace {

TEST(ServerLinker, OnlyTheItemsTheSenderUsesSelectAPatient) {
  // Only PSEL with one of four columns selects, and the date behind the item is ignored. An ID
  // must be digits, eight being accepted and nine refused. An empty value, a missing equals sign
  // and a control character are refused as well.
  struct Case {
    const char* text;
    bool selects;
    const char *column, *value;
  } cases[] = {
      {"PSEL,ID=00000012,日付=2026/12/17", true, "ID", "00000012"},
      {"PSEL,フリガナ=ヤマダタロウ,日付=2026/12/17", true, "フリガナ", "ヤマダタロウ"},
      {"PSEL,名前=山田太郎", true, "名前", "山田太郎"},
      {"PSEL,電話番号=03-1234-5678", true, "電話番号", "03-1234-5678"},
      {"PSEL", false, "", ""},
      {"PSEL,", false, "", ""},
      {"OPEN,ID=00000012", false, "", ""},
      {"PSEL,住所１=東京", false, "", ""},
      {"PSEL,ID=12 OR 1=1", false, "", ""},
      {"PSEL,ID=123456789", false, "", ""},
      {"PSEL,ID=", false, "", ""},
      {"PSEL,名前", false, "", ""},
      {"PSEL,名前=山\x01田", false, "", ""},
  };
  for (const Case& c : cases) {
    const LinkCommand command = ParseLinkText(c.text);
    // A refused text must also leave column and value empty, so no half-read item is passed on.
    EXPECT_EQ(command.selects, c.selects) << c.text;
    EXPECT_EQ(command.column, c.column) << c.text;
    EXPECT_EQ(command.value, c.value) << c.text;
  }
}

// The appointment client's side: waits for "ready", writes, signals.
struct Sender {
  NamedEvent link, ready;
  CLinkShm shm;
  bool Init() { return link.Create(CLinkShm::kEventLink) && ready.Create(CLinkShm::kEventReady) && shm.Create(); }
  // The block is written before the signal is set, so the reader wakes to the new text. If the
  // write fails, no signal is given.
  bool Send(const std::string& text) {
    const auto block = CLinkShm::MakeBlock(text);
    return shm.Write(block.data()) && link.Set();
  }
};

// The linker's callback runs on this thread, and only while events are processed; a plain sleep
// would never let it run. The condition is checked before the time, so one already met succeeds at
// once.
bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > limitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class ServerLinkerRun : public clienttest::ContextFixture {};

TEST_F(ServerLinkerRun, EachSignalReachesTheOwnerOnItsThreadAndTheBlockIsRead) {
  QObject owner;
  CServerLinker linker;
  std::vector<std::string> texts;
  ASSERT_TRUE(linker.Initialize(&owner, [&] {
    char buffer[CLinkShm::kLinkSize];
    ASSERT_TRUE(linker.ReadLink(buffer));
    texts.push_back(CLinkShm::BlockText(buffer));
    // Set only after the block has been read, since a sender that sees "ready" may overwrite it.
    linker.SetReady(true);
  }));
  Sender sender;
  ASSERT_TRUE(sender.Init());
  EXPECT_FALSE(sender.ready.IsSet()) << "not ready before a connection";
  linker.SetReady(true);
  EXPECT_TRUE(sender.ready.IsSet());
  ASSERT_TRUE(sender.Send("PSEL,ID=00000012,日付=2026/12/17"));
  ASSERT_TRUE(PumpUntil([&] { return texts.size() == 1; }, 5000));
  EXPECT_EQ(texts[0], "PSEL,ID=00000012,日付=2026/12/17");
  EXPECT_FALSE(sender.link.IsSet()) << "the reader took the signal";

  // A block filled to the brim is read as its 500 bytes and no more.
  std::string full(CLinkShm::kLinkSize, 'A');
  // Written without MakeBlock so that no closing zero is left in the block; reading has to stop at
  // its size.
  ASSERT_TRUE(sender.shm.Write(full.data()));
  ASSERT_TRUE(sender.link.Set());
  ASSERT_TRUE(PumpUntil([&] { return texts.size() == 2; }, 5000));
  EXPECT_EQ(texts[1], full);

  linker.SetReady(false);
  EXPECT_FALSE(sender.ready.IsSet());
  linker.Close();
  linker.Close();  // twice does nothing
  // One trace line for each of the two signals: waking the thread to close it must not count as a
  // link.
  EXPECT_EQ(TraceCount("[CServerLinker::ReadThread] ■ リンク通知イベント受信"), 2);
}

TEST_F(ServerLinkerRun, ClosingWhileTheThreadWaitsEndsItPromptly) {
  QObject owner;
  CServerLinker linker;
  ASSERT_TRUE(linker.Initialize(&owner, [] {}));
  QElapsedTimer timer;
  timer.start();
  linker.Close();
  // The thread is waiting for a signal that never comes, so Close has to wake it itself.
  EXPECT_LT(timer.elapsed(), 1000);
}

}  // namespace
