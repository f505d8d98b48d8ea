/*
 * Turns records into byte images and back by running the object's own Serialize over an archive
 * that either gathers bytes or reads the given ones. The counted form stores a placeholder
 * integer, then the record, and writes the real length over the placeholder once the size is
 * known.
 */
#include "ByteImage.h"

#include <cstdint>
#include <stdexcept>

#include "Trace.h"

namespace {

void StoreInto(Archive& ar, Serializable& object) {
  try {
    object.Serialize(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[::Serialize] *** Archive ERROR *** %s obj = <%s>\n", e.what(), object.ClassName());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[::Serialize] *** File ERROR *** %s\n", e.what());
    throw;
  }
}

}  // namespace

std::string Serialize(Serializable& object) {
  Archive ar;
  StoreInto(ar, object);
  return ar.TakeBuffer();
}

void BeginCounted(Archive& ar) { ar << std::int32_t{0}; }

std::string TakeCounted(Archive& ar) {
  std::string image = ar.TakeBuffer();
  // The length leaves out its own 4 bytes: a 10-byte image makes a 14-byte buffer that starts 0A
  // 00 00 00. Without BeginCounted first, this would overwrite record bytes.
  const std::string length = IntToBytes(static_cast<int>(image.size() - 4));
  image.replace(0, 4, length);
  return image;
}

std::string SerializeCounted(Serializable& object) {
  Archive ar;
  BeginCounted(ar);
  StoreInto(ar, object);
  return TakeCounted(ar);
}

void Deserialize(std::string_view bytes, Serializable& object) {
  Archive ar(bytes);
  try {
    object.Serialize(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[::Deserialize] *** Archive ERROR *** %s obj = <%s>\n", e.what(), object.ClassName());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[::Deserialize] *** File ERROR *** %s\n", e.what());
    throw;
  }
}

int BytesToInt(std::string_view bytes, std::size_t offset) {
  // An offset equal to the size passes and gives 0.
  if (offset > bytes.size()) throw std::out_of_range("invalid string position");
  unsigned char b[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) b[i] = static_cast<unsigned char>(bytes[offset + i]);
  // The top byte is made unsigned before its shift, since 128 or more shifted by 24 does not fit a
  // signed int.
  const std::uint32_t v = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return static_cast<int>(v);
}

std::string IntToBytes(int value) {
  const auto v = static_cast<std::uint32_t>(value);
  std::string r(4, '\0');
  for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return r;
}
