// The error a database statement raises. Table operations catch it, roll
// back what they opened, trace its description and throw it on; the request
// dispatcher turns it into the result code 1.
#pragma once

#include <stdexcept>
#include <string>

class CDbError : public std::runtime_error {
 public:
  // rc: the SQLite result code (or -1 for errors of our own layer).
  CDbError(int rc, const std::string& description) : std::runtime_error(description), m_rc(rc) {}
  int Code() const { return m_rc; }
  std::string Description() const { return what(); }

 private:
  int m_rc;
};
