#pragma once
// The user's own folders: home and the data home, made on demand.

#include <optional>
#include <string>

namespace platform {

/// The user's home folder: `homeEnvironment` ($HOME) when it is an absolute
/// path, else the password database's entry; nothing when neither gives an
/// absolute path.
std::optional<std::string> HomeFolder(const char* homeEnvironment);

/// Makes each missing component of an absolute path with mode 0700; true
/// when the whole path exists afterwards as folders.
bool MakeDirectories(const std::string& path);

/// The folder where the user's documents and saved data live: the data home
/// of the XDG base directories, `dataHomeEnvironment` ($XDG_DATA_HOME) when
/// it is an absolute path, else ~/.local/share, made when missing. No
/// trailing '/'. Nothing without a home or when it cannot be made.
std::optional<std::string> UserDataFolder(const char* dataHomeEnvironment, const char* homeEnvironment);
/// The same from the process environment.
std::optional<std::string> UserDataFolder();

}  // namespace platform
