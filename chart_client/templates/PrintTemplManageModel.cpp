/*
 * Keeps the lines in step with the chart server: a change is sent first, and the lines are touched
 * only once the server has accepted it. Load has to run before the calls that take a line index,
 * and before NameRefusal can find a name in use. Each operation makes its own request object on
 * the shared socket.
 */
#include "PrintTemplManageModel.h"

#include "PrintTemplateRequest.h"
#include "TemplItemRules.h"

namespace {

// Result 0 is success and leaves `error` alone; another code fills it with the request's text.
bool Failed(CPrintTemplateRequest& request, int result, std::string& error) {
  if (result == 0) return false;
  request.GetErrorText(error, result);
  return true;
}

// An item missing from the record gives an empty name or a 0 instead of failing the whole list.
TemplateLine LineOf(const DataItemMap& record) {
  const DataItem* name = record.Find("名称");
  const DataItem* id = record.Find("ID");
  const DataItem* kind = record.Find("種類");
  return {name ? name->GetText() : std::string(), id ? id->GetInt() : 0, kind ? kind->GetInt() : 0};
}

}  // namespace

// The new-template dialog fills its box in this order and maps the chosen index back through the
// same table.
const std::vector<std::pair<std::string, int>>& CPrintTemplManageModel::NewKinds() {
  static const std::vector<std::pair<std::string, int>> kinds = {
      {"はがき表面（横書き）", 5}, {"はがき表面（縦書き）", 6}, {"はがき裏面", 7}, {"診察券表面", 8},
      {"診察券裏面", 9},          {"名刺表面", 10},          {"名刺裏面", 11}};
  return kinds;
}

CPrintTemplManageModel::Loaded CPrintTemplManageModel::Load(std::string& error) {
  // Cleared before the request, so a failed load leaves no old lines behind.
  lines.clear();
  CPrintTemplateRequest request(m_socket);
  std::vector<DataItemMap> list;
  if (Failed(request, request.GetList(-1, list), error)) return Loaded::kFailed;
  if (list.empty()) {
    error = "雛型一覧が取得できませんでした。再度実行してください。";
    return Loaded::kNone;
  }
  for (const DataItemMap& record : list) lines.push_back(LineOf(record));
  return Loaded::kListed;
}

std::string CPrintTemplManageModel::NameRefusal(const std::string& name) const {
  std::string refusal = ItemNameRefusal(name);
  if (!refusal.empty()) return refusal;
  for (const TemplateLine& line : lines)
    if (SameTemplateName(line.name, name)) return "同じ名称の雛形が存在します。\n名前を変えて再度実行してください。";
  return "";
}

bool CPrintTemplManageModel::Add(int kind, const std::string& name, DataItemMap& row, std::string& error) {
  CPrintTemplateRequest request(m_socket);
  int id = 0;
  if (Failed(request, request.Add(kind, name, row, id), error)) return false;
  lines.push_back({name, id, kind});
  return true;
}

bool CPrintTemplManageModel::Update(int line, const DataItemMap& row, std::string& error) {
  // A line out of range returns false with `error` untouched, here and in the other calls that
  // take a line.
  if (!Valid(line)) return false;
  CPrintTemplateRequest request(m_socket);
  return !Failed(request, request.Update(lines[line].id, row), error);
}

bool CPrintTemplManageModel::Delete(int line, std::string& error) {
  if (!Valid(line)) return false;
  CPrintTemplateRequest request(m_socket);
  if (Failed(request, request.Delete(lines[line].id), error)) return false;
  lines.erase(lines.begin() + line);
  return true;
}

bool CPrintTemplManageModel::Duplicate(int line, const std::string& name, std::string& error) {
  if (!Valid(line)) return false;
  CPrintTemplateRequest request(m_socket);
  if (Failed(request, request.Duplicate(lines[line].id, name), error)) return false;
  // The answer carries no ID: the copy's comes from the list, where the
  // name is unique.
  std::vector<DataItemMap> list;
  if (Failed(request, request.GetList(-1, list), error)) return false;
  for (const DataItemMap& record : list) {
    const TemplateLine copy = LineOf(record);
    // The first record with exactly the requested name is taken as the copy.
    if (copy.name == name) {
      lines.push_back(copy);
      return true;
    }
  }
  error = "雛型一覧が取得できませんでした。再度実行してください。";
  return false;
}

bool CPrintTemplManageModel::Rename(int line, const std::string& name, std::string& error) {
  if (!Valid(line)) return false;
  CPrintTemplateRequest request(m_socket);
  if (Failed(request, request.Rename(lines[line].id, name), error)) return false;
  // The line is copied before the erase, which shifts the later ones into its place: renaming A to
  // D in A, B, C gives B, C, D.
  TemplateLine renamed = lines[line];
  renamed.name = name;
  lines.erase(lines.begin() + line);
  lines.push_back(renamed);
  return true;
}
