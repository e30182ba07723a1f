#pragma once
// What the interactable-model screens do to the entities of a model.

#include <cstdint>
#include <functional>

class QySgEntityNode;
class QySgNode;

/// The engine side of the model screens' entities: names, the pick bit of
/// their rigid bodies and their enabled flag. Main thread only.
struct ZORInteractableEntities {
  /// The group bit of a rigid body whose part may be picked.
  static constexpr std::uint32_t kPickBit = 0x80000;

  /// The entity's definition's name, else its own, else null.
  static const char* NameOf(const QySgEntityNode& entity);
  /// Sets or clears the pick bit of the entity's rigid body (nothing
  /// without one).
  static void SetPickable(QySgEntityNode& entity, bool pickable);
  /// Sets or clears the entity's enabled flag (base flag bit 0).
  static void SetEnabled(QySgEntityNode& entity, bool enabled);
  /// Calls `visit` for every entity directly below `root` (`direct`) or at
  /// any depth below it.
  static void ForEach(QySgNode* root, bool direct, const std::function<void(QySgEntityNode&)>& visit);
};
