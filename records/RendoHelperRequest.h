// The cash-book link settings requests ("RENDO." verbs) and the client's copy
// of those settings.
#pragma once

#include "RendoKey.h"
#include "RequestBase.h"

class CRendoHelperRequest : public CRequestBase {
 public:
  explicit CRendoHelperRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // The stored settings into key: 1 on success, 0 on failure (the code is the
  // last result). An answer without settings leaves key as it was.
  int GetParam(RendoKey& key);
  // Stores the settings on the server: 1 on success, 0 on failure.
  int SetParam(const RendoKey& key);
  // Resets the held settings to the defaults.
  void ClearKey() { m_key.Clear(); }

  RendoKey& GetKey() { return m_key; }
  const RendoKey& GetKey() const { return m_key; }

 private:
  RendoKey m_key;
};
