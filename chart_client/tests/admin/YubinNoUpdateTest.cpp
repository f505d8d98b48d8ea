// The postal data update against a local HTTP server that serves archives
// made by the test: a good archive replaces the list and its index files and
// a running lookup object (standing for the chart server) answers from the
// new list; every failure gives its message and leaves the old list working.
#include "../../common/tests/CannedHttpServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <future>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "ClientTestSupport.h"
#include "FileHelpers.h"
#include "PostalArchive.h"
#include "MessageBoxService.h"
#include "YubinNoUpdateDialog.h"
#include "YubinNoUpdateModel.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CannedServer;
using testsupport::ok;

using clienttest::PostalListLine;

const std::string kOldList = PostalListLine("1000000", "以下に掲載がない場合") + PostalListLine("1000001", "千代田");
// Built from kOldList, so it has to be defined after it: constants in one source file are
// initialised in the order they are written. The added number 1000005 is the probe that tells the
// lists apart, as the old one gives no address for it.
const std::string kNewList = kOldList + PostalListLine("1000005", "丸の内");
// A list whose last line lost its fields: the library refuses to index it.
const std::string kBrokenList = kOldList + "13101,\"100  \",\"1000005\"\r\n";

// The archive is made under the same path on each call, and what the server hands out is the
// returned bytes. The time matters just to the test of an unchanged list; the other callers leave
// it at 0.
std::string ZipBytes(const std::string& dir, const std::string& entry, const std::string& data, time_t mtime = 0) {
  return clienttest::ZipArchiveBytes(dir + "/made.zip", entry, data, mtime);
}

// Stands in for the dialog, so that the model can be run without a window. Each call is recorded
// in order, and the last entry in buttons is the state the buttons were left in.
struct FakeScreen : IYubinUpdateScreen {
  int Message(const std::string& text, unsigned) override {
    messages.push_back(text);
    // With no scripted answer left, each box is answered OK, so a test lists answers just where it
    // needs a Cancel or wants to be explicit.
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void SpeakAndWait(const std::string& text) override { spoken.push_back(text); }
  void EnableButtons(bool enabled) override { buttons.push_back(enabled); }
  std::vector<std::string> messages;
  std::vector<std::string> spoken;
  std::vector<bool> buttons;
  std::deque<int> answers;
};

class YubinNoUpdateTest : public clienttest::ContextFixture {
 protected:
  // The order matters. The base class comes first because the paths are built on m_dir, the list
  // must be on disk before it can be indexed, and the index files must exist before the two lookup
  // objects load them. The temporary folder is not created here; the update has to do that itself.
  void SetUp() override {
    ContextFixture::SetUp();
    // A proxy set in the environment could otherwise catch the requests meant for the local
    // server.
    testsupport::UnsetProxies();
    folder = m_dir + "/server/YubinData";
    temp = m_dir + "/client/_tmpFolder";
    fs::create_directories(folder);
    fs::create_directories(m_dir + "/client");
    ASSERT_TRUE(testsupport::writeFile(folder + "/KEN_ALL.csv", kOldList));
    // A separate object makes the index files, so yubin and server both start as they would on an
    // installed list, by Init alone.
    CYubin maker;
    maker.SetFolder(folder);
    ASSERT_EQ(maker.CreateIndexFiles(), 1);
    ASSERT_EQ(yubin.Init(folder), 1);
    ASSERT_EQ(server.Init(folder), 1);
  }

  // Runs the worker and hands its result to Finish, as the dialog does.
  bool RunBuild(CYubinNoUpdateModel& model) {
    // The callback runs on the worker's thread while this one waits, so the result crosses over
    // through a promise. Taking the future after the start loses nothing, because the promise
    // keeps a value that was set earlier.
    std::promise<int> reported;
    model.StartBuild([&reported](int result) { reported.set_value(result); });
    auto future = reported.get_future();
    // The limit turns a worker that hangs into a failed test instead of a run that never ends.
    if (future.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the worker did not report";
      return false;
    }
    // Finish is called on the test's own thread, after the worker has reported.
    return model.Finish(future.get());
  }

  // What a lookup object that was running before the update answers now.
  std::vector<std::string> ServerAnswers(const std::string& number) {
    std::vector<std::string> numbers, addresses;
    // No Init comes before the lookup, so an address from the new list proves that the running
    // object noticed the change by itself. A number without an entry gives an empty result.
    server.NumberToAddr(number, numbers, addresses);
    return addresses;
  }

  std::string folder;
  std::string temp;
  CYubin yubin;   // the program's object
  CYubin server;  // the chart server's
  FakeScreen screen;
};

TEST_F(YubinNoUpdateTest, AGoodArchiveReplacesTheListAndTheServerAnswersFromIt) {
  CannedServer http({{"/zipcode/ken_all.zip", ok(ZipBytes(m_dir, "KEN_ALL.CSV", kNewList))}});
  ASSERT_GT(http.port(), 0);
  CYubinNoUpdateModel model(yubin, temp, screen);
  // Start asks, downloads and unpacks, then returns kBuilding with the worker not yet running; the
  // caller has to call StartBuild. That gap lets the next lines see the old list still in place.
  ASSERT_EQ(model.Start(http.url("/zipcode/ken_all.zip")), CYubinNoUpdateModel::Outcome::kBuilding);
  EXPECT_TRUE(model.IsRunning());
  EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), kOldList) << "nothing is replaced before the check";
  EXPECT_TRUE(RunBuild(model));

  EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), kNewList);
  EXPECT_FALSE(fs::exists(folder + "/KEN_ALL.CSV")) << "the list keeps the name it is used under";
  EXPECT_FALSE(fs::exists(temp)) << "the temporary folder goes";
  // 1000005 is missing from the old list, so this answer can come from the new one alone.
  EXPECT_EQ(ServerAnswers("1000005"), std::vector<std::string>{"東京都千代田区丸の内"});
  // The index files on disk describe the new list: a fresh start reads them.
  CYubin fresh;
  ASSERT_EQ(fresh.Init(folder), 1);
  std::vector<std::string> numbers, addresses;
  fresh.NumberToAddr("1000005", numbers, addresses);
  EXPECT_EQ(addresses, std::vector<std::string>{"東京都千代田区丸の内"});

  // The question comes from Start and the closing text from Finish; no other box may appear
  // between them.
  EXPECT_EQ(screen.messages,
            (std::vector<std::string>{
                "日本郵便のホームページより郵便番号データをダウンロードします。\nこれには数分かかる場合があります。実行しますか？",
                "ファイルダウンロードとインデックスファイルの作成が正常に完了しました。"}));
  EXPECT_EQ(screen.spoken, (std::vector<std::string>{"ファイルダウンロード中です。", "インデックスファイル作成中です。"}));
  EXPECT_FALSE(model.IsRunning());
  EXPECT_FALSE(model.IsBuilding());
}

TEST_F(YubinNoUpdateTest, EveryFailureGivesItsMessageAndLeavesTheOldList) {
  const std::string notFoundHint =
      "\r\n日本郵便のホームページアドレスまたは郵便番号データの格納場所が変わったかもしれません。\r\n新しい情報を確認してください。";
  // An address that is not in this table, such as /gone.zip, is answered with 404. The 500 answer
  // is written out in full because ok() builds successful ones.
  CannedServer http({
      {"/boom.zip", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n"},
      {"/junk.zip", ok("this is no zip archive")},
      {"/broken.zip", ok(ZipBytes(m_dir, "KEN_ALL.CSV", kBrokenList))},
      {"/empty.zip", ok(ZipBytes(m_dir, "README.txt", "no list inside"))},
  });
  ASSERT_GT(http.port(), 0);
  // The download is saved in the temporary folder under the last part of its address, and the
  // unpacking error quotes that path.
  const std::string junkArchive = temp + "/junk.zip";
  struct Case {
    const char* name;
    std::string url;
    CYubinNoUpdateModel::Outcome outcome;
    std::string message;  // the last message shown
  };
  // The first four rows fail inside Start and are checked for their message. The last two are
  // sound archives, so Start returns kBuilding and the worker refuses the contents; their empty
  // message is not compared.
  const Case cases[] = {
      {"404", http.url("/gone.zip"), CYubinNoUpdateModel::Outcome::kFailed,
       "指定したファイルが見つかりません。" + notFoundHint},
      {"500", http.url("/boom.zip"), CYubinNoUpdateModel::Outcome::kFailed, "ステータスエラー(500)です。"},
      {"nobody listens", "http://127.0.0.1:" + std::to_string(clienttest::ClosedPort()) + "/ken_all.zip",
       CYubinNoUpdateModel::Outcome::kFailed, "例外が発生しました。"},
      {"no archive", http.url("/junk.zip"), CYubinNoUpdateModel::Outcome::kFailed,
       "ファイルの解凍に失敗しました。\n圧縮ファイル " + junkArchive + "\n展開先 " + temp},
      {"a list the library refuses", http.url("/broken.zip"), CYubinNoUpdateModel::Outcome::kBuilding, ""},
      {"an archive without a list", http.url("/empty.zip"), CYubinNoUpdateModel::Outcome::kBuilding, ""},
  };
  // The lookup objects and the folder are shared by the rows, so each row also starts from what
  // the one before it left behind.
  for (const Case& c : cases) {
    screen = FakeScreen();
    CYubinNoUpdateModel model(yubin, temp, screen);
    ASSERT_EQ(model.Start(c.url), c.outcome) << c.name;
    if (c.outcome == CYubinNoUpdateModel::Outcome::kBuilding) {
      EXPECT_FALSE(RunBuild(model)) << c.name;
      EXPECT_FALSE(fs::exists(temp)) << c.name << ": the refused list is not kept";
    } else {
      EXPECT_EQ(screen.messages.back(), c.message) << c.name;
      // After a failure in Start the test clears the folder itself, so that the next row meets no
      // leftover download.
      DeleteFolder(temp);
    }
    EXPECT_FALSE(model.IsRunning()) << c.name;
    EXPECT_EQ(screen.buttons.back(), true) << c.name << ": the buttons come back";
    EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), kOldList) << c.name;
    EXPECT_EQ(ServerAnswers("1000001"), std::vector<std::string>{"東京都千代田区千代田"}) << c.name;
    // The broken list mentions this number in its damaged line, so an empty answer shows that no
    // part of it was taken over.
    EXPECT_TRUE(ServerAnswers("1000005").empty()) << c.name;
  }
}

TEST_F(YubinNoUpdateTest, ChecksBeforeTheDownloadAndTheSameListAsked) {
  struct stat st {};
  ASSERT_EQ(::stat((folder + "/KEN_ALL.csv").c_str(), &st), 0);
  // Zip entries store times in steps of two seconds, so the lowest bit is cleared to get a time
  // the format can hold: 1001 becomes 1000. The list on disk may then be one second newer than the
  // entry, and the update still has to take the two as the same.
  CannedServer http({{"/same.zip", ok(ZipBytes(m_dir, "KEN_ALL.CSV", kOldList, st.st_mtime & ~time_t{1}))}});
  ASSERT_GT(http.port(), 0);
  struct Case {
    const char* name;
    std::string url;
    std::deque<int> answers;
    CYubinNoUpdateModel::Outcome outcome;
    std::vector<std::string> messages;
    std::size_t requests;  // what reached the HTTP server
  };
  const std::string confirm =
      "日本郵便のホームページより郵便番号データをダウンロードします。\nこれには数分かかる場合があります。実行しますか？";
  // The request counts are running totals, as one server serves all four rows: the first two stop
  // before any download, and the third and fourth add one each. Even the unwanted list is fetched
  // once, because its time is known after the download. Refusing the first box gives kNothing,
  // refusing the second gives kClose.
  const Case cases[] = {
      {"no address", "", {}, CYubinNoUpdateModel::Outcome::kNothing, {"郵便番号データのURLが空白です。"}, 0},
      {"not confirmed", http.url("/same.zip"), {IDCANCEL}, CYubinNoUpdateModel::Outcome::kNothing, {confirm}, 0},
      {"the same list, not wanted", http.url("/same.zip"), {IDOK, IDCANCEL}, CYubinNoUpdateModel::Outcome::kClose,
       {confirm, "ファイル更新の必要はありません。実行しますか？"}, 1},
      {"the same list, wanted anyway", http.url("/same.zip"), {IDOK, IDOK}, CYubinNoUpdateModel::Outcome::kBuilding,
       {confirm, "ファイル更新の必要はありません。実行しますか？"}, 2},
  };
  for (const Case& c : cases) {
    screen = FakeScreen();
    screen.answers = c.answers;
    CYubinNoUpdateModel model(yubin, temp, screen);
    EXPECT_EQ(model.Start(c.url), c.outcome) << c.name;
    // Compared before the worker runs, because Finish adds its own closing message.
    EXPECT_EQ(screen.messages, c.messages) << c.name;
    EXPECT_EQ(http.requests.size(), c.requests) << c.name;
    if (c.outcome == CYubinNoUpdateModel::Outcome::kBuilding) EXPECT_TRUE(RunBuild(model)) << c.name;
    else EXPECT_FALSE(model.IsRunning()) << c.name;
    EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), kOldList) << c.name;
    EXPECT_EQ(ServerAnswers("1000001"), std::vector<std::string>{"東京都千代田区千代田"}) << c.name;
  }
}

TEST_F(YubinNoUpdateTest, AnObjectGoneWhileItsWorkerBuildsWaitsForItsCompleteWork) {
  CannedServer http({{"/ken_all.zip", ok(ZipBytes(m_dir, "KEN_ALL.CSV", kNewList))}});
  ASSERT_GT(http.port(), 0);
  // Declared outside the block so that it outlives the model and its worker, and atomic because
  // the worker's thread writes it.
  std::atomic<int> reported{1};
  {
    CYubinNoUpdateModel model(yubin, temp, screen);
    ASSERT_EQ(model.Start(http.url("/ken_all.zip")), CYubinNoUpdateModel::Outcome::kBuilding);
    // The block ends right after the start, so the model's destructor runs while the worker may
    // still be busy and has to wait for it.
    model.StartBuild([&reported](int result) { reported = result; });
  }
  EXPECT_EQ(reported, CYubinNoUpdateModel::kBuildOk) << "the worker ran to its end before the object went";
  CYubin fresh;
  ASSERT_EQ(fresh.Init(folder), 1) << "the index files are whole";
  std::vector<std::string> numbers, addresses;
  // Finish was not called in this test, so the new list and its index files must have been put in
  // place by the worker itself.
  fresh.NumberToAddr("1000005", numbers, addresses);
  EXPECT_EQ(addresses, std::vector<std::string>{"東京都千代田区丸の内"});
}

TEST_F(YubinNoUpdateTest, TheDialogStaysOpenWhileTheUpdateRunsThenRecordsTheAddressAndTheDay) {
  CannedServer http({{"/other/ken_all.zip", ok(ZipBytes(m_dir, "KEN_ALL.CSV", kNewList))}});
  ASSERT_GT(http.port(), 0);
  const std::string url = http.url("/other/ken_all.zip");
  CDovraIniFile ini;
  ASSERT_TRUE(ini.SetFilePath(m_dir + "/Dovra4.ini"));
  CYubinNoUpdateDialog dlg(ini, yubin, temp);
  dlg.show();
  EXPECT_EQ(dlg.m_editUrl.Text(), CYubinNoUpdateModel::kDefaultDataUrl) << "no address set: Japan Post's";
  EXPECT_EQ(dlg.m_editLastUpdate.Text(), "");
  EXPECT_FALSE(dlg.m_editTimeStamp.Text().empty()) << "the list in use has a time stamp";
  // The user types another address; every box is answered OK.
  dlg.m_editUrl.SetText(url);
  dlg.OnOK();
  // OnOK returns with the update still running, and the checks that follow depend on that: no
  // events are processed until the loop below, so the dialog cannot close in between.
  ASSERT_TRUE(dlg.Model().IsRunning());
  dlg.OnCancel();
  EXPECT_TRUE(dlg.isVisible()) << "closing is refused while the update runs";
  EXPECT_FALSE(dlg.m_btnOK.isEnabled());
  EXPECT_FALSE(dlg.m_btnCancel.isEnabled());
  // The worker's report takes effect through the event loop, so waiting without processing events
  // would leave the dialog open. The 60 seconds bound the wait if no report comes.
  QElapsedTimer waited;
  waited.start();
  while (dlg.isVisible() && waited.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_FALSE(dlg.isVisible()) << "the worker's report closes the dialog";
  EXPECT_EQ(dlg.result(), IDOK);
  // The typed address replaces the default one in the settings file once the update has succeeded.
  EXPECT_EQ(ini.GetYubinDataURL(), url);
  EXPECT_EQ(CYubinNoUpdateModel::LastUpdateText(ini.GetYubinUpdateDate()), GetToday().FormatDate("%Y年%m月%d日"));
  EXPECT_EQ(boxes.back(), "ファイルダウンロードとインデックスファイルの作成が正常に完了しました。");
  EXPECT_EQ(testsupport::readFile(folder + "/KEN_ALL.csv"), kNewList);
}

TEST_F(YubinNoUpdateTest, DatesShownInTheDialog) {
  CZvDate invalid;
  invalid.SetStatus(OleDateTime::invalid);
  EXPECT_EQ(CYubinNoUpdateModel::LastUpdateText(invalid), "");
  // Month and day are padded to two digits: 3 and 9 become 03 and 09.
  EXPECT_EQ(CYubinNoUpdateModel::LastUpdateText(CZvDate(2026, 3, 9)), "2026年03月09日");
  CYubinNoUpdateModel model(yubin, temp, screen);
  // The time depends on when the test wrote the list, so just the unit for seconds is looked for.
  EXPECT_NE(model.TimeStampText().find("秒"), std::string::npos);
  // Given a folder that does not exist and no Init: without a list there is no time to show, and
  // the text is empty instead of an error.
  CYubin none;
  none.SetFolder(m_dir + "/nowhere");
  CYubinNoUpdateModel without(none, temp, screen);
  EXPECT_EQ(without.TimeStampText(), "");
}

TEST_F(YubinNoUpdateTest, EveryTextShowsAndEveryFieldIsFramedAtEveryZoom) {
  CDovraIniFile ini;
  ASSERT_TRUE(ini.SetFilePath(m_dir + "/Dovra4.ini"));
  CYubinNoUpdateDialog dlg(ini, yubin, temp);
  const std::vector<std::string> faults = clienttest::LookAtEveryZoom(m_context, dlg, "postal-update");
  EXPECT_TRUE(faults.empty()) << looktest::Listed(faults);
}

}  // namespace
