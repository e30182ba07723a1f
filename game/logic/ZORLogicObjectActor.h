#pragma once
// The typed part of a scripted walking character (object type 0xF0006).

#include <cstdint>

#include "game/logic/ZORLogicObjectSimpleActor.h"

class ZORActor;
class ZORActorAgile;
class XQVector3;

/// The typed part of a scripted walking character (object type 0xF0006), and
/// the base of the partner's, the player's and the bird's: it makes the
/// character's body with its collision radii and animation folder, gives it
/// a collision model, marks it as taking part in a scene, and reports its
/// floor surface and the noise it makes.
class ZORLogicObjectActor : public ZORLogicObjectSimpleActor {
 public:
  explicit ZORLogicObjectActor(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectSimpleActor(ptrOwnerLogicObject) {}

  /// The list "ZORLogicObjectActor" (parent "XQLogicObjectBase"):
  /// "m_isRunning", "m_isCreeping".
  XQSaveItems& GetSaveItems() override;
  /// "scene_status" 2 (asserted not negative): the character is in a running
  /// scene, its idle time starts again; otherwise it is not in a scene.
  void PerFrame() override;
  /// Makes a `ZORActorAgile` with the object's collision radii (asserts
  /// "ptrActorObject") and gives it the animation folder (`SetUpBody`).
  void CreateGraphicObject() override;
  /// The positioned part's model load; when that gave no collision model,
  /// an empty one, for the character's collision spheres (also when the
  /// loader refused the model).
  void LoadModel(const char* loadNameModel, const char* loadNameAnimations) override;

  /// How loud the character is, 0..4: 0 below 0.1 m/s; else by the floor
  /// surface (1 and 8 quiet: 1; 3, 5, 6, 7 loud: 3; others 2), one less up
  /// to the creeping top speed, as it is up to the walking one, one more
  /// faster.
  virtual float GetNoiseLevel();
  /// The floor surface under the character (0 off the floor or without a
  /// body).
  virtual std::int32_t GetFloorSurface();

  /// The floor material under the character, for its event sounds: the
  /// surface of the floor its body stands on, or the game's default floor
  /// surface when that floor has none; 0 while the body touches no floor or
  /// there is no body.
  std::int32_t GetFloorMaterial() const;

  /// Saved, set by nothing.
  std::uint32_t m_isRunning = 0;
  std::uint32_t m_isCreeping = 0;

 protected:
  /// Where the body's animations come from.
  enum class AnimationFolder {
    SectionFirst,  ///< the section's when it has "IDLING\STAND.QPC", else "global"
    Global,        ///< "global"
  };
  /// The object's collision radii ("colli_sphere_radius",
  /// "colli_sphere_radius_for_barriers").
  void GetCollisionRadii(float& radius, float& barrierRadius) const;
  /// Takes `body` as the graphics object (asserting `check`) and gives it the
  /// animation folder of its animation set: "loading_name_animations" (an
  /// empty one: the object's name; "hollis" when `forcePlayerSet` and the
  /// typed part's fallback model flag is set) under "generic".
  void SetUpBody(ZORActor* body, const char* check, AnimationFolder folder, bool forcePlayerSet);
};
