// The byte-image reader of one record kind, named by FUZZ_RECORD when the
// target is built. An image either fails as an archive error or gives a
// record whose own image reads back to the same record.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "AppointData.h"
#include "ByteImage.h"
#include "DataItemMapMap.h"
#include "DovraData.h"
#include "DovraTree.h"
#include "FixedCharge.h"
#include "HolidayInfo.h"
#include "FuzzSupport.h"
#include "IniDovraData.h"
#include "ItemUpdateInfo.h"
#include "KyusinData.h"
#include "Person.h"
#include "PersonIDTree.h"
#include "PersonTreeElem.h"
#include "RendoKey.h"
#include "SearchConditions.h"
#include "SummaryInfo.h"
#include "SummaryResult.h"
#include "Template.h"

namespace {

// Reads the image and writes what was read, then reads and writes that
// again: the two images must be the same bytes, and an image the suite wrote
// itself must always load. Records are loaded and stored in place, since
// copying some of them on purpose leaves parts behind.
template <class LoadAndStore>
void CheckRoundTrip(std::string_view input, LoadAndStore loadAndStore) {
  std::string first;
  try {
    first = loadAndStore(input);
  } catch (const ArchiveError&) {
    return;
  }
  std::string second;
  try {
    second = loadAndStore(first);
  } catch (const ArchiveError& e) {
    fuzz::Fail(std::string("an image written from a loaded record does not load: ") + e.what());
  }
  if (second != first) fuzz::Fail("a loaded record's image changes when it is read back");
}

template <class T>
void CheckRecord(std::string_view input) {
  CheckRoundTrip(input, [](std::string_view bytes) {
    T record;
    Deserialize(bytes, record);
    return Serialize(record);
  });
}

void CheckItemUpdates(std::string_view input) {
  CheckRoundTrip(input, [](std::string_view bytes) {
    ItemUpdateInfoMap map;
    DeserializeUpdInfoMap(bytes, map);
    return SerializeUpdInfoMap(map);
  });
}

void CheckFixedCharges(std::string_view input) {
  // The kind travels in the request text: kinds 1 to 3 read the same list
  // image, any other kind is refused before a byte is read.
  for (int kind = 1; kind <= 3; ++kind) {
    CheckRoundTrip(input, [kind](std::string_view bytes) {
      CFixedCharge charge;
      charge.Deserialize(bytes, kind);
      return charge.Serialize(kind);
    });
  }
  for (int kind : {0, 4}) {
    try {
      CFixedCharge().Deserialize(input, kind);
      fuzz::Fail("fixed charges of kind " + std::to_string(kind) + " were read");
    } catch (const ArchiveError&) {
    }
  }
}

struct ImageReader {
  const char* name;
  void (*check)(std::string_view input);
};

constexpr ImageReader kReaders[] = {
    {"person", CheckRecord<CPerson>},
    {"ini_dovra", CheckRecord<CIniDovraData>},
    {"dovra", CheckRecord<CDovraData>},
    {"template", CheckRecord<CTemplate>},
    {"item_update", CheckItemUpdates},
    {"dovra_tree", CheckRecord<CDovraTree>},
    {"person_id_tree", CheckRecord<CPersonIDTree>},
    {"person_tree_elem", CheckRecord<CPersonTreeElem>},
    {"summary_info", CheckRecord<CSummaryInfo>},
    {"summary_result", CheckRecord<CSummaryResult>},
    {"fixed_charge", CheckFixedCharges},
    {"rendo_key", CheckRecord<RendoKey>},
    {"search_conditions", CheckRecord<CSearchConditions>},
    {"item_maps", CheckRecord<DataItemMapMap>},
    {"appoint", CheckRecord<CAppointData>},
    {"kyusin", CheckRecord<CKyusinData>},
    {"holiday", CheckRecord<CHolidayInfo>},
};

const ImageReader& Reader() {
  static const ImageReader* reader = [] {
    for (const ImageReader& r : kReaders)
      if (std::strcmp(r.name, FUZZ_RECORD) == 0) return &r;
    fuzz::Fail(std::string("no image reader named ") + FUZZ_RECORD);
  }();
  return *reader;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WorkFolder();
  Reader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A record may stand for its default items, some kilobytes, with a few
  // bytes of image.
  fuzz::AllocationWatch watch(size, 256, 256u << 10);
  Reader().check(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
