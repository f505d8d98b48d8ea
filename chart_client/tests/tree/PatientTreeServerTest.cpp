// The patient tree model against the chart server program itself: a fresh
// database, thirty patients, and the tree built and filled through the real
// requests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ClientSocket.h"
#include "DovraRequest.h"
#include "IniDovraRequest.h"
#include "PatientTreeModel.h"
#include "PersonRequest.h"
#include "SearchRequest.h"
#include "../../chart_server/tests/ServerProcess.h"
#include "TestSupport.h"

namespace fs = std::filesystem;

namespace {

// More than the 11 rows of the first window, so there is something left to fill, and without a
// common factor with 7, which the numbering in Start relies on.
constexpr int kPatients = 30;

// Two digits make text order equal number order: unpadded, カナ10 would sort before カナ2. This holds
// up to 99 patients.
std::string Kana(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "カナ%02d", n);
  return text;
}

// One server, one connection and one set of records serve the whole suite. The tests add no
// records of their own, so they can run in either order.
class PatientTreeServer : public ::testing::Test {
 protected:
  // Runs once before the first test. A failure is kept as text and asserted in SetUp, which stops
  // each test before it uses the socket.
  static void SetUpTestSuite() {
    servertest::App();
    s_problem = Start();
  }
  static void TearDownTestSuite() {
    // The connection goes before the server it talks to.
    s_socket.reset();
    s_server.reset();
  }
  void SetUp() override { ASSERT_EQ(s_problem, "") << "the server did not start"; }

  // Returns an empty string on success, otherwise the reason, which SetUp prints.
  static std::string Start() {
    const std::string bin = testsupport::binDir();
    const std::string exe = bin + "/DovraServer4";
    if (!fs::exists(exe)) return "no program " + exe;
    const std::string root = testsupport::makeTempDir("tree");
    servertest::ServerProcess::MakeFolders(root);
    fs::create_directories(root + "/shipped");
    fs::copy(bin + "/data", root + "/shipped", fs::copy_options::recursive);
    const int port = servertest::FreePortPair();
    if (port == 0) return "no free port";
    s_server = std::make_unique<servertest::ServerProcess>();
    if (!s_server->Start(exe, root, port, root + "/shipped")) return "the program did not start";
    s_socket = std::make_unique<CClientSocket>();
    std::string problem = s_server->ConnectWhenListening(*s_socket, port);
    if (!problem.empty()) return problem;
    // Added out of order, so the tree's order is the server's sorting.
    CPersonRequest persons(*s_socket);
    CIniDovraRequest charts(*s_socket);
    for (int i = 0; i < kPatients; ++i) {
      // Steps through 1, 8, 15, 22, 29, 6 and so on. As 7 and 30 share no factor, each number from
      // 1 to 30 comes up once.
      const int n = (i * 7) % kPatients + 1;
      CPerson patient;
      patient.SetItemText("名前", "患者" + std::to_string(n));
      patient.SetItemText("フリガナ", Kana(n));
      int id = 0;
      if (persons.Add(patient, id) != 0) return "adding a patient";
      if (n == 1) {
        // The older chart is added first, so newest first cannot simply be the order of adding.
        for (const char* date : {"2025/04/01", "2026/02/01"}) {
          CIniDovraData chart;
          chart.SetItemText("顧客ID", std::to_string(id));
          chart.SetItemText("初診日", date);
          chart.SetItemText("主訴・病名", date);
          int chartId = 0;
          if (charts.Add("", chart, chartId) != 0) return "adding a chart";
        }
      }
    }
    return "";
  }

  static std::string s_problem;
  static std::unique_ptr<servertest::ServerProcess> s_server;
  static std::unique_ptr<CClientSocket> s_socket;
};

std::string PatientTreeServer::s_problem;
std::unique_ptr<servertest::ServerProcess> PatientTreeServer::s_server;
std::unique_ptr<CClientSocket> PatientTreeServer::s_socket;

TEST_F(PatientTreeServer, FirstWindowInBothOrdersAndScrollingFillsTheRest) {
  CPersonRequest persons(*s_socket);
  CIniDovraRequest iniDovra(*s_socket);
  CDovraRequest dovra(*s_socket);
  CSearchRequest search(*s_socket);
  RequestTreeSource source(persons, iniDovra, dovra, search);
  struct Case {
    const char* name;
    int direction;
    // Row i should hold number first + step * i: descending, row 0 is 30 and row 29 is 30 - 29 =
    // 1.
    int first;  // the number of the first patient in the order
    int step;
  } cases[] = {{"furigana ascending", 0, 1, 1}, {"furigana descending", 1, kPatients, -1}};
  for (const auto& c : cases) {
    PatientTreeModel model(source);
    std::vector<std::string> messages;
    model.onMessage = [&](const std::string& m) { messages.push_back(m); };
    model.expandLevel = 1;
    model.sortDirection = c.direction;
    ASSERT_EQ(model.DoLoad(true), 0) << c.name;
    // The load brings the IDs of all patients, while MakeTree below makes nodes for the first
    // window only.
    ASSERT_EQ(model.PersonIds().size(), static_cast<std::size_t>(kPatients)) << c.name;
    ASSERT_EQ(model.MakeTree(10), 0) << c.name;
    ASSERT_EQ(model.Root().children.size(), 11u) << c.name << ": one window, rows 0 to 10";
    // Each pass hands over the last row, as CLeftView does for Down at the end of the tree. The 19
    // missing patients need at most 19 passes that add something; the limit of 60 keeps a model
    // that never reports the end from hanging the test.
    for (int press = 0; press < 2 * kPatients; ++press)
      if (model.AddPersonNodes(model.Root().children.back().get(), 10) <= 0) break;
    // Must stay an ASSERT: the loop below indexes the children up to kPatients.
    ASSERT_EQ(model.Root().children.size(), static_cast<std::size_t>(kPatients)) << c.name;
    for (int i = 0; i < kPatients; ++i)
      EXPECT_EQ(model.Root().children[i]->info.furigana, Kana(c.first + c.step * i)) << c.name << " row " << i;
    EXPECT_TRUE(messages.empty()) << c.name << ": " << (messages.empty() ? "" : messages[0]);
  }
}

TEST_F(PatientTreeServer, ChartsComeNewestFirst) {
  CPersonRequest persons(*s_socket);
  CIniDovraRequest iniDovra(*s_socket);
  CDovraRequest dovra(*s_socket);
  CSearchRequest search(*s_socket);
  RequestTreeSource source(persons, iniDovra, dovra, search);
  PatientTreeModel model(source);
  // At level 2 the charts are there straight after MakeTree, without selecting the patient.
  model.expandLevel = 2;
  ASSERT_EQ(model.DoLoad(true), 0);
  ASSERT_EQ(model.MakeTree(10), 0);
  PatientTreeNode* first = model.FirstTop();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->info.furigana, Kana(1));
  ASSERT_EQ(first->children.size(), 2u);
  // The label is the chart's place in the list, its complaint and its first-visit date. Start
  // stored the date as the complaint too, so it appears twice.
  EXPECT_EQ(first->children[0]->label, "1 2026/02/01 2026年 2月 1日(日)");
  EXPECT_EQ(first->children[1]->label, "2 2025/04/01 2025年 4月 1日(火)");
}

}  // namespace
