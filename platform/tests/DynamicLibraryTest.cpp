/*
 * Exercises DynamicLibrary on the C maths library, which the test process has already loaded, so
 * no library of its own has to be built. The path found through dladdr feeds the load, symbol and
 * folder tests.
 */
#include "DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {
// The absolute path of the C maths library this process already uses.
std::string libmPath() {
  Dl_info info{};
  // The cast picks the double overload of cos, since <cmath> declares several; dladdr returns 0 on
  // failure.
  if (dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos)), &info) == 0 || !info.dli_fname)
    return {};
  return info.dli_fname;
}
}  // namespace

TEST(DynamicLibrary, LoadsOnlyByAbsolutePath) {
  const std::string path = libmPath();
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(path.front(), '/');

  struct Case { const char* name; std::string path; bool loads; };
  const Case cases[] = {
      {"absolute", path, true},
      {"bare file name", path.substr(path.find_last_of('/') + 1), false},
      {"relative", "./" + path.substr(path.find_last_of('/') + 1), false},
      {"empty", "", false},
      {"missing file", "/nonexistent/libnothing.so", false},
  };
  for (const auto& c : cases) {
    DynamicLibrary lib;
    EXPECT_EQ(lib.Load(c.path), c.loads) << c.name;
    EXPECT_EQ(lib.IsLoaded(), c.loads) << c.name;
    // The bare and relative names point at a library that exists, so their refusal comes from the
    // form of the path.
    if (!c.loads) {
      EXPECT_FALSE(lib.Error().empty()) << c.name;
    }
  }
}

TEST(DynamicLibrary, ResolvesSymbolsAndMoves) {
  DynamicLibrary lib;
  ASSERT_TRUE(lib.Load(libmPath())) << lib.Error();
  auto cosine = lib.Function<double (*)(double)>("cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(lib.Symbol("no_such_symbol_here"), nullptr);
  EXPECT_FALSE(lib.Error().empty());

  DynamicLibrary moved = std::move(lib);
  EXPECT_TRUE(moved.IsLoaded());
  // The handle has one owner: after the move the source must answer as if nothing were loaded.
  EXPECT_FALSE(lib.IsLoaded());  // NOLINT(bugprone-use-after-move): moved-from state is defined
  EXPECT_EQ(lib.Symbol("cos"), nullptr);
  moved.Unload();
  EXPECT_FALSE(moved.IsLoaded());
}

TEST(DynamicLibrary, FolderOfNamesTheModuleFolder) {
  // Links are resolved first, because FolderOf is expected to give the real folder.
  const std::filesystem::path path = std::filesystem::canonical(libmPath());
  EXPECT_EQ(DynamicLibrary::FolderOf(reinterpret_cast<void*>(static_cast<double (*)(double)>(&::cos))),
            path.parent_path().string());
  // Static, so that its address lies inside the loaded module and not on the stack.
  static const int here = 0;
  const std::string own = DynamicLibrary::FolderOf(&here);
  EXPECT_FALSE(own.empty());
  EXPECT_EQ(own.front(), '/');
}
