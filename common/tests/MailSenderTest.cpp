/*
 * Tests how a message is handed to a mail program, either one chosen by path and started with the
 * switch listed for it, or the xdg-email command found on PATH. The fixture points PATH at a fresh
 * folder, so just the stubs a test writes there can be found. Each stub logs the arguments it
 * received, which the tests compare with the expected ones.
 */
#include "MailSender.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {
// A stub program that writes each argument on a line of its own into the
// log and exits with the code in STUB_EXIT.
void writeStub(const std::string& path, const std::string& log) {
  // The shell is named by its full path, so the stub starts although PATH holds only the test
  // folder. The log path stands in single quotes and must not contain one itself.
  testsupport::writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log +
                                   "'; done\nexit ${STUB_EXIT:-0}\n");
  ::chmod(path.c_str(), 0755);
}

// Polls every 20 ms for up to 5 seconds, because a started program may write its log after
// SendMail has returned. An empty result means the time ran out.
std::string waitForFile(const std::string& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until) {
    const std::string s = testsupport::readFile(path);
    if (!s.empty()) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::string();
}

class MailSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testsupport::makeTempDir("mail");
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", dir_.c_str(), 1);
    ::unsetenv("STUB_EXIT");
    ASSERT_TRUE(MakeMaitoMap(kMailtoTable, map_));
  }
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    ::unsetenv("STUB_EXIT");
  }
  std::string dir_, oldPath_;
  MailtoMap map_;
};
}  // namespace

TEST_F(MailSenderTest, KnownMailProgramsGetTheirSwitch) {
  // The size is checked first, since operator[] below would add a missing key.
  EXPECT_EQ(map_.size(), 2u);
  EXPECT_EQ(map_["WINBIFF.EXE"], "/m ");
  EXPECT_EQ(map_["MYMAIL3.EXE"], "/mailto:");

  struct Case {
    const char* mailer;
    std::vector<std::string> args;
  };
  // File names match whatever their case, so winbiff.EXE finds WINBIFF.EXE. The switch "/m " ends
  // in a space and leaves the address as a separate argument, while "/mailto:" is joined to it. A
  // program not in the table gets a mailto: address.
  const Case cases[] = {
      {"/opt/x/winbiff.EXE", {"/m", "taro@example.jp"}},
      {"/opt/MyMail3.exe", {"/mailto:taro@example.jp"}},
      {"/usr/bin/thunderbird", {"mailto:taro@example.jp"}},
  };
  for (const auto& c : cases) EXPECT_EQ(MailerArguments(c.mailer, map_, "taro@example.jp"), c.args) << c.mailer;
}

TEST_F(MailSenderTest, ChosenMailProgramIsStartedWithTheAddress) {
  const std::string log = dir_ + "/chosen.log";
  writeStub(dir_ + "/WinBiff.exe", log);
  MailMessage m;
  // Spaces and a semicolon would split this recipient if a shell read the command line.
  m.to = "a b@example.jp; rm -rf ~";
  const MailOutcome out = SendMail(m, dir_ + "/WinBiff.exe", map_);
  EXPECT_TRUE(out.sent);
  EXPECT_EQ(out.speech, "メーラを起動しています。");
  EXPECT_EQ(waitForFile(log), "/m\na b@example.jp; rm -rf ~\n") << "the recipient is one argument";

  const MailOutcome missing = SendMail(m, dir_ + "/none.exe", map_);
  EXPECT_FALSE(missing.sent);
  EXPECT_EQ(missing.message, "指定されているメーラを起動できませんでした。");
}

TEST_F(MailSenderTest, DesktopMailCommand) {
  MailMessage m;
  m.to = "mailto:hanako@example.jp?bcc=spy@example.jp";
  m.bcc = "office@example.jp";
  m.subject = "ご予約の確認";
  m.body = "明日 10:00";

  EXPECT_EQ(GetDefaultMailCommand(), "") << "no xdg-email on this PATH yet";
  const MailOutcome none = SendMail(m, "", map_);
  EXPECT_FALSE(none.sent);
  EXPECT_EQ(none.message, "メーラが登録されていません。");

  const std::string log = dir_ + "/xdg.log";
  writeStub(dir_ + "/xdg-email", log);
  EXPECT_EQ(GetDefaultMailCommand(), dir_ + "/xdg-email");
  const MailOutcome ok = SendMail(m, "", map_);
  EXPECT_TRUE(ok.sent);
  // Read at once, without waitForFile: SendMail returns after xdg-email has ended, which is also
  // how it can report the exit code 3 below.
  EXPECT_EQ(testsupport::readFile(log),
            "--utf8\n--bcc\noffice@example.jp\n--subject\nご予約の確認\n--body\n明日 10:00\n"
            "hanako@example.jp?bcc=spy@example.jp\n")
      << "the recipient goes as a plain address, which xdg-email encodes whole";

  ::setenv("STUB_EXIT", "3", 1);
  const MailOutcome failed = SendMail(m, "", map_);
  EXPECT_FALSE(failed.sent) << "a failed send is reported as such";
  EXPECT_EQ(failed.message, "メーラ起動に失敗しました。");

  MailMessage empty;
  EXPECT_FALSE(SendMail(empty, dir_ + "/xdg-email", map_).sent);
}
