/*
 * Finds the user's home and documents folders and creates the latter. DocumentsFolder takes the
 * first absolute path among its sources, strips trailing slashes and hands the result to
 * MakeDirectories, whose failure leaves the caller without a folder.
 */
#include "platform/posix/UserFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

// The size check keeps the root folder "/" from becoming an empty path.
void DropTrailingSlashes(std::string& path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
}

}  // namespace

std::optional<std::string> HomeFolder(const char* homeEnvironment) {
  if (IsAbsolutePath(homeEnvironment)) return std::string(homeEnvironment);
  // getpwuid_r with a buffer of its own asking; the common case fits the first size.
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  struct passwd entry {};
  struct passwd* result = nullptr;
  // A user without an entry gives return value 0 and a null result, so both are tested. The
  // entry's strings lie in buffer and must be copied before it goes.
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !result ||
      !IsAbsolutePath(result->pw_dir)) {
    return std::nullopt;
  }
  return std::string(result->pw_dir);
}

bool MakeDirectories(const std::string& path) {
  // Starting at 1 skips the root slash: "/a/b" makes "/a", then, with no slash left, the whole
  // path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also reported for a plain file, so this last look decides whether the path is a
  // folder.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> DocumentsFolder(const char* documentsEnvironment, const char* homeEnvironment) {
  std::string folder;
  if (IsAbsolutePath(documentsEnvironment)) {
    folder = documentsEnvironment;
  } else {
    const std::optional<std::string> home = HomeFolder(homeEnvironment);
    if (!home) return std::nullopt;
    folder = *home;
    DropTrailingSlashes(folder);
    folder += "/Documents";
  }
  DropTrailingSlashes(folder);
  if (!MakeDirectories(folder)) return std::nullopt;
  return folder;
}

std::optional<std::string> DocumentsFolder() {
  return DocumentsFolder(std::getenv("XDG_DOCUMENTS_DIR"), std::getenv("HOME"));
}

}  // namespace platform
