/*
 * Puts a server under load with one thread and one connection per client, then reduces the answers
 * to counts and percentiles. RunLoad holds the threads at a latch so that they connect together,
 * waits until each connect has been tried, and lets them repeat Step until the time is up. Each
 * LoadClient belongs to its own thread until the join, so its latencies and counters need no lock;
 * RunLoad reads them only afterwards.
 */
#include "LoadRun.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchClient.h"
#include "ByteImage.h"
#include "DovraData.h"
#include "OleDate.h"
#include "Person.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// Puts the image's byte count in front of it; the count does not include itself.
std::string FirstSegment(Serializable& record) {
  const std::string image = Serialize(record);
  return IntToBytes(static_cast<int>(image.size())) + image;
}

// One client's work: the answers' latencies and what went wrong.
class LoadClient {
 public:
  LoadClient(int port, const DataSetSize& size, unsigned seed) : m_client(port), m_size(size), m_random(seed) {}

  bool Connected() const { return m_client.Ok(); }
  double ConnectMs() const { return m_client.ConnectMs(); }
  const std::vector<double>& Latencies() const { return m_latencies; }
  long Failures() const { return m_failures; }

  // One step of a practice's day: mostly reads, a quarter of them writes.
  void Step() {
    // Of 100 draws 75 only read, 13 edit and 12 add a visit. An edit sends a read before its
    // write, so writes are somewhat under a quarter of the requests sent.
    const int r = static_cast<int>(m_random() % 100);
    const int patient = 1 + static_cast<int>(m_random() % static_cast<unsigned>(m_size.patients));
    const int first = 1 + static_cast<int>(m_random() % static_cast<unsigned>(m_size.firstVisits));
    if (r < 50) {
      Send(Frame("PERSON.GETBYID " + std::to_string(patient)));
    } else if (r < 60) {
      Send(Frame("INIDOV.GETALL " + std::to_string(patient) + " 初診日"));
    } else if (r < 70) {
      Send(Frame("REDOV.GETALL " + std::to_string(first) + " 診療日"));
    } else if (r < 75) {
      Send(Frame("SRCH.LIST フリガナ", NameSearchBlock(static_cast<int>(m_random() % kSearchPeriod))));
    } else if (r < 88) {
      EditPatient(patient);
    } else {
      AddVisit(first);
    }
  }

 private:
  // The latency is recorded for a failed exchange too, so the request total counts attempts, not
  // successes.
  bool Send(const std::string& frame, std::string* answer = nullptr) {
    const auto start = Clock::now();
    const bool ok = m_client.Exchange(frame, answer);
    m_latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!ok) ++m_failures;
    return ok;
  }

  // As a screen does it: the record is read, changed and stored whole.
  void EditPatient(int id) {
    std::string answer;
    // The record's image is read from byte 36 on; a shorter answer holds none, and the edit ends
    // without a write.
    if (!Send(Frame("PERSON.GETBYID " + std::to_string(id)), &answer) || answer.size() < 36) return;
    CPerson person;
    Deserialize(std::string_view(answer).substr(36), person);
    // The counter makes each text differ from this client's previous one.
    person["備考"].SetValueFromText(kKindText, "経過観察 " + std::to_string(++m_edits));
    Send(Frame("PERSON.UPD", FirstSegment(person)));
  }

  void AddVisit(int first) {
    CDovraData visit;
    visit["初診ID"].SetValue(kKindLong, first);
    visit["顧客ID"] = DataItem("顧客ID", kKindLong);
    // Wraps chart IDs onto patient IDs: with 10,000 patients, chart 10,000 gives patient 10,000
    // and chart 10,001 gives patient 1.
    visit["顧客ID"].SetValue(kKindLong, 1 + (first - 1) % m_size.patients);
    visit["種類"].SetValue(kKindShort, 0);
    // The day stays within 1 to 28: chart 30 gives day 3.
    visit["診療日"].SetDate(OleDateTime(2024, 4, 1 + first % 28, 0, 0, 0));
    visit["治療代"].SetValue(kKindLong, 3000);
    visit["雛型ID"].SetValue(kKindLong, 0);
    Send(Frame("REDOV.ADD 患者", FirstSegment(visit)));
  }

  BlockingClient m_client;
  DataSetSize m_size;
  std::mt19937 m_random;
  std::vector<double> m_latencies;
  long m_failures = 0;
  int m_edits = 0;
};

}  // namespace

LoadFigures RunLoad(int port, int clients, double seconds, const DataSetSize& size) {
  // Sized before any thread starts, so each thread fills its own slot and the vector never moves.
  std::vector<std::unique_ptr<LoadClient>> all(static_cast<std::size_t>(clients));
  // One more than the clients, for the calling thread, which arrives at both latches too.
  std::latch ready(clients + 1);
  std::latch connected(clients + 1);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      ready.arrive_and_wait();  // every client connects at the same moment
      auto& mine = all[static_cast<std::size_t>(c)];
      // Seeds run 101, 102 and so on: clients differ from each other, but each draws the same
      // numbers in every run.
      mine = std::make_unique<LoadClient>(port, size, static_cast<unsigned>(101 + c));
      // Counted down before the check, since a client that failed to connect would otherwise leave
      // RunLoad waiting forever. It does not wait here, so early clients already send while others
      // connect.
      connected.count_down();
      if (!mine->Connected()) return;
      while (!stop.load()) mine->Step();
    });
  }
  ready.arrive_and_wait();
  const auto start = Clock::now();
  connected.arrive_and_wait();
  // The time runs from the moment the clients were released, so connecting uses up part of it.
  std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(seconds)));
  stop = true;
  // A client finishes the step it is in before it sees the flag; the seconds below are taken after
  // this, so they cover those late answers.
  for (std::thread& t : threads) t.join();

  LoadFigures f;
  f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> latencies;
  for (const auto& client : all) {
    // A failed connect counts as one failure, though it adds no latency.
    if (!client->Connected()) ++f.failures;
    f.failures += client->Failures();
    latencies.insert(latencies.end(), client->Latencies().begin(), client->Latencies().end());
    f.longestConnectMs = std::max(f.longestConnectMs, client->ConnectMs());
    if (client->ConnectMs() > 1000) ++f.slowConnects;
  }
  // The last element is the longest latency only once sorted.
  std::sort(latencies.begin(), latencies.end());
  f.requests = static_cast<long>(latencies.size());
  f.p50Ms = Percentile(latencies, 0.50);
  f.p99Ms = Percentile(latencies, 0.99);
  f.maxMs = latencies.empty() ? 0 : latencies.back();
  return f;
}

}  // namespace bench
