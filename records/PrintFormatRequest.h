// The print-format requests ("PRNFMT." verbs): a print kind's edit-item
// definitions, the print attributes of its items and its sheet geometry.
#pragma once

#include "DataItemMap.h"
#include "DataItemMapMap.h"
#include "RequestBase.h"

// One print format as the client holds it.
struct PrintFormatSet {
  DataItemMapMap items;   // edit-item definitions keyed by 名称, in arrival order
  DataItemMapMap format;  // print attributes per layout item
  DataItemMap sheet;      // sheet geometry
  DataItemMap values;     // the template values; the caller fills them
};

class CPrintFormatRequest : public CRequestBase {
 public:
  // What each verb returns when the server answers "NG" without a code.
  static constexpr int kErrItemDef = 29;
  static constexpr int kErrFormatDef = 30;
  static constexpr int kErrSheetDef = 31;

  explicit CPrintFormatRequest(CClientSocket& socket) : CRequestBase(socket) {}

  int GetItemDef(int kind, DataItemMapMap& items);
  int GetFormatDef(int kind, DataItemMapMap& format);
  int GetSheetDef(int kind, DataItemMap& sheet);
  // The three above in turn, stopping at the first failure.
  int GetFormat(int kind, PrintFormatSet& set);

 private:
  // Sends the verb with the kind; 0 with the answer, or the failure code
  // (a connection failure is also shown in a message box).
  int Send(const char* verb, int kind, int ownCode, std::string& answer);
};
