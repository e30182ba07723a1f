// The user's folders of every program the tests start (the test programs,
// the benchmarks and the fuzz replays link this file). Before anything else
// of the program runs, the folders of the XDG rules and the documents folder
// are pointed at fresh folders of the process's own under the build folder,
// so that no test reads or writes the user's settings, logs, saved games,
// caches or locks, no test depends on what an earlier run left, and two runs
// on one machine never meet (the instance lock lies in the runtime folder).
// Programs a test starts inherit them. The process that made them removes
// them when it ends; the folders of a process that was killed are removed by
// the next one that starts. CALVORN_KEEP_TEST_FOLDERS=1 keeps them, for a look
// at what a test left.
//
// HOME is left as it is: CI sets it to a path that cannot exist (.ci/run), so
// a test that still writes under it fails.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef CALVORN_TEST_FOLDERS_ROOT
#error \
    "CALVORN_TEST_FOLDERS_ROOT names the folder under the build folder that holds the test processes' folders"
#endif

namespace {

// Names the folders of the process in their environment; a program the test
// starts, when it links this file too, keeps them.
constexpr const char* kMarker = "CALVORN_TEST_FOLDERS";

// The folder this process made, and the process that made it: a forked child
// that exits runs the handlers of its parent and must not remove it. Plain
// arrays, so that nothing is destroyed before the handler at exit runs.
char g_made[4096];
pid_t g_maker = 0;

void RemoveMadeFolder() {
  if (g_maker != ::getpid() || g_made[0] == '\0') return;
  std::error_code error;
  std::filesystem::remove_all(g_made, error);
}

// Removes the folders of processes that no longer run ("<pid>-XXXXXX").
void RemoveFoldersOfEndedProcesses(const std::filesystem::path& root) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    char* rest = nullptr;
    const long pid = std::strtol(name.c_str(), &rest, 10);
    if (pid <= 0 || rest == name.c_str() || *rest != '-') continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    std::filesystem::remove_all(it->path(), ignored);
  }
}

void Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "The test's folders: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  std::_Exit(1);
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) Fail("cannot make", path);
}

void Set(const char* name, const std::string& value) {
  if (::setenv(name, value.c_str(), 1) != 0) Fail("cannot set", name);
}

__attribute__((constructor(101))) void MakeTestFolders() {
  // A program a test started keeps the folders it was given (all of them,
  // as the runtime folder among them shows).
  if (const char* inherited = std::getenv(kMarker)) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    if (inherited[0] == '/' && runtime && std::string(inherited) + "/runtime" == runtime &&
        ::stat(runtime, &info) == 0 && S_ISDIR(info.st_mode))
      return;
  }
  const std::string root = CALVORN_TEST_FOLDERS_ROOT;
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) Fail("cannot make", root);
  RemoveFoldersOfEndedProcesses(root);

  std::string made = root + "/" + std::to_string(::getpid()) + "-XXXXXX";
  if (!::mkdtemp(made.data())) Fail("cannot make", made);
  if (made.size() >= sizeof g_made) Fail("too long a path:", made);
  std::memcpy(g_made, made.c_str(), made.size() + 1);
  g_maker = ::getpid();
  const char* keep = std::getenv("CALVORN_KEEP_TEST_FOLDERS");
  if (!(keep && std::strcmp(keep, "1") == 0)) std::atexit(RemoveMadeFolder);

  const struct {
    const char* variable;
    const char* folder;
  } kFolders[] = {
      {"XDG_CONFIG_HOME", "config"},
      {"XDG_STATE_HOME", "state"},
      {"XDG_CACHE_HOME", "cache"},
      {"XDG_DATA_HOME", "data"},
      {"XDG_RUNTIME_DIR", "runtime"},
      {"XDG_DOCUMENTS_DIR", "documents"},
      // The machine-wide settings: an empty folder, not /etc/xdg.
      {"XDG_CONFIG_DIRS", "machine-config"},
  };
  for (const auto& entry : kFolders) {
    const std::string path = made + "/" + entry.folder;
    MakeFolder(path);
    Set(entry.variable, path);
  }
  Set(kMarker, made);
  // The OpenGL driver's compiled shaders are kept for every test process of
  // the build (its own cache checks what it hands back): a cache per process
  // compiled every shader of every OpenGL test again.
  if (!std::getenv("MESA_SHADER_CACHE_DIR")) Set("MESA_SHADER_CACHE_DIR", root + "/mesa-shader-cache");
}

}  // namespace
