#include "game/characters/ZORCharacterConstants.h"

ZORCharacterConstants& ZORCharacterConstants::Instance() {
  static ZORCharacterConstants constants;
  return constants;
}
