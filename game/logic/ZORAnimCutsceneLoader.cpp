#include "game/logic/ZORAnimCutsceneLoader.h"

ZORAnimCutsceneLoader& ZORAnimCutsceneLoader::Instance() {
  static ZORAnimCutsceneLoader loader;
  return loader;
}
