#pragma once
// The scene node that draws a GUI layer into a texture.

#include <cstdint>
#include <memory>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

class QySgWindowNode;

namespace Gui {

class CoordSystem;
class Layer;

/// Draws one layer into a named engine texture: it owns an engine window
/// that renders into the texture through the default camera, and a scene
/// instance that the window renders, and sits in that scene as its first
/// child, so that when the engine draws the scene the node draws the layer.
/// While the layer is drawn, the GUI root's coordinate system is redirected
/// to the node's own one, whose screen is the target's size. Window and
/// scene start disabled; the layer enables them with its visibility. Held
/// through a counted handle. Main thread only.
class QySgRenderTarget : public QySgNode {
 public:
  /// A handle to a new node named `nodeName` for `layer`, drawing into the
  /// texture definition `textureName`; width and height -1 take the
  /// texture's size. A texture the texture manager lacks is logged; the
  /// node then draws nothing.
  static QyNodePtr Create(CoordSystem* rootSystem, const char* nodeName, const char* textureName,
                          Layer* layer, std::int32_t width, std::int32_t height);
  /// Detaches the node and drops the handle's reference.
  static void ReleaseHandle(QyNodePtr& handle);
  ~QySgRenderTarget() override;

  /// Sets or clears the enabled flag of the window and the scene instance.
  void SetEnabled(bool enabled);
  bool IsEnabled() const;
  /// Redirects the root coordinate system to the node's own one, and back.
  void BeginLayer();
  void EndLayer();
  /// The engine's render walk: draws the layer in the node's coordinates.
  void Render() override;

  QySgWindowNode* GetWindow() const;
  QySgNode* GetScene() const;
  CoordSystem* GetOwnCoordSystem() const { return m_pOwnSystem.get(); }

 private:
  QySgRenderTarget(CoordSystem* rootSystem, Layer* layer);
  void Build(const char* nodeName, const char* textureName, std::int32_t width, std::int32_t height);

  QyNodePtr m_window;
  QyNodePtr m_scene;
  Layer* m_pLayer;
  CoordSystem* m_pRootSystem;
  std::unique_ptr<CoordSystem> m_pOwnSystem;
  bool m_bHasTarget = false;
};

}  // namespace Gui
