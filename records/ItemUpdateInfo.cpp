/*
 * Compares changes to template items and moves them to and from bytes. A change is written as its
 * flags, the old item and the new item; the map puts a count in front and a key before each
 * change. SerializeUpdInfoMap writes the fields itself because the map is const and Serialize is
 * not, so its order must stay in step with CItemUpdateInfo::Serialize, which the reading side
 * calls.
 */
#include "ItemUpdateInfo.h"

#include <new>

#include "ImageCount.h"
#include "Trace.h"

void CItemUpdateInfo::Clear() {
  updateKind = 0;
  oldItem.Clear();
  newItem.Clear();
}

bool CItemUpdateInfo::IsEqual(const CItemUpdateInfo& other) const {
  return updateKind == other.updateKind && oldItem.IsEqual(other.oldItem) && newItem.IsEqual(other.newItem);
}

void CItemUpdateInfo::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring())
      ar << updateKind;
    else
      ar >> updateKind;
    oldItem.Serialize(ar);
    newItem.Serialize(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[CItemUpdateInfo::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

std::string SerializeUpdInfoMap(const ItemUpdateInfoMap& map) {
  Archive ar;
  try {
    WriteImageCount(ar, map.size());
    for (const auto& [key, info] : map) {
      ar << key << info.updateKind;
      info.oldItem.Store(ar);
      info.newItem.Store(ar);
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[SerializeUpdInfoMap::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[SerializeUpdInfoMap::Serialize] *** File ERROR *** %s\n", e.what());
    throw;
  }
  return ar.buffer();
}

void DeserializeUpdInfoMap(std::string_view bytes, ItemUpdateInfoMap& map) {
  Archive ar(bytes);
  try {
    // The smallest entry is a key, the flags and two items of the least size.
    const std::int32_t n = ReadImageCount(ar, 4 + 4 + 2 * DataItem::kMinImageBytes);
    for (std::int32_t i = 0; i < n; ++i) {
      std::int32_t key;
      ar >> key;
      CItemUpdateInfo info;
      info.Serialize(ar);
      // Reached after the whole change has been read, so a broken entry is not stored, though the
      // entries before it stay in the map.
      map[key] = info;
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[DeserializeUpdInfoMap::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[DeserializeUpdInfoMap::Serialize] *** File ERROR *** %s\n", e.what());
    throw;
  }
}
