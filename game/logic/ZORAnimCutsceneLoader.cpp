#include "game/logic/ZORAnimCutsceneLoader.h"

ZORAnimCutsceneLoader& ZORAnimCutsceneLoader::Instance() {
  static ZORAnimCutsceneLoader loader;
  return loader;
}

void ZORAnimCutsceneLoader::Clear() {
  // The loader takes scene nodes only when it preloads cut-scenes, which
  // come with the game's cut-scene logic; until then it holds none.
}
