// A shared library loaded at run time (dlopen/dlsym), closed when the object
// goes. Only absolute paths are loaded, so no search path can slip another
// library in under the same name.
#pragma once

#include <string>

class DynamicLibrary {
 public:
  DynamicLibrary() = default;
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;
  DynamicLibrary(DynamicLibrary&& other) noexcept;
  DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;

  // Loads the library at absolutePath (closing any library held before).
  // False when the path is not absolute or the library cannot be loaded;
  // Error() then tells why.
  bool Load(const std::string& absolutePath);
  void Unload();
  bool IsLoaded() const { return m_handle != nullptr; }

  // The address of an exported symbol, null when missing or nothing is loaded.
  void* Symbol(const char* name) const;
  // The symbol as a function pointer of type F.
  template <typename F>
  F Function(const char* name) const {
    return reinterpret_cast<F>(Symbol(name));
  }

  const std::string& Path() const { return m_path; }
  const std::string& Error() const { return m_error; }

  // The folder of the loaded module (program or shared library) that holds
  // the given code or data address; "" when it cannot be told.
  static std::string FolderOf(const void* address);

 private:
  void* m_handle = nullptr;
  std::string m_path;
  mutable std::string m_error;
};
