#include "Condition.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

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

// A checked decimal number as the integer or real it is (a whole number too
// large for 64 bits as a real).
SqlValue NumberValue(const std::string& text) {
  if (text.find('.') == std::string::npos) {
    std::int64_t whole = 0;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), whole);
    if (ec == std::errc() && end == text.data() + text.size()) return whole;
  }
  return std::strtod(text.c_str(), nullptr);
}

// A text matched literally inside a LIKE pattern with the escape "\".
std::string EscapeLike(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::string CCondition::GetOperationText(std::int32_t code) {
  static const char* const kTexts[] = {"LIKE", "<", "<=", "=", ">=", ">"};
  return code >= 0 && code <= 5 ? kTexts[code] : "";
}

std::string CCondition::MakeSql(std::string_view alias, std::vector<SqlValue>* params) const {
  const std::string op = GetOperationText(m_operation);
  if (op.empty()) return std::string();

  std::string column;
  if (!m_sTempl.empty()) {
    column = QuoteSqlIdent(m_sTempl) + "." + QuoteSqlIdent(m_sItem);
  } else if (m_valuType == kAge) {
    std::string birth = QuoteSqlIdent("生年月日");
    if (!alias.empty()) birth = std::string(alias) + "." + birth;
    const std::string years = "DATEDIFF('yyyy'," + birth + ",DATE())";
    column = "IIF(DATEADD('yyyy'," + years + "," + birth + ")<=DATE()," + years + "," + years + "-1)";
  } else {
    column = QuoteSqlIdent(m_sItem);
    if (!alias.empty()) column = std::string(alias) + "." + column;
  }

  // The value as a literal, or as the numbered parameter that carries it.
  auto value = [&](SqlValue bound, const std::string& literal) {
    if (!params) return literal;
    params->push_back(std::move(bound));
    return "?" + std::to_string(params->size());
  };
  if (m_operation == kLike) {
    const std::string pattern = "%" + m_sValue + "%";
    return column + " LIKE " + value(pattern, QuoteSqlLiteral(pattern));
  }

  if (m_valuType == kText && m_operation == kEqual && m_sTempl.empty() && m_sItem == "血液型") {
    // A blood type with one half unchosen ("B/*", "*/プラス") asks for every
    // patient whose chosen half matches; a type stored without its Rh ("B")
    // is of that type too.
    const std::size_t slash = m_sValue.find('/');
    if (slash != std::string::npos && (m_sValue.substr(0, slash) == "*" || m_sValue.substr(slash + 1) == "*")) {
      const std::string abo = m_sValue.substr(0, slash), rh = m_sValue.substr(slash + 1);
      if (abo == "*" && rh == "*") return column + " LIKE " + value(std::string("%"), "'%'");
      if (abo == "*") {
        const std::string pattern = "%/" + EscapeLike(rh);
        return column + " LIKE " + value(pattern, QuoteSqlLiteral(pattern)) + " ESCAPE '\\'";
      }
      const std::string pattern = EscapeLike(abo) + "/%";
      const std::string bare = value(abo, QuoteSqlLiteral(abo));
      return "(" + column + " = " + bare + " OR " + column + " LIKE " + value(pattern, QuoteSqlLiteral(pattern)) +
             " ESCAPE '\\')";
    }
  }

  std::string operand;
  if (m_valuType == kText) {
    operand = value(m_sValue, QuoteSqlLiteral(m_sValue));
  } else if (m_valuType == kDate) {
    // Dates are stored as ISO text, so the value is the same text.
    OleDateTime d;
    if (!d.ParseDateTime(TrimBlanks(m_sValue)) || !d.IsValid()) return std::string();
    operand = value(d.ToIsoText(), QuoteSqlLiteral(d.ToIsoText()));
  } else {
    const std::string number = TrimBlanks(m_sValue);
    if (!IsDecimalNumber(number)) return std::string();
    const std::string text(number);
    operand = value(NumberValue(text), text);
  }
  return column + " " + op + " " + operand;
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
