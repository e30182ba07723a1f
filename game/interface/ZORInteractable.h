#pragma once
// One hot spot near the player, as the game logic hands it to an interact map.

#include <cstdint>

#include "xq/maths/XQVector3.h"

/// One hot spot near the player, filled by the game logic's typed logic
/// objects and copied whole into an interact map. Names are the logic's
/// name handles (null: none).
struct ZORInteractable {
  /// The logic object's name: what the interface shows.
  const char* m_objectName = nullptr;
  /// The name the object's state variables are stored under: it identifies
  /// the hot spot and is where its action variables are read.
  const char* m_stateName = nullptr;
  /// The interaction point: where the head looks and the player walks.
  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  /// Vertical offset of the look point chosen by the logic (not read by the maps).
  float m_lookOffset = 0.0f;
  /// The logic's distance measure of the hot spot (not read by the maps).
  float m_distance = 0.0f;
  /// How close the player walks (used squared).
  float m_arrivalDistance = 0.0f;
  /// Subtracted from the position's height to give the walk target.
  float m_heightOffset = 0.0f;
  /// Two values of the logic object (not read by the maps).
  std::int32_t m_logicValue = 0;
  void* m_logicReference = nullptr;
  /// Non-null: the player walks to the hot spot before the action.
  void* m_routeTarget = nullptr;
  /// The logic object's is-interactable value (not read by the maps).
  std::int32_t m_interactable = 0;
};
