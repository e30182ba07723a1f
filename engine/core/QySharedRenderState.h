#pragma once
// What the scene graph hands the renderer about the node being drawn.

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
/// One process-wide record (`QyFrameState::GetRenderState`); main
/// thread only.
struct QySharedRenderState {
  /// The node being drawn (not counted: set only for the duration of a
  /// draw), or null.
  QySgNode* m_pCurrentNode = nullptr;
  /// The drawn node's world matrix.
  QyMatrix44 m_mWorld;
  /// The current camera's world matrix.
  QyMatrix44 m_mCameraWorld;
  /// World matrix times the camera's view matrix.
  QyMatrix44 m_mWorldView;
  /// Inverse of the world matrix.
  QyMatrix44 m_mInverseWorld;
  /// Inverse of the world matrix with its axes orthonormalised.
  QyMatrix44 m_mInverseOrthoWorld;
  /// The camera's position in the drawn node's object space.
  QyVector4 m_vCameraPosition;
  /// The scene root being drawn (counted), or null.
  QyNodePtr m_ptrSceneRoot;
};
