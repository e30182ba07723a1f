/*
 * Finds, reads and replaces the settings files. Locate turns environment values into two paths,
 * which the constructor keeps in locations_; Load and Save then work on those paths. ReadFile
 * separates a missing file (empty text) from an unreadable one (nullopt), and Save replaces the
 * user's file in one step by renaming a finished temporary file over it.
 */
#include "platform/posix/FileSettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/posix/UserFolders.h"

namespace platform {

namespace {

// Starts with '/' because it is appended to folder names that are used as given.
constexpr const char* kFileName = "/calvorn/settings.conf";

// Makes every missing folder of `path` (private to the user).
bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the root slash. For "/a/b/c" the loop makes "/a" and "/a/b", and the call
  // after it makes "/a/b/c".
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // EEXIST is also reported for a plain file of that name, so the end result must be checked to be
  // a folder. stat follows links, so a link to a folder will do.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// write may take only part of the text, so the loop goes on from `done`; a call interrupted by a
// signal is repeated.
bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

FileSettingsStore::FileSettingsStore(SettingsFileLocations locations) : locations_(std::move(locations)) {}

SettingsFileLocations FileSettingsStore::Locate(const char* xdgConfigHome, const char* xdgConfigDirs,
                                                const char* home) {
  SettingsFileLocations locations;
  if (IsAbsolutePath(xdgConfigHome)) {
    locations.user = std::string(xdgConfigHome) + kFileName;
  } else if (IsAbsolutePath(home)) {
    locations.user = std::string(home) + "/.config" + kFileName;
  }
  // The machine's folders, most important first.
  std::vector<std::string> folders;
  // Walks the colon-separated list. ":/sys2" gives an empty entry, which is dropped, and then
  // "/sys2"; "relative:" gives nothing, so the default below applies.
  for (std::string_view dirs = xdgConfigDirs ? xdgConfigDirs : ""; !dirs.empty();) {
    const std::size_t colon = dirs.find(':');
    const std::string_view folder = dirs.substr(0, colon);
    if (!folder.empty() && folder[0] == '/') folders.emplace_back(folder);
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  // The first folder is the answer when no folder holds the file; the loop replaces it with the
  // first file found.
  locations.machine = folders.front() + kFileName;
  for (const std::string& folder : folders) {
    struct stat info {};
    const std::string file = folder + kFileName;
    if (::stat(file.c_str(), &info) == 0) {
      locations.machine = file;
      break;
    }
  }
  return locations;
}

SettingsFileLocations FileSettingsStore::LocateFromEnvironment() {
  return Locate(std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_CONFIG_DIRS"), std::getenv("HOME"));
}

std::optional<std::string> FileSettingsStore::ReadFile(const std::string& path) {
  if (path.empty()) return std::string();
  // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOCTTY keeps a
  // terminal from becoming the controlling one. The check on the open descriptor then turns both
  // away.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return std::string();
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      static_cast<std::uint64_t>(info.st_size) <= SettingsDocument::kMaxSize) {
    std::string bytes;
    char buffer[4096];
    bool ok = true;
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (got == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(got));
      // The file may grow after fstat, so the limit is checked again on the bytes really read.
      if (bytes.size() > SettingsDocument::kMaxSize) {
        ok = false;
        break;
      }
    }
    if (ok) text = std::move(bytes);
  }
  ::close(fd);
  return text;
}

std::optional<std::string> FileSettingsStore::Load(SettingsRoot root) {
  return ReadFile(root == SettingsRoot::User ? locations_.user : locations_.machine);
}

bool FileSettingsStore::IsWritable(SettingsRoot root) const {
  return root == SettingsRoot::User && !locations_.user.empty();
}

bool FileSettingsStore::Save(SettingsRoot root, const std::string& text) {
  if (!IsWritable(root)) return false;
  const std::string& path = locations_.user;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  if (!MakeFolders(path.substr(0, slash))) return false;
  // The temporary file sits in the same folder because rename cannot cross file systems.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  temporary = name.data();
  // The data is flushed before the rename, so that a system crash does not leave the final name on
  // a file whose text never reached the disk.
  const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  // A statement of its own, so the descriptor is closed even when writing failed.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
