/*
 * Keeps an ordered list of conditions, each with its own check flag, plus one flag for the list as
 * a whole. The queries, the trace and the description look at checked conditions only, while
 * renaming, removing and storing treat checked and unchecked ones alike. Storing and loading share
 * one method that takes its direction from the archive, so its two branches must keep the same
 * order of fields.
 */
#include "Conditions.h"

#include <set>

#include "Cp932.h"
#include "ImageCount.h"
#include "Trace.h"

int CConditions::Add(const CCondition& condition) {
  m_conditions.push_back(condition);
  return static_cast<int>(m_conditions.size());
}

int CConditions::Add(std::int32_t check, const std::string& templ, const std::string& item, const std::string& value,
                     std::int32_t valueType, std::int32_t operation) {
  return Add(CCondition(check, templ, item, value, valueType, operation));
}

bool CConditions::HasActiveCondition() const {
  for (const auto& c : m_conditions)
    if (c.m_bCheck) return true;
  return false;
}

void CConditions::GetTemplateTables(std::vector<std::string>& tables) const {
  std::set<std::string, cp932::Less> names;
  for (const auto& c : m_conditions)
    if (c.m_bCheck && !c.m_sTempl.empty()) names.insert(c.m_sTempl);
  tables.assign(names.begin(), names.end());
}

bool CConditions::IsItemUsed(const std::string& item) const {
  for (const auto& c : m_conditions)
    if (c.m_bCheck && c.m_sItem == item) return true;
  return false;
}

void CConditions::RemoveByItem(const std::string& item) {
  for (auto it = m_conditions.rbegin(); it != m_conditions.rend(); ++it) {
    if (it->m_sItem == item) {
      // A reverse iterator's base() points one element behind the one it denotes, so it is
      // advanced first: for a match at index 2, std::next(it).base() is the forward iterator to
      // index 2. The erase invalidates the loop's iterators, so the method must return at once.
      m_conditions.erase(std::next(it).base());
      return;
    }
  }
}

bool CConditions::RenameItem(const std::string& oldName, const std::string& newName) {
  bool changed = false;
  for (auto& c : m_conditions) {
    if (c.m_sItem == oldName) {
      c.m_sItem = newName;
      changed = true;
    }
  }
  return changed;
}

void CConditions::Trace(const std::string& prefix) const {
  for (std::size_t i = 0; i < m_conditions.size(); ++i)
    if (m_conditions[i].m_bCheck) m_conditions[i].Trace(prefix + " COND-" + std::to_string(i));
}

// The number is the position in the whole list, unchecked conditions included: with 0 and 2
// checked the lines start with COND-0 and COND-2, the same labels Trace prints.
std::string CConditions::Describe() const {
  std::string text;
  for (std::size_t i = 0; i < m_conditions.size(); ++i) {
    if (!m_conditions[i].m_bCheck) continue;
    if (!text.empty()) text += "\r\n";
    text += "COND-" + std::to_string(i) + " " + m_conditions[i].Describe();
  }
  return text;
}

void CConditions::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring()) {
      ar << m_bMatchAny;
      WriteImageCount(ar, m_conditions.size());
      for (auto& c : m_conditions) c.Serialize(ar);
    } else {
      // Loading appends, so the old conditions must go first. When a read fails midway, the
      // conditions read up to then stay in the list and the error goes on to the caller.
      m_conditions.clear();
      ar >> m_bMatchAny;
      const std::int32_t n = ReadImageCount(ar, CCondition::kMinImageBytes);
      for (std::int32_t i = 0; i < n; ++i) {
        CCondition c;
        c.Serialize(ar);
        m_conditions.push_back(c);
      }
    }
  } catch (const ArchiveError& e) {
    WriteTrace("[CConditions::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

int MergeConditionLists(const std::vector<CCondition>& first, const std::vector<CCondition>& second,
                        CConditions& target) {
  // Both lists come in by reference, so neither may be the target's own m_conditions, which is
  // emptied here before the copying starts.
  target.Clear();
  for (const auto& c : first) target.Add(c);
  for (const auto& c : second) target.Add(c);
  return static_cast<int>(second.size());
}
