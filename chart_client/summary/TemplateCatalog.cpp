/*
 * Reads templates from the chart server, lists their items as field entries, and resolves the text
 * of an entry back to a search field. AppendTemplateEntries and LookupFieldDef reach the templates
 * only through ITemplateCatalog::Fetch. The kind stored in an entry is what LookupFieldDef takes
 * as entryKind to narrow its search.
 */
#include "TemplateCatalog.h"

#include "ItemPath.h"
#include "SearchFieldTable.h"
#include "TemplateRequest.h"

namespace {
constexpr const char* kParentId = "親ID";
}

// Asks for the list first, then for each listed template by its id. If the third Get fails, the
// first two stay in templates.
int CTemplateRequestCatalog::Fetch(int kind, std::vector<CTemplate>& templates) {
  templates.clear();
  std::vector<CTemplate> list;
  if (const int result = m_request.GetAllByKind(kind, list); result != 0) return result;
  for (const CTemplate& listed : list) {
    CTemplate full;
    if (const int result = m_request.Get(listed.id, full); result != 0) return result;
    templates.push_back(full);
  }
  return 0;
}

std::string CTemplateRequestCatalog::LastErrorText() {
  std::string text;
  return m_request.GetErrorText(text, CRequestBase::kLastResult);
}

int AppendTemplateEntries(ITemplateCatalog& catalog, const std::vector<int>& kinds, std::vector<FieldEntry>& entries,
                          bool stopOnError) {
  for (int kind : kinds) {
    std::vector<CTemplate> templates;
    const int result = catalog.Fetch(kind, templates);
    // This runs before the result is tested, so a failed kind still adds the templates that
    // arrived before the failure.
    for (const CTemplate& templ : templates)
      for (const std::string& name : templ.items.nameList)
        if (name != kParentId) entries.push_back({JoinItemPath(templ.name, name), kind});
    if (result != 0 && stopOnError) return result;
  }
  return 0;
}

SearchFieldDef LookupFieldDef(ITemplateCatalog& catalog, const std::string& text, int entryKind) {
  if (const SearchFieldDef* builtIn = FindBuiltInField(text)) return *builtIn;
  std::string kindName, templateName, itemName;
  SplitItemPath(text, kindName, templateName, itemName);
  for (int kind = 1; kind <= 3; ++kind) {
    if (entryKind != 0 && entryKind != kind) continue;
    // A path that names its kind is looked for among templates of that kind only.
    if (!kindName.empty() && kindName != GetTableKindName(MakeQualifiedItemName(kind, "").substr(0, 1))) continue;
    // A path with a kind name is compared by qualified name. With entryKind 0 the kinds are tried
    // as 1, 2, 3 and the first match wins.
    const std::string wanted = kindName.empty() ? templateName : MakeQualifiedItemName(kind, templateName);
    std::vector<CTemplate> templates;
    catalog.Fetch(kind, templates);
    for (const CTemplate& templ : templates) {
      if (templ.name != wanted) continue;
      if (const DataItem* item = templ.items.Find(itemName)) return TemplateItemField(templ.name, itemName, *item, kind);
    }
  }
  return SearchFieldDef();
}
