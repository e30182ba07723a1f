#pragma once
// The folder of the player's saved games.

/// Makes the saved-games folder ready; true when it can be used. The
/// folder lives under the player's documents folder, which comes with the
/// saved games; until then no folder is usable.
bool GetSavedGamesFolder();

/// Forgets the folder found before and looks for it again (done once when
/// the game application starts).
void RefreshSavedGamesFolder();
