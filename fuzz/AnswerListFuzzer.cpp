// The client's readers of answer bodies (the answer from byte 32 on): every
// list kind a request reads, the ID list and the segmented body of a single
// record. Byte 0 of the input picks the kind, the rest is the body. A list
// that reads must read back the same from the body the server would write
// for it.
#include <QCoreApplication>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DataItem.h"
#include "DataItemMap.h"
#include "DovraData.h"
#include "DovraRequest.h"
#include "FuzzSupport.h"
#include "IniDovraData.h"
#include "Person.h"
#include "PersonIDTree.h"
#include "PersonTreeElem.h"
#include "RequestBase.h"
#include "Template.h"
#include "VerbTable.h"

namespace {

template <class T>
void CheckList(std::string_view body) {
  std::vector<T> list;
  try {
    Deserialize(body, list);
  } catch (const ArchiveError&) {
    return;
  }
  const std::string written = BodyList(list);
  std::vector<T> again;
  try {
    Deserialize(written, again);
  } catch (const ArchiveError& e) {
    fuzz::Fail(std::string("a list the server would write does not read: ") + e.what());
  }
  if (BodyList(again) != written) fuzz::Fail("a list changes when the server's body of it is read back");
}

void CheckIdList(std::string_view body) {
  std::vector<int> ids;
  try {
    DeserializeIdList(body, ids);
  } catch (const ArchiveError&) {
    return;
  }
  std::string written = BodyNumber(static_cast<int>(ids.size()));
  for (int id : ids) written += BodyNumber(id);
  if (body.substr(0, written.size()) != written) fuzz::Fail("an ID list reads other numbers than it holds");
}

// The request that cuts segmented bodies, made once with its connection.
struct Client {
  Client() : app(argc, argv), request(socket) {}
  int argc = 1;
  char name[16] = "fuzz_answers";
  char* argv[2] = {name, nullptr};
  QCoreApplication app;
  CClientSocket socket;
  CDovraRequest request;
};

Client& TheClient() {
  static Client client;
  return client;
}

// A record answered as [length][bytes] segments, as REDOV.GETBYID is: each
// segment comes out of the body behind its own length.
void CheckSegments(std::string_view body) {
  std::vector<std::string> parts;
  TheClient().request.SplitData(body, parts);
  std::size_t total = 0;
  for (const std::string& part : parts) total += 4 + part.size();
  if (total > body.size()) fuzz::Fail("segments longer than the body they were cut from");
  if (parts.empty()) return;
  CDovraData record;
  try {
    Deserialize(parts.front(), record);
  } catch (const ArchiveError&) {
  }
}

struct AnswerReader {
  const char* name;
  void (*check)(std::string_view body);
};

constexpr AnswerReader kReaders[] = {
    {"columns", CheckList<DataItem>},
    {"patients", CheckList<CPerson>},
    {"first-visit charts", CheckList<CIniDovraData>},
    {"return-visit charts", CheckList<CDovraData>},
    {"templates", CheckList<CTemplate>},
    {"print templates", CheckList<DataItemMap>},
    {"search list", CheckList<CPersonTreeElem>},
    {"search ID list", CheckList<CPersonIDTree>},
    {"ID list", CheckIdList},
    {"segments", CheckSegments},
};
constexpr std::size_t kReaderCount = sizeof kReaders / sizeof kReaders[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  TheClient();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A record may stand for its default items, some kilobytes, with a few
  // bytes of image.
  fuzz::AllocationWatch watch(size, 256, 256u << 10);
  const AnswerReader& reader = kReaders[data[0] % kReaderCount];
  reader.check(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
