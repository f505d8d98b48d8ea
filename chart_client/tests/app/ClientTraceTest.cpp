// The client's trace front end: the link reader's thread and the window's
// thread write at once, and every line stays whole; a traced value is
// written as it stands.
#include <regex>
#include <thread>

#include "ClientTestSupport.h"
#include "Trace.h"

namespace {

using TraceTest = clienttest::ContextFixture;

TEST_F(TraceTest, LinesFromTwoThreadsNeverInterleave) {
  constexpr int kLines = 500;
  auto writer = [](int thread) {
    for (int i = 0; i < kLines; ++i) WriteTrace("[CServerLinker::ReadThread] thread %d line %d ........\n", thread, i);
  };
  std::thread first(writer, 1);
  std::thread second(writer, 2);
  first.join();
  second.join();
  const std::string trace = Trace();
  const std::regex line(R"(\d\d:\d\d:\d\d\.\d\d\d \[CServerLinker::ReadThread\] thread [12] line \d+ \.{8}\r)");
  int whole = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = trace.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string text = trace.substr(start, end - start);
    EXPECT_TRUE(std::regex_match(text, line)) << text;
    ++whole;
  }
  EXPECT_EQ(whole, 2 * kLines);
}

TEST_F(TraceTest, ATracedValueIsWrittenAsTyped) {
  WriteTrace("[CDovraDoc::OnSendMail] ○ 個人情報取得 <%s>\n", "山田 %s %d 100%");
  EXPECT_NE(Trace().find("[CDovraDoc::OnSendMail] ○ 個人情報取得 <山田 %s %d 100%>\r\n"), std::string::npos) << Trace();
}

}  // namespace
