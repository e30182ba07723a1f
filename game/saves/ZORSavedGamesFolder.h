#pragma once
// The folder of the player's saved games.

#include <string>

/// The name of the saved-games folder used when the settings have none.
inline constexpr const char* ZOR_DEFAULT_SAVED_GAMES_FOLDER = "Calvorn - Thessary";

/// Makes the saved-games folder ready; true when it can be used. The folder
/// is the settings value "SavedGames" of the game's settings key, a folder
/// name inside the user's documents folder ($XDG_DOCUMENTS_DIR, else
/// ~/Documents). A missing or empty name, one of more than 129
/// characters, or one that is not a plain folder name (it must not lead out
/// of the documents folder) is replaced by the default name, which is
/// stored. The folders are made when missing.
bool GetSavedGamesFolder();

/// Forgets the folder found before and looks for it again (done once when
/// the game application starts).
void RefreshSavedGamesFolder();

/// The saved-games folder found last (no trailing '/'); empty while none is
/// usable.
const std::string& GetSavedGamesFolderPath();
