// Base of every request of a client program: a request method writes the
// command text, sends it through the program's one connection, keeps the
// result as its last result and turns the answer body into values or records.
// Also the readers of the answer bodies that several requests share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Archive.h"
#include "ByteImage.h"
#include "ClientSocket.h"
#include "DataItem.h"
#include "DataItemMap.h"
#include "ImageCount.h"
#include "Trace.h"

class CRequestBase {
 public:
  // Stands for the request's last result in GetErrorText.
  static constexpr int kLastResult = -999;
  // Answer bodies start behind the 32-byte header; a record image behind its
  // 4-byte length starts at 36.
  static constexpr std::size_t kBodyOffset = 32;
  static constexpr std::size_t kImageOffset = 36;

  explicit CRequestBase(CClientSocket& socket);
  virtual ~CRequestBase() = default;
  CRequestBase(const CRequestBase&) = delete;
  CRequestBase& operator=(const CRequestBase&) = delete;

  // "GEN.GETCOUNT" on the request's table, with a condition (one word) or without.
  virtual int GetCount(const std::string& where, int& count);
  virtual int GetCount(int& count);
  // "GEN.GETCOLUMNS": one item per column of the table.
  virtual int GetColumns(const std::string& table, std::vector<DataItem>& columns);
  // Cuts a body of [4-byte length][bytes] segments; a length below 1 ends it.
  virtual void SplitData(std::string_view body, std::vector<std::string>& parts);
  // The program's message for a code; kLastResult stands for the last result.
  virtual std::string GetErrorText(std::string& text, int code);
  virtual int GetResult() const { return m_nResult; }

  const std::string& GetTable() const { return m_strTable; }
  void SetTable(const std::string& table) { m_strTable = table; }
  CClientSocket& Socket() const { return *m_pSocket; }

 protected:
  // A message box of the program's one message service (through the
  // application context, so this library needs no widget); type 0 is an OK
  // box. Gives the button chosen.
  int ShowMessage(const std::string& text, unsigned type = 0);
  // Runs a reader of an answer body. An answer whose images do not read
  // (a count or length beyond the bytes received, a cut image) is traced
  // under the caller's name and becomes the receive error, so the caller
  // shows its message instead of the program ending. The last result.
  int ReadAnswer(const char* who, const std::function<void()>& read);

  std::string m_strTable = "カルテ";
  int m_nResult = 0;

 private:
  CClientSocket* m_pSocket;
};

// The bytes of an answer from an offset on (none when it is shorter).
std::string_view AnswerFrom(const std::string& answer, std::size_t offset);
// The byte image of a record that is about to be sent (storing leaves the
// record as it is).
std::string ImageOf(const Serializable& record);
// [4-byte image length][image], the usual data block of a storing request.
std::string LengthAndImage(const Serializable& record);
// Sets the record's "ID" item to a long value, adding the item when missing.
void SetIdItem(DataItemMap& record, int id);
// Numbers joined with "," and no spaces, as lists of IDs and kinds travel.
std::string JoinNumbers(const std::vector<int>& numbers);

// Reads a record list from an answer body (the answer from offset 32 on):
// a 4-byte count, then per element a 4-byte image length and the image. The
// vector ends up with count elements (surplus elements go, missing ones are
// added) and each element is loaded in turn. The count is checked against the
// bytes received at the size of the element type's smallest image, and new
// elements are added only as their images are read, so that a count larger
// than the answer fails at once and costs no memory. Archive errors are
// traced and thrown on.
template <typename T>
void Deserialize(std::string_view body, std::vector<T>& list) {
  try {
    Archive ar(body);
    const auto count = static_cast<std::size_t>(ReadImageCount(ar, 4 + T::kMinImageBytes));
    if (list.size() > count) list.erase(list.begin() + static_cast<std::ptrdiff_t>(count), list.end());
    for (std::size_t i = 0; i < count; ++i) {
      std::int32_t length = 0;
      ar >> length;
      if (length < 0 || static_cast<std::size_t>(length) > ar.remaining())
        throw ArchiveError(ArchiveError::BadData, "element length " + std::to_string(length) + " exceeds the " +
                                                      std::to_string(ar.remaining()) + " bytes left");
      const std::string image = ar.ReadBytes(static_cast<std::size_t>(length));
      if (i == list.size()) list.emplace_back();
      ::Deserialize(image, list[i]);
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[::%sDeserialize] *** Archive ERROR *** %s \n", T().ClassName(), e.what());
    throw;
  } catch (const std::bad_alloc& e) {
    WriteTrace("[::%sDeserialize] *** File ERROR *** %s \n", T().ClassName(), e.what());
    throw;
  }
}

// Reads an ID list from an answer body: a 4-byte count, then that many
// 4-byte integers. Checked and traced as the record lists.
void DeserializeIdList(std::string_view body, std::vector<int>& ids);
