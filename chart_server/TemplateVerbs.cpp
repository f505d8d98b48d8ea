// The template verbs ("TEMPL."), the print-template verbs ("PRNTMPL.") and
// the edit-item definitions of the print kinds ("PRNFMT.GETITEM"). Template
// names become table names only through the template table's checks; every
// name a request makes or changes keeps to the client's name rule first.
// Print-template names are only values of rows.
#include "ChartVerbs.h"
#include "DataItemMap.h"
#include "ItemNameRule.h"
#include "ItemPath.h"
#include "ItemUpdateInfo.h"
#include "Template.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

bool RefuseName(CVerbContext& ctx, const std::string& name) {
  WriteTrace("[DOV_SvrDataManager::ResponseProc] ▲ 名前拒否 <%s>\n", name.c_str());
  ctx.Fail(DOV_SvrDataManager::kErrBadName);
  return false;
}

// An item a template stores: its name (and the name it is stored under)
// keeps to the rule, its unit is one line.
bool CheckItem(CVerbContext& ctx, const std::string& key, const DataItem& item) {
  if (!IsStorableItemName(key)) return RefuseName(ctx, key);
  if (!item.name.empty() && item.name != key && !IsStorableItemName(item.name)) return RefuseName(ctx, item.name);
  if (HasControlChars(item.unit)) return RefuseName(ctx, item.unit);
  return true;
}

// A new template: the table letter of its kind, a backslash and a plain
// name, and items that keep to the rule.
bool CheckNewTemplate(CVerbContext& ctx, const CTemplate& templ) {
  const std::string display = GetItemName(templ.name);
  const bool knownKind = templ.kind >= CTemplate::kPerson && templ.kind <= CTemplate::kDovra;
  if (!knownKind || templ.name != MakeQualifiedItemName(templ.kind, display) || !IsStorableTemplateName(display))
    return RefuseName(ctx, templ.name);
  for (const auto& [key, item] : templ.items.items)
    if (key != "ID" && !CheckItem(ctx, key, item)) return false;
  for (const std::string& name : templ.items.nameList)
    if (name != "ID" && !IsStorableItemName(name)) return RefuseName(ctx, name);
  return true;
}

// The names and units an item change writes. A name a change keeps (the
// stored one) is not looked at again.
bool CheckChanges(CVerbContext& ctx, const ItemUpdateInfoMap& changes) {
  for (const auto& [key, change] : changes) {
    if (change.updateKind == CItemUpdateInfo::kDeleted) continue;
    const DataItem& item = change.newItem;
    const bool renamed = change.updateKind == CItemUpdateInfo::kAdded || item.name != change.oldItem.name;
    if (renamed && !IsStorableItemName(item.name)) return RefuseName(ctx, item.name);
    if (HasControlChars(item.unit)) return RefuseName(ctx, item.unit);
  }
  return true;
}

bool CheckPrintTemplateName(CVerbContext& ctx, const std::string& name) {
  return IsStorablePrintTemplateName(name) || RefuseName(ctx, name);
}

void OnTemplAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CTemplate templ;
  LoadRecordImage(BlockWhole(ctx.Block()), templ);
  if (!CheckNewTemplate(ctx, templ)) return;
  int id = 0;
  const int code = m.TemplateTable().Add(templ, &id);
  ctx.SetResult(code, BodyNumber(id));
}

void OnTemplUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::string image, changesBytes;
  BlockTwoParts(ctx.Block(), image, changesBytes);
  CTemplate templ;
  LoadRecordImage(image, templ);
  ItemUpdateInfoMap changes;
  DeserializeUpdInfoMap(changesBytes, changes);
  // The template keeps its stored name (the request's is not used); what
  // the changes name is checked.
  if (!CheckChanges(ctx, changes)) return;
  ctx.SetResult(m.TemplateTable().Update(templ, changes));
}

void OnTemplGet(DOV_SvrDataManager& m, CVerbContext& ctx) {
  CTemplate templ;
  const int code = m.TemplateTable().GetTemplate(ctx.IntArg(1), templ);
  ctx.SetResult(code, code == 0 ? BodyRecord(templ) : std::string());
}

void OnTemplGetAll(DOV_SvrDataManager& m, CVerbContext& ctx) {
  std::vector<CTemplate> list;
  const int code = m.TemplateTable().GetList(NumberListArgument(ctx.Arg(1)), list);
  ctx.SetResult(code, code == 0 ? BodyList(list) : std::string());
}

void OnPrintAdd(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int kind = ctx.IntArg(1);
  const std::string name = ctx.ArgToEnd(2);
  DataItemMap layout;
  LoadRecordImage(BlockPrefixedImage(ctx.Block()), layout);
  if (!CheckPrintTemplateName(ctx, name)) return;
  int id = 0;
  const int code = m.PrintTemplateTable().Add(kind, name, layout, &id);
  ctx.SetResult(code, BodyNumber(id));
}

void OnPrintUpdate(DOV_SvrDataManager& m, CVerbContext& ctx) {
  const int id = ctx.IntArg(1);
  DataItemMap layout;
  LoadRecordImage(BlockPrefixedImage(ctx.Block()), layout);
  ctx.SetResult(m.PrintTemplateTable().Update(id, layout));
}

void SendRows(CVerbContext& ctx, int code, std::vector<DataItemMap>& rows) {
  ctx.SetResult(code, code == 0 ? BodyList(rows) : std::string());
}

void OnPrintGetData(DOV_SvrDataManager& m, CVerbContext& ctx) {
  DataItemMap row;
  const int code = m.PrintTemplateTable().GetData(ctx.IntArg(1), row);
  ctx.SetResult(code, code == 0 ? BodyRecord(row) : std::string());
}

}  // namespace

void RegisterTemplateVerbs(DOV_SvrDataManager& m, CVerbTable& verbs) {
  verbs.Add("TEMPL.ADD", [&m](CVerbContext& ctx) { OnTemplAdd(m, ctx); });
  verbs.Add("TEMPL.UPD", [&m](CVerbContext& ctx) { OnTemplUpdate(m, ctx); });
  verbs.Add("TEMPL.DEL", [&m](CVerbContext& ctx) { ctx.SetResult(m.TemplateTable().Delete(ctx.IntArg(1))); });
  verbs.Add("TEMPL.GET", [&m](CVerbContext& ctx) { OnTemplGet(m, ctx); });
  verbs.Add("TEMPL.GETALL", [&m](CVerbContext& ctx) { OnTemplGetAll(m, ctx); });

  verbs.Add("PRNTMPL.ADD", [&m](CVerbContext& ctx) { OnPrintAdd(m, ctx); });
  verbs.Add("PRNTMPL.UPD", [&m](CVerbContext& ctx) { OnPrintUpdate(m, ctx); });
  verbs.Add("PRNTMPL.DEL", [&m](CVerbContext& ctx) { ctx.SetResult(m.PrintTemplateTable().Delete(ctx.IntArg(1))); });
  verbs.Add("PRNTMPL.GETDEF", [&m](CVerbContext& ctx) {
    std::vector<DataItemMap> rows;
    SendRows(ctx, m.PrintTemplateTable().GetDefinition(ctx.IntArg(1), rows), rows);
  });
  verbs.Add("PRNTMPL.GET", [&m](CVerbContext& ctx) {
    std::vector<DataItemMap> rows;
    SendRows(ctx, m.PrintTemplateTable().GetItems(ctx.IntArg(1), rows), rows);
  });
  verbs.Add("PRNTMPL.GETDATA", [&m](CVerbContext& ctx) { OnPrintGetData(m, ctx); });
  verbs.Add("PRNTMPL.GETLIST", [&m](CVerbContext& ctx) {
    std::vector<DataItemMap> rows;
    SendRows(ctx, m.PrintTemplateTable().GetList(ctx.IntArg(1), rows), rows);
  });
  verbs.Add("PRNTMPL.DUP", [&m](CVerbContext& ctx) {
    const std::string name = ctx.ArgToEnd(2);
    if (CheckPrintTemplateName(ctx, name)) ctx.SetResult(m.PrintTemplateTable().Duplicate(ctx.IntArg(1), name));
  });
  verbs.Add("PRNTMPL.REN", [&m](CVerbContext& ctx) {
    const std::string name = ctx.ArgToEnd(2);
    if (CheckPrintTemplateName(ctx, name)) ctx.SetResult(m.PrintTemplateTable().Rename(ctx.IntArg(1), name));
  });
  verbs.Add("PRNFMT.GETITEM", [&m](CVerbContext& ctx) {
    std::vector<DataItemMap> rows;
    SendRows(ctx, m.PrintFormatTable().GetItems(ctx.IntArg(1), rows), rows);
  });
}
