/*
 * Owns at most one dlopen handle, which Load sets, Symbol searches and Unload gives back. A failed
 * dlopen or dlsym leaves its reason in m_error. FolderOf uses no handle and asks the dynamic
 * linker about an address instead.
 */
#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

DynamicLibrary::~DynamicLibrary() { Unload(); }

// Nulling the source handle keeps its destructor from closing the library a second time.
DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::move(other.m_path)),
      m_error(std::move(other.m_error)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Unload();
    m_handle = std::exchange(other.m_handle, nullptr);
    m_path = std::move(other.m_path);
    m_error = std::move(other.m_error);
  }
  return *this;
}

bool DynamicLibrary::Load(const std::string& absolutePath) {
  // Runs before the path check, so a refused path also leaves nothing loaded.
  Unload();
  m_error.clear();
  if (absolutePath.empty() || absolutePath.front() != '/') {
    m_error = "not an absolute path: " + absolutePath;
    return false;
  }
  // RTLD_NOW makes unresolved functions fail here, not at their first call.
  m_handle = ::dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!m_handle) {
    const char* why = ::dlerror();
    m_error = why ? why : "cannot load " + absolutePath;
    return false;
  }
  m_path = absolutePath;
  return true;
}

void DynamicLibrary::Unload() {
  // Addresses obtained from Symbol must not be used after this.
  if (m_handle) ::dlclose(m_handle);
  m_handle = nullptr;
  m_path.clear();
}

void* DynamicLibrary::Symbol(const char* name) const {
  if (!m_handle || !name) return nullptr;
  ::dlerror();
  void* address = ::dlsym(m_handle, name);
  if (!address) {
    const char* why = ::dlerror();
    m_error = why ? why : std::string("missing symbol ") + name;
  }
  return address;
}

std::string DynamicLibrary::FolderOf(const void* address) {
  Dl_info info{};
  if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname) return {};
  std::error_code ec;
  fs::path file = info.dli_fname;
  // The main program may be named relative to the folder it was started from;
  // /proc/self/exe names it exactly.
  if (file.is_relative()) file = fs::read_symlink("/proc/self/exe", ec);
  if (ec || file.empty()) return {};
  // Resolves symbolic links, so a linked library yields its real file's folder.
  const fs::path canonical = fs::weakly_canonical(file, ec);
  return (ec ? file : canonical).parent_path().string();
}
