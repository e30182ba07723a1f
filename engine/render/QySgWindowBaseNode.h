#pragma once
// The base of window nodes: a render target with the scene roots drawn into it.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyNodePtrArray.h"
#include "engine/core/QySgNode.h"

class QySgCameraNode;

/// A window node. So far it keeps the list of scene roots whose trees its
/// render step draws, its clear colour and its camera, and turns a screen
/// point into a world ray through its camera. Main thread only.
class QySgWindowBaseNode : public QySgNode {
 public:
  QySgWindowBaseNode() = default;

  /// Appends `root` to the scene roots; the list takes its own reference.
  /// Never fails (a null root is ignored).
  void AddSceneRoot(QySgNode* root);
  /// Takes `root` off the scene roots (its reference released); nothing when
  /// it is not one.
  void RemoveSceneRoot(QySgNode* root);
  /// `AddSceneRoot`; true.
  bool AdoptSceneRoot(QySgNode* root) override {
    AddSceneRoot(root);
    return true;
  }
  /// The scene roots, in the order they were added.
  const QyNodePtrArray& GetSceneRoots() const { return m_aSceneRoots; }

  /// The colour the window is cleared to before drawing (packed ARGB).
  std::uint32_t GetClearColour() const { return m_uiClearColour; }
  void SetClearColour(std::uint32_t colour) { m_uiClearColour = colour; }

  /// The camera the window draws through (counted), or null.
  QySgCameraNode* GetCamera() const;
  void SetCamera(QySgCameraNode* camera);

  /// The camera a render-to-texture pass names for visibility while the
  /// window draws (counted), or null: then the active camera decides.
  QySgCameraNode* GetVisibilityCamera() const;
  void SetVisibilityCamera(QySgCameraNode* camera);

  /// Drops the nodes queued for drawing into this window. Until the
  /// renderer exists the window queues nothing.
  /// 1 (the default): the window's update sets the active camera's aspect
  /// ratio from its viewport and target; 0 leaves the camera's own.
  std::uint32_t GetCameraAspectMode() const { return m_uiCameraAspectMode; }
  void SetCameraAspectMode(std::uint32_t mode) { m_uiCameraAspectMode = mode; }

  virtual void ClearRenderLists() {}

  /// The world ray through the virtual-screen point (x, y) of the whole
  /// screen as the window's camera sees it: from the camera's position along
  /// its z axis, bent by (x, y) over the field of view. A unit direction.
  /// False, with nothing written, without a camera.
  bool ScreenToWorldRay(float x, float y, QyVector3& origin, QyVector3& direction) const;

 private:
  QyNodePtrArray m_aSceneRoots{16};
  QyNodePtr m_pCamera;
  QyNodePtr m_pVisibilityCamera;
  std::uint32_t m_uiClearColour = 0;
  std::uint32_t m_uiCameraAspectMode = 1;
};
