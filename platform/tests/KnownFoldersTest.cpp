/*
 * Checks folder lookup, registry keys kept as files and autostart entries against real files and
 * environment variables. ScopedEnv changes a variable for one block, so a case can steer a lookup
 * and leave the environment as it was for the next test. The registry and autostart cases work
 * below XDG_CONFIG_HOME, so that variable must already name a writable folder, and they expect
 * their keys and entries to be absent at the start.
 */
#include "KnownFolders.h"
#include "Registry.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>

namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old text is copied before the change, because setenv may overwrite or free what getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive the object; the string literals used here do.
  const char* name_;
  // Empty when the variable was unset, which differs from set to an empty text: the first is
  // restored by unsetenv, the second by setenv.
  std::optional<std::string> old_;
};

TEST(KnownFolders, DocumentsFolderFallsBackThroughUserDirs) {
  // HOME and XDG_CONFIG_HOME must both be set, since a std::string cannot be built from a null
  // pointer.
  const std::string home = std::getenv("HOME");
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  {
    ScopedEnv docs("XDG_DOCUMENTS_DIR", "/somewhere/Docs/");
    EXPECT_EQ(DocumentsFolder(), "/somewhere/Docs");
  }
  ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(DocumentsFolder(), home + "/Documents");
  testsupport::writeFile(config + "/user-dirs.dirs",
                         "# user dirs\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/ドキュメント\"\n");
  EXPECT_EQ(DocumentsFolder(), home + "/ドキュメント");
  testsupport::writeFile(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/data/docs\"\n");
  EXPECT_EQ(DocumentsFolder(), "/data/docs");
  // A file left behind would change what DocumentsFolder gives wherever XDG_DOCUMENTS_DIR is
  // unset, including the HOME/Documents case above on a second run.
  std::remove((config + "/user-dirs.dirs").c_str());
}

TEST(KnownFolders, BaseFoldersFollowXdgVariables) {
  const std::string home = std::getenv("HOME");
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  // A relative path counts as unset, so ConfigFolder gives the default below HOME.
  ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
  EXPECT_EQ(AppDataFolder(), home + "/.local/share");
  EXPECT_EQ(ConfigFolder(), home + "/.config");
  ScopedEnv shipped("ORLO_DATA_DIR", nullptr);
  EXPECT_EQ(ShippedDataFolder(), ExecutableFolder() + "/data");
  EXPECT_FALSE(ExecutableFolder().empty());
}

TEST(KnownFolders, RuntimeFolderFallbackIsPrivate) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  const std::string dir = RuntimeFolder();
  ASSERT_EQ(dir, "/tmp/orlo-" + std::to_string(::geteuid()));
  struct stat st {};
  // lstat does not follow links, so a symbolic link in the folder's place would fail the directory
  // check.
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(KnownFolders, RuntimeFolderIsTheSessionsFolderElseAPrivateFallback) {
  const std::string fallback = "/tmp/orlo-" + std::to_string(::geteuid());
  const std::string session = testsupport::makeTempDir("session-run");
  const std::string file = session + "/a-file";
  ASSERT_TRUE(testsupport::writeFile(file, "x"));
  struct Case { const char* what; std::string value; std::string expected; };
  const Case cases[] = {
      {"a folder", session, session},
      {"a folder with a trailing slash", session + "/", session},
      {"relative", "run", fallback},
      {"missing", session + "/gone", fallback},
      {"a file", file, fallback},
      {"empty", "", fallback},
  };
  for (const Case& c : cases) {
    ScopedEnv runtime("XDG_RUNTIME_DIR", c.value.c_str());
    EXPECT_EQ(RuntimeFolder(), c.expected) << c.what;
  }
}

TEST(KnownFolders, RuntimeFolderFallbackOpenedToOthersIsClosedAgain) {
  ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
  const std::string dir = RuntimeFolder();
  ASSERT_FALSE(dir.empty());
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  EXPECT_EQ(RuntimeFolder(), dir) << "our own folder is used, not refused";
  struct stat st {};
  ASSERT_EQ(::lstat(dir.c_str(), &st), 0);
  // The mask takes in the owner's bits too: 0755 must have become exactly 0700, not just lost its
  // group and other bits.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Registry, KeyPathsBecomeSafeDistinctFileNames) {
  struct Case { const char* key; const char* file; };
  // Backslashes at the end are dropped, ASCII letters become lower case, and separators turn into
  // %5C. A dot that starts a key part becomes %2E, while the dots in "a/../b" stay because a slash
  // does not separate parts. Escaping the percent sign itself keeps a literal "%5C" in a key apart
  // from an escaped backslash. A key of separators alone has no file name.
  const Case cases[] = {
      {"SOFTWARE\\Orlo\\ソラベル Ver4", "software%5Corlo%5Cソラベル ver4.ini"},
      {"Software\\ORLO\\ソラベル Ver4\\", "software%5Corlo%5Cソラベル ver4.ini"},
      {"a\\..\\..\\b", "a%5C%2E.%5C%2E.%5Cb.ini"},
      {"a/../b", "a%2F..%2Fb.ini"},
      {"100%", "100%25.ini"},
      {"\\\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistryFileName(c.key), c.file) << c.key;
}

TEST(Registry, ValuesKeepTheirTypes) {
  RegistryKey key("SOFTWARE\\Orlo\\テスト Ver4");
  EXPECT_FALSE(key.Exists());
  EXPECT_FALSE(key.GetDword("PasswordON"));
  ASSERT_TRUE(key.Create());
  EXPECT_EQ(key.FilePath().rfind(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Orlo/", 0), 0u);

  ASSERT_TRUE(key.SetDword("PasswordON", 1));
  ASSERT_TRUE(key.SetString("PersonKey", "  ABC  "));
  ASSERT_TRUE(key.SetString("Number", "1"));
  // Another spelling of the same key: both objects must reach one file, and value names ignore
  // case too.
  RegistryKey again("software\\orlo\\テスト ver4");
  EXPECT_EQ(again.GetDword("passwordon"), 1u);
  EXPECT_EQ(again.GetString("PersonKey"), "  ABC  ");
  EXPECT_FALSE(again.GetString("PasswordON"));  // a number is no text
  EXPECT_FALSE(again.GetDword("Number"));       // and a text no number
  EXPECT_FALSE(again.SetString("Bad", "two\nlines"));
  EXPECT_FALSE(again.SetDword("A=B", 1));
  ASSERT_TRUE(again.SetDword("PasswordON", 0xFFFFFFFFu));
  // The older object sees what the newer one wrote, so a read must not be answered from values
  // remembered at Create.
  EXPECT_EQ(key.GetDword("PasswordON"), 0xFFFFFFFFu);
  ASSERT_TRUE(again.DeleteValue("PersonKey"));
  EXPECT_FALSE(key.GetString("PersonKey"));
}

TEST(Registry, AutostartEntriesQuoteTheirArguments) {
  struct Case { std::vector<std::string> argv; const char* exec; };
  // Plain arguments stay bare, while spaces, quotes, dollars, backslashes and empty arguments need
  // quotes. Escaping happens twice, once for the quoted argument and once for the desktop file's
  // string value: $ becomes \$ and then \\$, and one backslash ends as four. A percent sign is
  // doubled because Exec reads a single one as a field code.
  const std::vector<Case> cases = {
      {{"/opt/orlo/DovraServer4", "/i", "start"}, "/opt/orlo/DovraServer4 /i start"},
      {{"/opt/my apps/Server", "a\"b", "50%"}, "\"/opt/my apps/Server\" \"a\\\\\"b\" 50%%"},
      {{"/bin/x", "$HOME", "back\\slash", ""}, "/bin/x \"\\\\$HOME\" \"back\\\\\\\\slash\" \"\""},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopExecLine(c.argv), c.exec) << c.exec;

  EXPECT_FALSE(IsAutostart("DovraServer4"));
  ASSERT_TRUE(SetAutostart("DovraServer4", {"/opt/orlo/DovraServer4", "/i", "start"}));
  EXPECT_TRUE(IsAutostart("DovraServer4"));
  const std::string text = testsupport::readFile(AutostartFilePath("DovraServer4"));
  EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(text.find("\nExec=/opt/orlo/DovraServer4 /i start\n"), std::string::npos);
  // The leading dot and the slash are escaped, so the name stays a single file inside the
  // autostart folder.
  EXPECT_EQ(AutostartFilePath("../x"), std::string(std::getenv("XDG_CONFIG_HOME")) + "/autostart/%2E.%2Fx.desktop");
  // Written again, the entry keeps the mode its owner gave it.
  ASSERT_EQ(::chmod(AutostartFilePath("DovraServer4").c_str(), 0600), 0);
  ASSERT_TRUE(SetAutostart("DovraServer4", {"/opt/orlo/DovraServer4", "/i", "start", "x"}));
  struct stat st {};
  ASSERT_EQ(::stat(AutostartFilePath("DovraServer4").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(testsupport::readFile(AutostartFilePath("DovraServer4")).find(" start x\n"), std::string::npos);
  ASSERT_TRUE(RemoveAutostart("DovraServer4"));
  EXPECT_FALSE(IsAutostart("DovraServer4"));
  // Removing an entry that is already gone counts as success.
  EXPECT_TRUE(RemoveAutostart("DovraServer4"));
}

}  // namespace
