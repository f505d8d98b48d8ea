// The template requests ("TEMPL." verbs) and the check whether stored records
// still use a template.
#pragma once

#include <vector>

#include "ItemUpdateInfo.h"
#include "RequestBase.h"
#include "Template.h"

class CTemplateRequest : public CRequestBase {
 public:
  explicit CTemplateRequest(CClientSocket& socket) : CRequestBase(socket) {}

  // Stores a new template; the new ID goes to id (the template is not changed).
  int Add(const CTemplate& templ, int& id);
  // Stores the template with the changes of its item definitions.
  int Update(const CTemplate& templ, const ItemUpdateInfoMap& changes);
  int Delete(int id);
  int Get(int id, CTemplate& templ);
  // The templates of the given kinds.
  int GetAll(const std::vector<int>& kinds, std::vector<CTemplate>& list);
  int GetAllByKind(int kind, std::vector<CTemplate>& list);
  // Whether a stored record of the kind (1 patient, 2 first visit, 3 return
  // visit) refers to the template. A failed count counts as not in use.
  bool IsUsed(int kind, int id);
  // How many stored records of the kind refer to the template; the count's
  // result code, so that a caller can refuse what a failed count leaves open.
  int CountUses(int kind, int id, int& count);
};
