// The manager of the chart and patient templates of one kind, without a
// window: the list of the kind's templates and what new, open and delete
// send to the chart server.
#pragma once

#include "ItemUpdateInfo.h"
#include "SelectTemplateModel.h"
#include "Template.h"

#include <string>
#include <vector>

class CClientSocket;

class CMainTemplManageModel {
 public:
  // The templates with IDs 1 to 4 come with the program and stay.
  static constexpr int kLastBuiltInId = 4;

  enum class Deletion { kDeleted, kBuiltIn, kInUse, kFailed };

  CMainTemplManageModel(CClientSocket& socket, int kind);

  // "個人情報の雛型" ... and "個人情報雛型の編集" ... for kinds 1 to 3.
  std::string Heading() const;
  std::string Title() const;

  // Fetches the kind's templates; false with the error text at a failure
  // (the list then stays empty).
  bool Load(std::string& error);
  // Whether a line shows the display name.
  bool IsListed(const std::string& name) const;
  // Stores a new template and appends its line.
  bool Add(const CTemplate& templ, std::string& error);
  // The stored template of a line.
  bool Fetch(int line, CTemplate& templ, std::string& error);
  bool Update(const CTemplate& templ, const ItemUpdateInfoMap& changes, std::string& error);
  bool CanDelete(int line) const;
  // Deletes the line's template unless a record still uses it or the check
  // cannot tell; the line goes only when the server has deleted it.
  Deletion Delete(int line, std::string& error);

  int kind;
  std::vector<TemplateLine> lines;

 private:
  CClientSocket& m_socket;
};
