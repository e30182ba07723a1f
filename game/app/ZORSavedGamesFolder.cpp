#include "game/app/ZORSavedGamesFolder.h"

namespace {

// Whether the saved-games folder was found and can be used.
bool g_gotSavesFolder = false;

}  // namespace

bool GetSavedGamesFolder() {
  // The documents folder that holds the saved games is not reachable yet,
  // so the folder is never usable.
  return g_gotSavesFolder;
}

void RefreshSavedGamesFolder() {
  g_gotSavesFolder = false;
  GetSavedGamesFolder();
}
