/*
 * Fetches a print kind's definitions by sending one PRNFMT command per part and unpacking the
 * answer into the caller's maps. Send does the exchange for the three getters and leaves its
 * outcome in m_nResult, which they return. Each getter empties its output before sending, so a
 * failure never leaves the previous kind's data there, and an answer with nothing behind offset 36
 * counts as success with an empty result.
 */
#include "PrintFormatRequest.h"

int CPrintFormatRequest::Send(const char* verb, int kind, int ownCode, std::string& answer) {
  m_nResult = 0;
  m_nResult = Socket().SendCommandWait(std::string(verb) + " " + std::to_string(kind), answer);
  if (m_nResult == 0) return 0;
  // Seven characters are the shortest text that holds "NG", one separator that is not checked, and
  // four digits. "NG 0000" takes this branch and returns ownCode without a message box; "NG 0012"
  // falls through and shows the socket's error text.
  if (answer.size() >= 7 && answer.compare(0, 2, "NG") == 0 && answer.compare(3, 4, "0000") == 0) {
    // The server refused without a code of its own: the verb's code names
    // what could not be read.
    m_nResult = ownCode;
    return m_nResult;
  }
  ShowMessage(Socket().GetErrorText());
  return m_nResult;
}

int CPrintFormatRequest::GetItemDef(int kind, DataItemMapMap& items) {
  items.Clear();
  std::string answer;
  if (Send("PRNFMT.GETITEM", kind, kErrItemDef, answer) != 0) return m_nResult;
  if (answer.size() <= kImageOffset) return m_nResult;

  // Each definition is read on its own and keyed by its 名称.
  Archive ar(AnswerFrom(answer, kBodyOffset));
  try {
    // Every element needs at least its 4-byte length and the smallest map image, so a count the
    // received bytes cannot hold is rejected before the loop.
    const std::int32_t count = ReadImageCount(ar, 4 + DataItemMap::kMinImageBytes);
    for (std::int32_t i = 0; i < count; ++i) {
      std::int32_t length = 0;
      ar >> length;
      if (length < 0 || static_cast<std::size_t>(length) > ar.remaining())
        throw ArchiveError(ArchiveError::BadData, "element length " + std::to_string(length) + " exceeds the " +
                                                      std::to_string(ar.remaining()) + " bytes left");
      DataItemMap definition;
      ::Deserialize(ar.ReadBytes(static_cast<std::size_t>(length)), definition);
      DataItem* nameItem = definition.Find("名称");
      // The key is read through this pointer, so a definition without a 名称 item is given a text
      // one first.
      if (!nameItem) {
        definition.items["名称"] = DataItem("名称", kKindText);
        nameItem = definition.Find("名称");
      }
      const std::string key = nameItem->GetText();
      items.maps[key] = definition;
      items.nameList.push_back(key);
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CPrintFormatRequest::GetItemDef] *** Archive ERROR *** %s \n", e.what());
    // Thrown on with m_nResult still 0, so a caller must catch it, for example by reading through
    // ReadAnswer. Definitions read before the error stay in items.
    throw;
  }
  return m_nResult;
}

int CPrintFormatRequest::GetFormatDef(int kind, DataItemMapMap& format) {
  format.Clear();
  std::string answer;
  if (Send("PRNFMT.GETFMT", kind, kErrFormatDef, answer) != 0) return m_nResult;
  if (answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), format);
  return m_nResult;
}

int CPrintFormatRequest::GetSheetDef(int kind, DataItemMap& sheet) {
  sheet.Clear();
  std::string answer;
  if (Send("PRNFMT.GETSHT", kind, kErrSheetDef, answer) != 0) return m_nResult;
  if (answer.size() > kImageOffset) ::Deserialize(AnswerFrom(answer, kImageOffset), sheet);
  return m_nResult;
}

int CPrintFormatRequest::GetFormat(int kind, PrintFormatSet& set) {
  m_nResult = 0;
  if (GetItemDef(kind, set.items) != 0) return m_nResult;
  if (GetFormatDef(kind, set.format) != 0) return m_nResult;
  // No test is needed after the last step, because m_nResult already holds its outcome. set.values
  // is not touched here.
  GetSheetDef(kind, set.sheet);
  return m_nResult;
}
