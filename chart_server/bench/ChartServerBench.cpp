// Timing program of the chart server: seeds a copy of the database template
// with 10,000 patients and 50,000 charts, answers PERSON.GETBYID and
// SRCH.LIST in this process through the data manager, then starts
// DovraServer4 on that file and sends the same requests from 1, 4 and 16
// clients at once, each on its own thread with a plain blocking socket.
//
//   chart_server_bench [seconds per run, default 3]
#include <QCoreApplication>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <latch>
#include <thread>
#include <unistd.h>
#include <vector>

#include "ByteImage.h"
#include "Condition.h"
#include "DBConnection.h"
#include "DOV_SvrDataManager.h"
#include "DovraSvrIniFile.h"
#include "DovraTable.h"
#include "IniDovraTable.h"
#include "IniFile.h"
#include "KnownFolders.h"
#include "OleDate.h"
#include "PersonTable.h"
#include "SearchConditions.h"
#include "../tests/ServerProcess.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPatients = 10000;
constexpr int kFirstVisits = 10000;   // one per patient
constexpr int kReturnVisits = 40000;  // four per first-visit chart

DataItem Text(const std::string& name, const std::string& text) {
  DataItem item(name, kKindText);
  item.SetValueFromText(kKindText, text);
  return item;
}
DataItem Long(const std::string& name, int value) {
  DataItem item(name, kKindLong);
  item.SetValue(kKindLong, value);
  return item;
}
DataItem Date(const std::string& name, int y, int m, int d) {
  DataItem item(name, kKindDate);
  item.SetDate(OleDateTime(y, m, d, 0, 0, 0));
  return item;
}
void Put(DataItemMap& record, const DataItem& item) {
  record.items[item.name] = item;
  record.nameList.push_back(item.name);
}

bool Seed(const std::string& path, const std::string& key) {
  CDBConnection conn(key);
  if (conn.Connect(path) != 0) return false;
  CPersonTable persons(&conn);
  persons.SetCounterTableName("個人情報カウンタ");
  CIniDovraTable inis(&conn);
  CDovraTable visits(&conn);
  CTransaction tx(conn);
  for (int i = 0; i < kPatients; ++i) {
    CPerson p;
    Put(p, Text("名前", "患者" + std::to_string(i)));
    Put(p, Text("フリガナ", "カンジャ" + std::to_string(i)));
    Put(p, Date("生年月日", 1940 + i % 70, 1 + i % 12, 1 + i % 28));
    Put(p, Long("雛型ID", 0));
    int id = -1;
    if (persons.AddWithID(p, &id) != 0) return false;
  }
  std::vector<int> iniIds;
  for (int i = 0; i < kFirstVisits; ++i) {
    CIniDovraData c;
    Put(c, Long("顧客ID", 1 + i % kPatients));
    Put(c, Date("初診日", 2015 + i % 8, 1 + i % 12, 1 + i % 28));
    Put(c, Text("主訴・病名", i % 3 == 0 ? "腰痛" : "肩こり"));
    Put(c, Long("雛型ID", 0));
    c.feeItems["治療代"] = Long("治療代", 1000);
    int id = -1;
    if (inis.AddWithID(c, &id) != 0) return false;
    iniIds.push_back(id);
  }
  for (int i = 0; i < kReturnVisits; ++i) {
    const int k = i % kFirstVisits;
    CDovraData v;
    Put(v, Long("顧客ID", 1 + k % kPatients));
    Put(v, Long("初診ID", iniIds[static_cast<std::size_t>(k)]));
    Put(v, Long("種類", 0));
    Put(v, Date("診療日", 2016 + i % 7, 1 + i % 12, 1 + i % 28));
    Put(v, Long("治療代", 3000));
    Put(v, Long("雛型ID", 0));
    int id = -1;
    if (visits.AddWithID(v, &id) != 0) return false;
  }
  tx.Commit();
  return true;
}

// The search the clients send: patients whose name holds the text (about a
// dozen of 10,000).
std::string SearchImage(int n) {
  CSearchConditions conditions;
  conditions.m_personConditions.Add(CCondition(1, "", "名前", "患者" + std::to_string(n), CCondition::kText, 0));
  return Serialize(conditions);
}

std::string Frame(const std::string& text, const std::string& block = std::string()) {
  return IntToBytes(static_cast<int>(8 + text.size() + block.size())) + IntToBytes(static_cast<int>(text.size())) +
         text + block;
}

struct Request {
  std::string text;
  std::string block;
};
// The request of one step: a patient by ID, or a search.
Request MakeRequest(bool search, std::mt19937& rng) {
  if (!search) return {"PERSON.GETBYID " + std::to_string(1 + static_cast<int>(rng() % kPatients)), {}};
  return {"SRCH.LIST フリガナ", SearchImage(100 + static_cast<int>(rng() % 900))};
}

class BlockingClient {
 public:
  explicit BlockingClient(int port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{30, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~BlockingClient() { ::close(m_fd); }
  bool Ok() const { return m_ok; }
  // Sends the frame and reads the whole answer; false on any failure or NG.
  bool Exchange(const std::string& frame) {
    if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return false;
    std::string head;
    if (!ReadN(32, head)) return false;
    std::string body;
    if (!ReadN(static_cast<std::size_t>(BytesToInt(head, 28)), body)) return false;
    return head.compare(0, 2, "OK") == 0;
  }

 private:
  bool ReadN(std::size_t n, std::string& out) {
    out.resize(n);
    std::size_t got = 0;
    while (got < n) {
      const ssize_t r = ::recv(m_fd, out.data() + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<std::size_t>(r);
    }
    return true;
  }
  int m_fd = -1;
  bool m_ok = false;
};

struct Stats {
  double perSecond = 0;
  double medianMs = 0;
  double p99Ms = 0;
  long failures = 0;
};

Stats Summarise(std::vector<double>& latencies, double seconds, long failures) {
  Stats s;
  s.failures = failures;
  if (latencies.empty()) return s;
  std::sort(latencies.begin(), latencies.end());
  s.perSecond = static_cast<double>(latencies.size()) / seconds;
  s.medianMs = latencies[latencies.size() / 2];
  s.p99Ms = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
  return s;
}

void Print(const char* where, const char* what, int clients, const Stats& s) {
  std::printf("%-10s %-16s clients %2d: %9.0f req/s  median %7.3f ms  p99 %7.3f ms%s\n", where, what, clients,
              s.perSecond, s.medianMs, s.p99Ms, s.failures ? "  (failures!)" : "");
  std::fflush(stdout);
}

Stats RunInProcess(DOV_SvrDataManager& manager, bool search, double seconds) {
  std::mt19937 rng(7);
  std::vector<double> latencies;
  long failures = 0;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const auto start = Clock::now();
  while (Clock::now() < end) {
    const Request r = MakeRequest(search, rng);
    const auto t0 = Clock::now();
    const std::string answer = manager.BuildResponse(nullptr, false, r.text, search ? &r.block : nullptr);
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (answer.compare(0, 2, "OK") != 0) ++failures;
  }
  return Summarise(latencies, std::chrono::duration<double>(Clock::now() - start).count(), failures);
}

Stats RunClients(int port, int clients, bool search, double seconds) {
  std::vector<std::vector<double>> perThread(static_cast<std::size_t>(clients));
  std::atomic<long> failures{0};
  std::vector<std::thread> threads;
  // Every client connects before the clock starts: a burst of connects beyond
  // the listen backlog waits for SYN retries, which is not what a request costs.
  std::latch connected(clients + 1);
  std::atomic<bool> go{false};
  Clock::time_point end;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      BlockingClient client(port);
      connected.count_down();
      while (!go.load()) std::this_thread::yield();
      if (!client.Ok()) {
        ++failures;
        return;
      }
      std::mt19937 rng(static_cast<unsigned>(11 + c));
      std::vector<double>& mine = perThread[static_cast<std::size_t>(c)];
      while (Clock::now() < end) {
        const Request r = MakeRequest(search, rng);
        const std::string frame = Frame(r.text, r.block);
        const auto t0 = Clock::now();
        if (!client.Exchange(frame)) {
          ++failures;
          return;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
    });
  }
  connected.arrive_and_wait();
  const auto start = Clock::now();
  end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  go.store(true);
  for (std::thread& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (auto& v : perThread) all.insert(all.end(), v.begin(), v.end());
  return Summarise(all, elapsed, failures.load());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3.0;
  const std::string root = (fs::temp_directory_path() / ("chart_server_bench." + std::to_string(::getpid()))).string();
  const std::string docs = root + "/home/Documents/Orlo/ソラベルサーバー Ver4";
  servertest::ServerProcess::MakeFolders(root);
  fs::create_directories(docs);
  const std::string db = docs + "/bench.dov";
  const std::string templ = ShippedDataFolder() + "/DEFAULT_DOVRADB.dov";
  std::error_code ec;
  if (!fs::copy_file(templ, db, ec)) {
    std::fprintf(stderr, "cannot copy %s: %s\n", templ.c_str(), ec.message().c_str());
    return 1;
  }
  // The server started below reads its key from this settings file.
  CDovraSvrIniFile settings;
  settings.SetFilePath(docs + "/DovraServer4.ini");
  auto t0 = Clock::now();
  if (!Seed(db, settings.LoadDBPassword())) {
    std::fprintf(stderr, "seeding failed\n");
    return 1;
  }
  std::printf("seeded %d patients, %d first-visit and %d return-visit charts in %.1f s\n", kPatients, kFirstVisits,
              kReturnVisits, std::chrono::duration<double>(Clock::now() - t0).count());

  {
    ChartServerContext context;
    context.settings = &settings;
    DOV_SvrDataManager manager(0, context);
    if (!manager.ConnectTo(db)) {
      std::fprintf(stderr, "cannot open %s\n", db.c_str());
      return 1;
    }
    Print("in-process", "PERSON.GETBYID", 1, RunInProcess(manager, false, seconds));
    Print("in-process", "SRCH.LIST", 1, RunInProcess(manager, true, seconds));
  }

  const int port = servertest::FreePortPair();
  ini::WriteProfileString(docs + "/DovraServer4.ini", "Setup", "DBFilePath", db);
  servertest::ServerProcess server;
  if (!server.Start(ExecutableFolder() + "/DovraServer4", root, port, std::string())) {
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  const bool listening = server.WaitUntilListening([port] { return BlockingClient(port).Ok(); },
                                                   std::chrono::milliseconds(200), std::chrono::seconds(30))
                             .empty();
  if (listening) {
    for (int clients : {1, 4, 16}) {
      Print("server", "PERSON.GETBYID", clients, RunClients(port, clients, false, seconds));
      Print("server", "SRCH.LIST", clients, RunClients(port, clients, true, seconds));
    }
  } else {
    std::fprintf(stderr, "the server did not listen\n");
  }
  server.Stop();
  fs::remove_all(root, ec);
  return listening ? 0 : 1;
}
