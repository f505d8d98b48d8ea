/*
 * Treats three condition lists, for patients, first-visit charts and return-visit charts, as one
 * search. The match flag exists here and once in each list, so it should be changed through
 * SetMatchAny, which keeps the four equal; assigning m_bMatchAny alone leaves the lists behind.
 */
#include "SearchConditions.h"

#include "Trace.h"

void CSearchConditions::Clear() {
  m_personConditions.Clear();
  m_iniDovraConditions.Clear();
  m_dovraConditions.Clear();
}

bool CSearchConditions::HasActiveCondition() const {
  return m_personConditions.HasActiveCondition() || m_iniDovraConditions.HasActiveCondition() ||
         m_dovraConditions.HasActiveCondition();
}

void CSearchConditions::SetMatchAny(std::int32_t flag) {
  m_bMatchAny = flag;
  m_personConditions.m_bMatchAny = flag;
  m_iniDovraConditions.m_bMatchAny = flag;
  m_dovraConditions.m_bMatchAny = flag;
}

void CSearchConditions::Trace(const std::string& prefix) const {
  m_personConditions.Trace(prefix + " PERSON");
  m_iniDovraConditions.Trace(prefix + " INIDOVRA");
  m_dovraConditions.Trace(prefix + " DOVRA");
}

void CSearchConditions::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring())
      ar << m_bMatchAny;
    else
      ar >> m_bMatchAny;
    // The lists follow the flag in one archive without lengths between them, so this order is part
    // of the format. A load that fails midway can leave the flag and earlier lists already
    // replaced.
    m_personConditions.Serialize(ar);
    m_iniDovraConditions.Serialize(ar);
    m_dovraConditions.Serialize(ar);
  } catch (const ArchiveError& e) {
    WriteTrace("[CSearchConditions::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

bool CSearchConditions::IsEqual(const CSearchConditions& other) const {
  return m_bMatchAny == other.m_bMatchAny && m_personConditions == other.m_personConditions &&
         m_iniDovraConditions == other.m_iniDovraConditions && m_dovraConditions == other.m_dovraConditions;
}
