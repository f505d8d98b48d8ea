#include "Condition.h"

#include <cstdio>

#include "OleDate.h"
#include "TextHelpers.h"
#include "Trace.h"

namespace {

// An optional sign, digits and at most one decimal point.
bool IsDecimalNumber(std::string_view s) {
  std::size_t i = 0, digits = 0;
  bool point = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0;
}

}  // namespace

std::string SqlQuoteIdentifier(std::string_view name) {
  std::string inner;
  if (name.size() >= 2 && name.front() == '[' && name.back() == ']') {
    const std::string_view body = name.substr(1, name.size() - 2);
    for (std::size_t i = 0; i < body.size(); ++i) {
      inner += body[i];
      if (body[i] == ']' && i + 1 < body.size() && body[i + 1] == ']') ++i;  // "]]" stands for "]"
    }
  } else {
    inner.assign(name);
  }
  std::string out = "\"";
  for (char c : inner) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string SqlQuoteLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

std::string CCondition::GetOperationText(std::int32_t code) {
  static const char* const kTexts[] = {"LIKE", "<", "<=", "=", ">=", ">"};
  return code >= 0 && code <= 5 ? kTexts[code] : "";
}

std::string CCondition::MakeSql(std::string_view alias) const {
  const std::string op = GetOperationText(m_operation);
  if (op.empty()) return std::string();

  std::string column;
  if (!m_sTempl.empty()) {
    column = SqlQuoteIdentifier(m_sTempl) + "." + SqlQuoteIdentifier(m_sItem);
  } else if (m_valuType == kAge) {
    std::string birth = SqlQuoteIdentifier("生年月日");
    if (!alias.empty()) birth = std::string(alias) + "." + birth;
    const std::string years = "DATEDIFF('yyyy'," + birth + ",DATE())";
    column = "IIF(DATEADD('yyyy'," + years + "," + birth + ")<=DATE()," + years + "," + years + "-1)";
  } else {
    column = SqlQuoteIdentifier(m_sItem);
    if (!alias.empty()) column = std::string(alias) + "." + column;
  }

  if (m_operation == kLike) return column + " LIKE " + SqlQuoteLiteral("%" + m_sValue + "%");

  std::string value;
  if (m_valuType == kText) {
    value = SqlQuoteLiteral(m_sValue);
  } else if (m_valuType == kDate) {
    // Dates are stored as ISO text, so the literal is the same text.
    OleDateTime d;
    if (!d.ParseDateTime(TrimBlanks(m_sValue)) || !d.IsValid()) return std::string();
    value = SqlQuoteLiteral(d.ToIsoText());
  } else {
    const std::string number = TrimBlanks(m_sValue);
    if (!IsDecimalNumber(number)) return std::string();
    value = number;
  }
  return column + " " + op + " " + value;
}

void CCondition::Serialize(Archive& ar) {
  try {
    if (ar.IsStoring())
      ar << m_bCheck << m_sTempl << m_sItem << m_sValue << m_valuType << m_operation;
    else
      ar >> m_bCheck >> m_sTempl >> m_sItem >> m_sValue >> m_valuType >> m_operation;
  } catch (const ArchiveError& e) {
    WriteTrace("[CCondition::Serialize] *** Archive ERROR *** %s \n", e.what());
    throw;
  }
}

std::string CCondition::Describe() const {
  const std::string op = GetOperationText(m_operation);
  return "m_bCheck = " + std::to_string(m_bCheck) + " m_sTempl = <" + m_sTempl + "> <" + m_sItem + "> '" + op +
         "' <" + m_sValue + "> m_valuType = " + std::to_string(m_valuType) + " m_operation = '" + op + "'";
}

void CCondition::Trace(const std::string& prefix) const {
  WriteTraceText(prefix + " " + Describe() + "\n");
}

bool CCondition::operator==(const CCondition& o) const {
  return m_bCheck == o.m_bCheck && m_sTempl == o.m_sTempl && m_sItem == o.m_sItem && m_sValue == o.m_sValue &&
         m_valuType == o.m_valuType;
}
