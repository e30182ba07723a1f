#pragma once
// A scene: the root of a tree of runtime nodes that a window draws.

#include <cstdint>

#include "engine/core/QySgNode.h"
#include "engine/scene/QyLightManager.h"

/// Declares the fog attributes of a scene class ("FogNear", "FogFar",
/// "FogMin", "FogMax", "FogColour", "FogColourA") bound to `fog`.
void QyRegisterFogAttributes(QyAttributeList* attributes, QyFogBlock& fog);

/// A scene node: the root of one tree that windows draw (as a scene root)
/// and the frame updates. It carries a fog (in force while FogFar > 0) and,
/// each time a window draws it, runs the portal visibility pass and draws
/// its subtree between its fog, local lights and local projectors. Unlike
/// other nodes its walks never draw its siblings, and its update runs no
/// hooks and queues it for no drawing. Destroying it first takes it off
/// every window. Main thread only.
class QySgSceneNode : public QySgNode {
 public:
  QySgSceneNode();

  /// "FogNear", "FogFar", "FogMin", "FogMax" (floats), "FogColour" (a float
  /// colour), "FogColourA" (its alpha).
  /// Registers the class (tag "QSCN", parent `QySgNode`, manager the
  /// scene-graph manager) with a new prototype.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgSceneNode);

  /// Leaves every window's scene roots, then the scene node's teardown.
  int Destroy(int withChildren) override;
  /// Nothing to draw or update of its own.
  void DebugRender() override {}
  void Render() override {}
  void Update() override {}

  /// Draws the scene (called by a window with its mask):
  /// 1. nothing while scene rendering is suppressed;
  /// 2. it becomes the current scene;
  /// 3. nothing more unless its flags are non-zero and hold the mask;
  /// 4. `Render`, then `DebugRender` with flag 0x40;
  /// 5-6. the portal pass with the window's visibility camera, else the
  ///    active camera;
  /// 7-9. `BeginRender`, `BeginRenderProjectors`, the first child's walk,
  ///    `EndRenderProjectors`, `EndRender`;
  /// 10. the current scene is cleared.
  void RenderTree(std::uint32_t mask) override;

  /// Pushes the fog (while FogFar > 0) and the local lights.
  virtual void BeginRender();
  /// Pops the fog (while FogFar > 0, when the stack is not empty) and
  /// restores the light list.
  virtual void EndRender();
  /// Pushes the local projectors.
  virtual void BeginRenderProjectors();
  /// Restores the projector list.
  virtual void EndRenderProjectors();

  QyFogBlock& GetFog() { return m_Fog; }
  const QyFogBlock& GetFog() const { return m_Fog; }

 protected:
  /// With flags non-zero and holding the mask: the local light and projector
  /// lists emptied, the first child's walk, `FirstUpdate` once, `Update`.
  void UpdateNode(std::uint32_t mask) override;

 private:
  QyFogBlock m_Fog;
};
