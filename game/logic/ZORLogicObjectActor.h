#pragma once
// The typed part of a scripted walking character (object type 0xF0006).

#include <cstdint>

#include "game/logic/ZORLogicObjectSimpleActor.h"

/// The typed part of a scripted walking character (object type 0xF0006).
class ZORLogicObjectActor : public ZORLogicObjectSimpleActor {
 public:
  explicit ZORLogicObjectActor(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectSimpleActor(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes a `ZORActorAgile` (asserts "ptrActorObject").
  void CreateGraphicObject() override;
  /// The positioned part's model load; when that gave no collision model,
  /// an empty one, for the character's collision spheres.
  void LoadModel(const char* loadNameModel, const char* loadNameAnimations) override;

  /// The floor material under the character, for its event sounds: the
  /// surface of the floor its body stands on, or the game's default floor
  /// surface when that floor has none; 0 while the body touches no floor or
  /// there is no body.
  std::int32_t GetFloorMaterial() const;
  /// The noise the character makes, 0..4: 0 while it moves slower than 0.1;
  /// otherwise a base by the surface under it (1 for surfaces 1 and 8, 3
  /// for 3, 5, 6 and 7, else 2), one less up to its top creeping speed,
  /// as is up to its top walking speed, one more above.
  float GetNoiseLevel() const;
};
