// The general requests a client sends while it connects ("REQ.VERSION",
// "REQ.STATUS") and when it closes ("REQ.TERMINATE").
#pragma once

#include <string>

#include "RequestBase.h"

class CGeneralRequest : public CRequestBase {
 public:
  explicit CGeneralRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // The server's status value.
  int GetStatus(int& status);
  // The server's version text.
  int GetVersion(std::string& version);
  // Tells the server the client goes; does not wait for the answer.
  int Terminate(int milliseconds);
};
