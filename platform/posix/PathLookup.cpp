#include "platform/posix/PathLookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

namespace platform {

namespace {

char FoldAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

bool ExistsAsSpelled(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// The entry of `folder` that equals `name` ignoring ASCII case, first in byte
// order; nothing when there is none.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    if (!EqualIgnoringAsciiCase(candidate, name)) continue;
    if (!best || candidate < *best) best = std::string(candidate);
  }
  ::closedir(dir);
  return best;
}

}  // namespace

std::optional<std::string> PathLookup::Resolve(std::string_view path, bool lastMayBeMissing) {
  std::string resolved;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    const bool last = end == std::string_view::npos;
    if (last) end = path.size();
    const std::string_view component = path.substr(start, end - start);
    // The folder searched: what has been resolved so far, without its last '/'.
    const std::string folder =
        (resolved.size() > 1 && resolved.back() == '/') ? resolved.substr(0, resolved.size() - 1) : resolved;
    // The component is kept as spelled in three cases, tried in order so that
    // the folder is searched only when the spelling is not found.
    // NOLINTNEXTLINE(bugprone-branch-clone)
    if (component.empty() || component == "." || component == "..") {
      resolved.append(component);
    } else if (ExistsAsSpelled(resolved + std::string(component))) {
      resolved.append(component);
    } else if (std::optional<std::string> found = FindInFolder(folder, component)) {
      resolved.append(*found);
    } else if (last && lastMayBeMissing) {
      resolved.append(component);
    } else {
      return std::nullopt;
    }
    if (last) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool PathLookup::Exists(const char* path) {
  struct stat info;
  return path != nullptr && ::stat(path, &info) == 0;
}

}  // namespace platform
