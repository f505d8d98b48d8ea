// Where the search and summary screens get the templates of a kind with
// their items: the chart server through the template requests, or a fixed
// list in tests.
#pragma once

#include <string>
#include <vector>

#include "SearchFieldDef.h"
#include "Template.h"

class CTemplateRequest;

class ITemplateCatalog {
 public:
  virtual ~ITemplateCatalog() = default;
  // The templates of the kind (1 patient, 2 first visit, 3 return visit)
  // with their items; a request result other than 0 on failure (the list
  // then holds what came before it).
  virtual int Fetch(int kind, std::vector<CTemplate>& templates) = 0;
  // The error text of the last failed fetch.
  virtual std::string LastErrorText() = 0;
};

class CTemplateRequestCatalog : public ITemplateCatalog {
 public:
  explicit CTemplateRequestCatalog(CTemplateRequest& request) : m_request(request) {}
  int Fetch(int kind, std::vector<CTemplate>& templates) override;
  std::string LastErrorText() override;

 private:
  CTemplateRequest& m_request;
};

// One entry of a field list: the text shown and the integer it carries
// (0 built-in, else the template kind).
struct FieldEntry {
  std::string text;
  int kind = 0;
};

// The template items of the kinds as field-list entries: JoinItemPath of
// template and item, every item but "親ID". Stops at the first failed
// fetch when stopOnError is set; returns that result (0 when all came).
int AppendTemplateEntries(ITemplateCatalog& catalog, const std::vector<int>& kinds, std::vector<FieldEntry>& entries,
                          bool stopOnError = false);
// The field of a list entry: a built-in field by its item name, else the
// template item the path names, looked up in the templates of the kind the
// entry carries (every kind for 0); the default field when none matches.
SearchFieldDef LookupFieldDef(ITemplateCatalog& catalog, const std::string& text, int entryKind);
