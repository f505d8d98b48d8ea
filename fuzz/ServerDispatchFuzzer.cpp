// The chart server's request path: the bytes one client sends go through the
// frame reader, and every complete frame through the verb table, on a
// throwaway chart database made once per process. Each input runs inside a
// transaction that is rolled back afterwards, so every input meets the same
// database.
//
// Input: byte 0 says whether the client is on the server's computer (bit 0)
// and in how many bytes at a time the rest arrives (the other bits).
#include <QCoreApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "ByteImage.h"
#include "ClientSocket.h"
#include "DBConnection.h"
#include "DOV_SvrDataManager.h"
#include "DovraSvrIniFile.h"
#include "FuzzSupport.h"
#include "PrintFmtFile.h"
#include "RequestFrameReader.h"
#include "VerbTable.h"

namespace {

// The cash-book link may only ever post into the stand-in database of the
// work folder, whatever path a request names.
class PinnedSettings : public CDovraSvrIniFile {
 public:
  explicit PinnedSettings(std::string cashBook) : m_cashBook(std::move(cashBook)) {}
  void SaveRendoSettings(const RendoKey& key) override {
    RendoKey pinned = key;
    if (!pinned.sDBFilePath.empty()) pinned.sDBFilePath = m_cashBook;
    CDovraSvrIniFile::SaveRendoSettings(pinned);
  }

 private:
  std::string m_cashBook;
};

void MakeDatabaseFrom(const std::string& path, const std::string& sqlFile, const char* key) {
  const std::string sql = fuzz::ReadFileOrEmpty(sqlFile);
  if (sql.empty()) fuzz::Fail("no SQL in " + sqlFile);
  fuzz::MakeDatabase(path, sql, key);
}

// The postal-code list and its index files, from the postal target's seed.
void MakePostalFolder(const std::string& folder) {
  const std::string seed = fuzz::ReadFileOrEmpty(fuzz::SourceFolder() + "/fuzz/corpus/yubin/small-list");
  const auto parts = fuzz::SplitParts(seed, 3);
  fuzz::WriteFileOrDie(folder + "/KEN_ALL.csv", parts[0]);
  fuzz::WriteFileOrDie(folder + "/noIndex.dat", parts[1]);
  fuzz::WriteFileOrDie(folder + "/addrIndex.dat", parts[2]);
}

struct Server {
  Server() {
    static int argc = 1;
    static char name[] = "fuzz_server_dispatch";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
    const std::string folder = fuzz::CleanFolder("server");
    const std::string templates = fuzz::SourceFolder() + "/data/templates/";
    MakeDatabaseFrom(folder + "/chart.dov", templates + "DEFAULT_DOVRADB.sql", CDovraSvrIniFile::kDefaultDBPassword);
    cashBook = folder + "/RENDO.db";
    MakeDatabaseFrom(cashBook, templates + "RENDO_STANDIN.sql", nullptr);
    cashBookBytes = fuzz::ReadFileOrEmpty(cashBook);
    fuzz::CleanFolder("server/data/YubinData");
    MakePostalFolder(folder + "/data/YubinData");

    settings = std::make_unique<PinnedSettings>(cashBook);
    settings->SetFilePath(folder + "/DovraServer4.ini");
    printFormats.SetFolder(fuzz::SourceFolder() + "/data/shipped/PRINTFMT");
    ChartServerContext context;
    context.settings = settings.get();
    context.printFormats = &printFormats;
    context.serverState = [] { return 2; };
    context.version = "4.0.0.0";
    context.dataFolder = folder + "/data";
    context.programFolder = fuzz::SourceFolder() + "/data/shipped";
    manager = std::make_unique<DOV_SvrDataManager>(2000, context);
    if (!manager->ConnectTo(folder + "/chart.dov")) fuzz::Fail("the chart database does not open");
  }

  std::unique_ptr<QCoreApplication> app;
  std::string cashBook;
  std::string cashBookBytes;
  std::unique_ptr<PinnedSettings> settings;
  CPrintFmtFile printFormats;
  std::unique_ptr<DOV_SvrDataManager> manager;
  // With FUZZ_TRACE set, each request and its answer are listed on stderr too.
  const bool verbose = std::getenv("FUZZ_TRACE") != nullptr;
};

Server& TheServer() {
  static Server server;
  return server;
}

// Header: "OK %04X" or "NG %04X", a space, the 20-byte echo, the body length.
void CheckAnswer(const std::string& answer, const std::string& text) {
  if (answer.size() < 32) fuzz::Fail("an answer shorter than its header");
  if (answer.compare(0, 3, "OK ") != 0 && answer.compare(0, 3, "NG ") != 0) fuzz::Fail("an answer without OK or NG");
  if (answer[7] != ' ' || answer.compare(8, 20, CClientSocket::MakeEcho(text)) != 0)
    fuzz::Fail("an answer that does not echo its request");
  if (BytesToInt(answer, 28) != static_cast<int>(answer.size() - 32))
    fuzz::Fail("an answer whose length field is not its body's length");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  TheServer();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Server& server = TheServer();
  // The database, its page cache and the answers of a whole session come
  // on top of what the input itself asks for.
  fuzz::AllocationWatch watch(size, 64, 16u << 20);
  fuzz::WriteFileOrDie(server.cashBook, server.cashBookBytes);
  CDBConnection& conn = server.manager->Connection();
  conn.BeginTrans();

  const bool admin = (data[0] & 1) != 0;
  const std::size_t step = (data[0] >> 1) + 1u;
  const char* bytes = reinterpret_cast<const char*>(data) + 1;
  const std::size_t length = size - 1;
  CRequestFrameReader reader;
  RequestFrame frame;
  bool open = true;
  for (std::size_t at = 0; open && at < length; at += step) {
    reader.Append(bytes + at, std::min(step, length - at));
    for (;;) {
      const auto result = reader.Next(frame);
      if (result == CRequestFrameReader::kNeedMore) break;
      if (result == CRequestFrameReader::kBroken) {
        open = false;
        break;
      }
      const std::string answer =
          server.manager->BuildResponse(nullptr, admin, frame.text, frame.block ? &*frame.block : nullptr);
      CheckAnswer(answer, frame.text);
      if (server.verbose) std::fprintf(stderr, "%s -> %.7s (%zu)\n", frame.text.c_str(), answer.c_str(), answer.size());
      if (conn.GetTransactionLevel() != 1)
        fuzz::Fail("a request left the transaction level at " + std::to_string(conn.GetTransactionLevel()));
    }
  }
  conn.Rollback();
  return 0;
}
