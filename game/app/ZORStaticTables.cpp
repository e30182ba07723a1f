/*
 * Each accessor returns one shared function-local static, built on its first call.
 */
#include "game/app/ZORStaticTables.h"

#include "xq/util/XQRandomMersenneTwister.h"

XQRandomMersenneTwister& ZORCharacterRandom() {
  static XQRandomMersenneTwister random(7);
  return random;
}

std::u16string& ZORSavedGamesFolderName() {
  static std::u16string name;
  return name;
}
