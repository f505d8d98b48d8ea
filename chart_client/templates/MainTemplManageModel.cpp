/*
 * Carries out the manager's server requests and keeps its list of names and ids in step with them.
 * Each operation makes its own CTemplateRequest on the shared socket, and Failed turns a nonzero
 * result into error text. The lines change only after the server has accepted an addition or
 * deletion, so a failure there leaves the list as it was.
 */
#include "MainTemplManageModel.h"

#include "TemplItemRules.h"
#include "TemplateRequest.h"

namespace {

const char* KindName(int kind) {
  switch (kind) {
    case CTemplate::kPerson: return "個人情報";
    case CTemplate::kIniDovra: return "初診カルテ";
    case CTemplate::kDovra: return "再診カルテ";
    default: return "";
  }
}

// Takes the text from the same request that produced the result; on success error is left
// untouched.
bool Failed(CTemplateRequest& request, int result, std::string& error) {
  if (result == 0) return false;
  request.GetErrorText(error, result);
  return true;
}

}  // namespace

// In kind(kind) the outer name is the member and the inner one the parameter.
CMainTemplManageModel::CMainTemplManageModel(CClientSocket& socket, int kind) : kind(kind), m_socket(socket) {}

std::string CMainTemplManageModel::Heading() const { return std::string(KindName(kind)) + "の雛型"; }

std::string CMainTemplManageModel::Title() const { return std::string(KindName(kind)) + "雛型の編集"; }

bool CMainTemplManageModel::Load(std::string& error) {
  lines.clear();
  CTemplateRequest request(m_socket);
  std::vector<CTemplate> list;
  if (Failed(request, request.GetAllByKind(kind, list), error)) return false;
  for (const CTemplate& templ : list) lines.push_back({templ.GetDisplayName(), templ.id, templ.kind});
  return true;
}

bool CMainTemplManageModel::IsListed(const std::string& name) const {
  for (const TemplateLine& line : lines)
    if (SameTemplateName(line.name, name)) return true;
  return false;
}

bool CMainTemplManageModel::Add(const CTemplate& templ, std::string& error) {
  CTemplateRequest request(m_socket);
  int id = 0;
  if (Failed(request, request.Add(templ, id), error)) return false;
  // The line takes the id the server returned, because a newly built template still carries -1.
  lines.push_back({templ.GetDisplayName(), id, kind});
  return true;
}

bool CMainTemplManageModel::Fetch(int line, CTemplate& templ, std::string& error) {
  if (line < 0 || line >= static_cast<int>(lines.size())) return false;
  CTemplateRequest request(m_socket);
  return !Failed(request, request.Get(lines[line].id, templ), error);
}

bool CMainTemplManageModel::Update(const CTemplate& templ, const ItemUpdateInfoMap& changes, std::string& error) {
  CTemplateRequest request(m_socket);
  return !Failed(request, request.Update(templ, changes), error);
}

bool CMainTemplManageModel::CanDelete(int line) const {
  // The range test comes first and guards the index, so -1 for no selection gives false.
  return line >= 0 && line < static_cast<int>(lines.size()) && lines[line].id > kLastBuiltInId;
}

CMainTemplManageModel::Deletion CMainTemplManageModel::Delete(int line, std::string& error) {
  if (!CanDelete(line)) return Deletion::kBuiltIn;
  CTemplateRequest request(m_socket);
  int uses = 0;
  // Uses are counted before anything is deleted: a count of 1 is enough to refuse, and the line
  // stays.
  if (Failed(request, request.CountUses(kind, lines[line].id, uses), error)) return Deletion::kFailed;
  if (uses > 0) {
    error = "この雛型はデータで使われているため削除できません。";
    return Deletion::kInUse;
  }
  if (Failed(request, request.Delete(lines[line].id), error)) return Deletion::kFailed;
  lines.erase(lines.begin() + line);
  return Deletion::kDeleted;
}
