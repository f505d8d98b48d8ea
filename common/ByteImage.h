// Byte images of records: exactly what a record's Serialize writes, with no
// class name or schema around it; and the 4-byte integers of the protocol.
#pragma once

#include <string>
#include <string_view>

#include "Archive.h"

// Anything that writes and reads its own byte image.
class Serializable {
 public:
  virtual ~Serializable() = default;
  virtual void Serialize(Archive& ar) = 0;
  // The class name that traces show.
  virtual const char* ClassName() const = 0;
};

// The byte image of an object. Archive errors are traced and thrown on.
std::string Serialize(Serializable& object);
// The byte image behind its length (4 bytes), written in one pass.
std::string SerializeCounted(Serializable& object);
// The same made in parts: BeginCounted leaves room for the length, the
// image is stored after it, and TakeCounted fills the length in.
void BeginCounted(Archive& ar);
std::string TakeCounted(Archive& ar);
// Fills the object from its byte image. Archive errors are traced and thrown on.
void Deserialize(std::string_view bytes, Serializable& object);

// The little-endian signed 32-bit integer at offset; bytes past the end count
// as zero. An offset beyond the end throws std::out_of_range.
int BytesToInt(std::string_view bytes, std::size_t offset);
// The 4 little-endian bytes of a value.
std::string IntToBytes(int value);
