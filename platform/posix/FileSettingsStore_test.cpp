/*
 * Checks where the settings files are looked for and how the store treats them when they are
 * missing, unreadable or written anew. Path rules are tested by calling Locate with plain
 * arguments; one test goes through the real environment, changed by ScopedVariable and only while
 * the process has a single thread. The others build a store on paths in a temporary folder and
 * open keys on it, which leads to ReadFile and Save.
 */
#include "platform/posix/FileSettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/support/SettingsTextWriter.h"
#include "tests/support/TempDirectory.h"

namespace platform {
namespace {

// Returns void because ASSERT_NE needs that; a failure leaves this helper but does not stop the
// calling test.
void WriteText(const std::string& path, const std::string& text) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

TEST(FileSettingsStoreTest, LocatesTheFilesByTheXdgRules) {
  struct Case {
    const char* configHome;
    const char* configDirs;
    const char* home;
    std::string user;
    std::string machine;
  };
  // The listed machine folders are not expected to hold a file, so the first absolute folder is
  // the answer. In the last row "relative:" leaves no usable folder, which brings in /etc/xdg.
  const Case cases[] = {
      {"/cfg", "/sys1:/sys2", "/home/u", "/cfg/calvorn/settings.conf", "/sys1/calvorn/settings.conf"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/calvorn/settings.conf",
       "/etc/xdg/calvorn/settings.conf"},
      {"relative", ":/sys2", "/home/u", "/home/u/.config/calvorn/settings.conf",
       "/sys2/calvorn/settings.conf"},
      {"", "relative:/sys2", nullptr, "", "/sys2/calvorn/settings.conf"},
      {"", "relative:", nullptr, "", "/etc/xdg/calvorn/settings.conf"},
  };
  for (const Case& c : cases) {
    const SettingsFileLocations found = FileSettingsStore::Locate(c.configHome, c.configDirs, c.home);
    EXPECT_EQ(found.user, c.user);
    EXPECT_EQ(found.machine, c.machine);
  }
}

// Whether this is the process's only thread: the environment may change
// only then, as another thread could read it meanwhile (getenv is not safe
// against setenv).
bool IsTheOnlyThread() {
  // Where this file cannot be opened no line is read and the answer is false, so the caller skips
  // its test.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // "Threads:" has 8 characters; stoi skips the white space that follows and reads the number.
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8)) == 1;
  }
  return false;
}

// Sets an environment variable for a scope, then restores it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    // The old value is copied, since setenv may overwrite or free what getenv points to. An empty
    // optional means the variable was unset, which is not the same as set to "".
    if (const char* before = std::getenv(name)) m_before = before;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() { m_before ? ::setenv(m_name, m_before->c_str(), 1) : ::unsetenv(m_name); }
  // A copy would restore the variable a second time, at the end of its own scope.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers pass literals.
  const char* m_name;
  std::optional<std::string> m_before;
};

// The machine's settings come from the first folder of $XDG_CONFIG_DIRS that
// holds them, as the XDG search order goes; the user's stay apart.
TEST(FileSettingsStoreTest, TheMachineFileIsTheFirstOfTheXdgFoldersThatHoldsIt) {
  if (!IsTheOnlyThread()) GTEST_SKIP() << "other threads could read the environment while it changes";
  TempDirectory dir;
  // mkdir makes one level at a time, so each parent comes before its child. "vendor" gets no
  // calvorn folder and so holds no settings.
  for (const char* folder : {"home", "vendor", "distro", "distro/calvorn", "site", "site/calvorn"})
    ASSERT_EQ(::mkdir(dir.File(folder).c_str(), 0700), 0);
  WriteText(dir.File("distro/calvorn/settings.conf"),
            SettingsTextWriter().Key("K").Text("Web", "distro").str());
  WriteText(dir.File("site/calvorn/settings.conf"), SettingsTextWriter().Key("K").Text("Web", "site").str());
  const ScopedVariable home("XDG_CONFIG_HOME", dir.File("home"));
  // The order is vendor, relative, distro, site. The first has no file and the second is ignored,
  // so distro wins although site has a file too.
  const ScopedVariable dirs("XDG_CONFIG_DIRS",
                            dir.File("vendor") + ":relative:" + dir.File("distro") + ":" + dir.File("site"));
  FileSettingsStore store(FileSettingsStore::LocateFromEnvironment());
  EXPECT_EQ(store.locations().user, dir.File("home/calvorn/settings.conf"));
  EXPECT_EQ(store.locations().machine, dir.File("distro/calvorn/settings.conf"));
  std::unique_ptr<SettingsKey> key = store.Open(SettingsRoot::Machine, "K", SettingsAccess::Read);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetText("Web"), u"distro");
  // The user's file does not exist, and the machine's "K" must not show through in its place.
  EXPECT_EQ(store.Open(SettingsRoot::User, "K", SettingsAccess::Read), nullptr);
}

TEST(FileSettingsStoreTest, WritesTheFileAtomicallyWithItsFolders) {
  TempDirectory dir;
  FileSettingsStore store({dir.File("a/b/calvorn/settings.conf"), dir.File("none")});
  {
    // The folders a/b/calvorn do not exist yet; saving when the key closes has to make them.
    std::unique_ptr<SettingsKey> key = store.Open(SettingsRoot::User, "K", SettingsAccess::Create);
    key->SetU32("x", 7);
    EXPECT_TRUE(key->Close());
  }
  const std::optional<std::string> text = FileSettingsStore::ReadFile(dir.File("a/b/calvorn/settings.conf"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("[K]\nx=u32:7\n"), std::string::npos);
  // No temporary file is left beside it.
  EXPECT_EQ(std::system(("test $(ls -A '" + dir.File("a/b/calvorn") + "' | wc -l) -eq 1").c_str()), 0);
}

TEST(FileSettingsStoreTest, AFileThatCannotBeReadIsNeverReplaced) {
  TempDirectory dir;
  // A folder where the file should be, and a file too large for the form.
  const std::string folder = dir.File("folder.conf");
  // A folder can be opened for reading, so it is the regular-file check in ReadFile that turns it
  // down.
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  FileSettingsStore asFolder({folder, dir.File("none")});
  EXPECT_EQ(asFolder.Open(SettingsRoot::User, "K", SettingsAccess::Read), nullptr);
  EXPECT_EQ(asFolder.Open(SettingsRoot::User, "K", SettingsAccess::Create), nullptr);

  const std::string large = dir.File("large.conf");
  // The four bytes of "[K]\n" put the file just over kMaxSize.
  WriteText(large, "[K]\n" + std::string(SettingsDocument::kMaxSize, '#'));
  FileSettingsStore tooLarge({large, dir.File("none")});
  EXPECT_EQ(tooLarge.Open(SettingsRoot::User, "K", SettingsAccess::Create), nullptr);

  // Root reads files whatever their mode, so mode 0 would prove nothing there.
  if (::geteuid() != 0) {
    const std::string locked = dir.File("locked.conf");
    WriteText(locked, "[K]\nx=u32:1\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    FileSettingsStore unreadable({locked, dir.File("none")});
    EXPECT_EQ(unreadable.Open(SettingsRoot::User, "K", SettingsAccess::Write), nullptr);
    ::chmod(locked.c_str(), 0600);
    // With the mode restored, the old text shows that the refused open left the file as it was.
    EXPECT_EQ(FileSettingsStore::ReadFile(locked), std::string("[K]\nx=u32:1\n"));
  }
}

TEST(FileSettingsStoreTest, WithoutAHomeNothingIsWritten) {
  // An empty user path reads as empty text, so "K" is not found, and IsWritable is false for it,
  // so none can be created.
  FileSettingsStore store({"", "/nonexistent/calvorn/settings.conf"});
  EXPECT_EQ(store.Open(SettingsRoot::User, "K", SettingsAccess::Read), nullptr);
  EXPECT_EQ(store.Open(SettingsRoot::User, "K", SettingsAccess::Create), nullptr);
}

}  // namespace
}  // namespace platform
