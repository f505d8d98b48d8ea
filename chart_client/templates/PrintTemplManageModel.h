// The manager of the print templates, without a window: the list of every
// print template on the chart server and what new, open, delete, duplicate
// and rename send.
#pragma once

#include "DataItemMap.h"
#include "SelectTemplateModel.h"

#include <string>
#include <utility>
#include <vector>

class CClientSocket;

class CPrintTemplManageModel {
 public:
  enum class Loaded { kListed, kNone, kFailed };

  explicit CPrintTemplManageModel(CClientSocket& socket) : m_socket(socket) {}

  // The kinds a new template can have: display name and print kind.
  static const std::vector<std::pair<std::string, int>>& NewKinds();

  // Fetches every print template; kNone when the server has none.
  Loaded Load(std::string& error);
  // The refusal of a name for a new, duplicated or renamed template, empty
  // when it may be used: the name rule, then no line of the same name.
  std::string NameRefusal(const std::string& name) const;

  bool Add(int kind, const std::string& name, DataItemMap& row, std::string& error);
  bool Update(int line, const DataItemMap& row, std::string& error);
  // The line goes only when the server has deleted the template.
  bool Delete(int line, std::string& error);
  // Appends the copy's line with the copy's own ID from the server.
  bool Duplicate(int line, const std::string& name, std::string& error);
  // The renamed line moves to the end of the list.
  bool Rename(int line, const std::string& name, std::string& error);

  std::vector<TemplateLine> lines;

 private:
  bool Valid(int line) const { return line >= 0 && line < static_cast<int>(lines.size()); }
  CClientSocket& m_socket;
};
