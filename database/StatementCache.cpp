#include "StatementCache.h"

#include <sqlcipher/sqlite3.h>

#include <cctype>

#include "DbError.h"

namespace {

bool OnlyBlanksOrComments(const char* p) {
  while (*p) {
    if (std::isspace(static_cast<unsigned char>(*p)) || *p == ';') {
      ++p;
    } else if (p[0] == '-' && p[1] == '-') {
      while (*p && *p != '\n') ++p;
    } else if (p[0] == '/' && p[1] == '*') {
      p += 2;
      while (*p && !(p[0] == '*' && p[1] == '/')) ++p;
      if (*p) p += 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

CPreparedStatement::~CPreparedStatement() { sqlite3_finalize(m_stmt); }

void CPreparedStatement::Release() {
  // Reset at once: a statement left on a row would hold its read open.
  sqlite3_reset(m_stmt);
  sqlite3_clear_bindings(m_stmt);
  m_inUse = false;
}

std::shared_ptr<CPreparedStatement> CStatementCache::Acquire(sqlite3* db, const std::string& sql, bool keep) {
  const auto found = m_statements.find(sql);
  if (found != m_statements.end() && !found->second->m_inUse) {
    CPreparedStatement& s = *found->second;
    s.m_inUse = true;
    s.m_lastUse = ++m_uses;
    s.fieldsRead = false;
    s.rowItemsChecked = false;
    return found->second;
  }
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size() + 1), &stmt, &tail);
  if (rc != SQLITE_OK) throw CDbError(rc, sqlite3_errmsg(db));
  if (stmt == nullptr) return nullptr;
  if (tail && !OnlyBlanksOrComments(tail)) {
    sqlite3_finalize(stmt);
    throw CDbError(SQLITE_MISUSE, "一度に実行できるSQL文は一つだけです。");
  }
  // A text whose kept statement is busy (a cursor still open on it) runs on
  // a statement of its own this time.
  const bool kept = keep && found == m_statements.end() && MakeRoom();
  auto s = std::make_shared<CPreparedStatement>(stmt);
  s->m_inUse = true;
  if (kept) {
    s->m_lastUse = ++m_uses;
    m_statements.emplace(sql, s);
  }
  return s;
}

bool CStatementCache::MakeRoom() {
  if (m_statements.size() < kMaxStatements) return true;
  auto oldest = m_statements.end();
  for (auto it = m_statements.begin(); it != m_statements.end(); ++it)
    if (!it->second->m_inUse && (oldest == m_statements.end() || it->second->m_lastUse < oldest->second->m_lastUse))
      oldest = it;
  if (oldest == m_statements.end()) return false;
  m_statements.erase(oldest);
  return true;
}

void CStatementCache::Clear() {
  // A statement in use stays with its user, who finalises it when done.
  m_statements.clear();
}
