// Test support of the appointment server: copies of the shipped database
// templates, a chart database with patients, and the data manager in the
// test process listening on a free port, spoken to with raw request frames.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#include <string>
#include <vector>

#include "AppointData.h"
#include "KyusinData.h"
#include "MessageBoxService.h"
#include "PlanSvrIniFile.h"
#include "RawClient.h"
#include "SCH_SvrDataManager.h"

namespace plantest {

// The folder of the built programs (with data/ beside them).
std::string BinDir();
// Copies a file of the shipped data folder to the path; false on failure.
bool CopyShipped(const std::string& name, const std::string& to);

struct Patient {
  int id;
  const char* name;
  const char* kana;
};
// A chart database made from the shipped template with these patients,
// keyed with the suite's default key.
bool MakeChartDatabase(const std::string& path, const std::vector<Patient>& patients);

CAppointData Appointment(const OleDateTime& when, const std::string& name, int personId,
                         const std::string& remarks = std::string());
CKyusinData Rule(int pattern, int kind, int value1, int value2);

// The first 32 bytes of an answer as the protocol defines them.
std::string Header(bool ok, int code, const std::string& text, std::size_t size);
// A list body: the count, then each record's length and image.
template <typename Record>
std::string ListBody(std::vector<Record> records) {
  std::string body = IntToBytes(static_cast<int>(records.size()));
  for (Record& r : records) {
    const std::string image = Serialize(r);
    body += IntToBytes(static_cast<int>(image.size())) + image;
  }
  return body;
}

QCoreApplication& App();
void Pump();

// The data manager in this process with its three databases in a folder of
// the test's own; requests travel as frames over loopback to its
// ResponseProc.
class PlanServerFixture : public ::testing::Test {
 protected:
  struct Databases {
    bool appointments = true;
    bool holidays = true;
    bool chart = true;
  };
  void StartServer(Databases open);
  void StartServer() { StartServer(Databases{}); }
  void TearDown() override;

  // The whole answer to one request frame.
  std::string Ask(const std::string& text, const std::string* block = nullptr);
  std::string Ask(const std::string& text, const std::string& block) { return Ask(text, &block); }

  std::string dir;
  CPlanSvrIniFile ini;
  std::unique_ptr<SCH_SvrDataManager> manager;
  std::unique_ptr<testsupport::RawClient> client;
  // The message boxes the manager showed (answered with OK).
  std::vector<std::string> messages;
  CZvMessageBoxService::Handler previousHandler;
};

}  // namespace plantest
