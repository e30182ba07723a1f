#pragma once
// The user's own folders: home and the documents folder, made on demand.

#include <optional>
#include <string>

namespace platform {

/// True when `path` is given and starts at the root folder.
inline bool IsAbsolutePath(const char* path) {
  return path && path[0] == '/';
}

/// The user's home folder: `homeEnvironment` ($HOME) when it is an absolute
/// path, else the password database's entry; nothing when neither gives an
/// absolute path.
std::optional<std::string> HomeFolder(const char* homeEnvironment);

/// Makes each missing component of an absolute path with mode 0700; true
/// when the whole path exists afterwards as folders.
bool MakeDirectories(const std::string& path);

/// The user's documents folder (where saved games live):
/// `documentsEnvironment` ($XDG_DOCUMENTS_DIR) when it is an absolute path,
/// else ~/Documents, made when missing. No trailing '/'. Nothing without a
/// home or when it cannot be made.
std::optional<std::string> DocumentsFolder(const char* documentsEnvironment, const char* homeEnvironment);
/// The same from the process environment.
std::optional<std::string> DocumentsFolder();

}  // namespace platform
