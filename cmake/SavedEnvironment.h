// Keeps the values some environment variables had, and puts them back (or
// removes the ones that were not set) when it goes.
#pragma once
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>

namespace testsupport {
class SavedEnvironment {
 public:
  SavedEnvironment(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      const char* value = std::getenv(name);
      m_values[name] = value ? Value{true, value} : Value{};
    }
  }
  ~SavedEnvironment() {
    for (const auto& [name, value] : m_values)
      if (value.set)
        setenv(name.c_str(), value.text.c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;

 private:
  struct Value {
    bool set = false;
    std::string text;
  };
  std::map<std::string, Value> m_values;
};
}  // namespace testsupport
