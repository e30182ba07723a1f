#pragma once
// The framework's light manager, as the game and the objects use it.

#include <cstdint>

class XQLightDefinition;
class XQLightReceiver;
class XQObjectManager;
class XQVector3;

/// Decides which lights reach a receiver and picks the lights that stand for
/// them when it is drawn. Main thread only.
class XQLightManager {
 public:
  XQLightManager() = default;
  virtual ~XQLightManager() = default;
  XQLightManager(const XQLightManager&) = delete;
  XQLightManager& operator=(const XQLightManager&) = delete;

  /// Offers the receiver the lights that reach `position`; with `force` the
  /// receiver's lights are chosen afresh. Clears `force`.
  virtual void UpdateReceiver(XQLightReceiver* receiver, const XQVector3& position, bool& force) = 0;
  /// Once per frame, before the updates.
  virtual void BeginFrame(float dt) = 0;
  /// Picks the lights that stand for the receiver's lights.
  virtual void SelectLights(XQLightReceiver* receiver) = 0;
  /// Hands the receiver each selected light, in order (`TakeLight`).
  virtual void ApplySelectedLights(XQLightReceiver* receiver) = 0;
  /// Takes each selected light back, in order (`DropLight`).
  virtual void ReleaseSelectedLights(XQLightReceiver* receiver) = 0;
  /// The object manager that hands the manager its sets (not owned).
  virtual void SetObjectManager(XQObjectManager* objectManager) = 0;
  virtual std::int32_t GetSelectedCount() const = 0;
  /// Selected light `index` (below `GetSelectedCount`), else null.
  virtual XQLightDefinition* GetSelectedLight(std::int32_t index) const = 0;
};
