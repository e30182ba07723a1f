#pragma once
// What the scene graph hands the renderer about the node being drawn.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"

class QySgNode;

/// The renderer's record of the node being drawn: written by
/// `QySgNode::Render` before a definition draws on a node's behalf, read by
/// the definition's drawing code; the current node is cleared afterwards. It
/// also names the current scene root, under which a definition's "Preview"
/// instance is put.
///
/// It is also the scene-graph manager's draw state: the scene, area and
/// node being drawn. One process-wide record (`QyFrameState::GetRenderState`,
/// which the window manager's and the scene-graph manager's `GetRenderState`
/// answer); main thread only.
struct QySharedRenderState {
  /// The node being drawn (not counted: set only for the duration of a
  /// draw), or null.
  QySgNode* m_pCurrentNode = nullptr;
  /// The drawn node's world matrix.
  QyMatrix44 m_mWorld;
  /// The current camera's world matrix.
  QyMatrix44 m_mCameraWorld;
  /// World matrix times the camera's view-projection matrix.
  QyMatrix44 m_mWorldViewProjection;
  /// Inverse of the world matrix.
  QyMatrix44 m_mInverseWorld;
  /// Inverse of the world matrix with its axes orthonormalised.
  QyMatrix44 m_mInverseOrthoWorld;
  /// The camera's position in the drawn node's object space.
  QyVector4 m_vCameraPosition;
  /// The scene root being drawn (counted), or null.
  QyNodePtr m_ptrSceneRoot;
  /// The scene whose tree is being drawn (counted), or null: set and cleared
  /// by the scene's `RenderTree`.
  QyNodePtr m_ptrCurrentScene;
  /// The area node whose tree is being drawn (not counted), or null.
  QyNodeBase* m_pCurrentArea = nullptr;
  /// Bit 28 of the current area's base flags while an area draws, else 0.
  std::uint32_t m_uiCurrentAreaFlag = 0;
};
