#pragma once
// The fog and light stack that render nodes push onto while they draw.

#include <cstdint>

class QySgNode;

/// A fog setting: near and far distances, intensity minimum and maximum and
/// an RGBA colour. A fog is in force only while its far distance is above 0.
struct QyFogBlock {
  float m_fNear = -1.0f;
  float m_fFar = -1.0f;
  float m_fMin = 0.0f;
  float m_fMax = 0.0f;
  float m_afColour[4] = {};
};

/// The stack of fogs and active lights that a render node pushes its own
/// onto before its subtree draws and pops after. The scene's light manager
/// is the one implementation: `Find` answers the one `Find` of the light
/// manager answers. Main thread only.
class QyLightStack {
 public:
  /// The light stack in force, or null.
  static QyLightStack* Find();

  virtual void PushFog(const QyFogBlock* fog) = 0;
  virtual void PopFog() = 0;
  virtual std::uint32_t GetFogStackSize() const = 0;
  /// Remembers the active list's end in `node`, then appends its lights.
  virtual void PushNodeLights(QySgNode* node) = 0;
  /// Restores the active list's end remembered in `node`.
  virtual void PopNodeLights(QySgNode* node) = 0;

 protected:
  QyLightStack() = default;
  ~QyLightStack() = default;
  QyLightStack(const QyLightStack&) = default;
  QyLightStack& operator=(const QyLightStack&) = default;
  QyLightStack(QyLightStack&&) = default;
  QyLightStack& operator=(QyLightStack&&) = default;
  /// Makes `stack` (or none) the one `Find` answers.
  static void SetFound(QyLightStack* stack);
};
